// ScrollSnapList: a scrolling list of cells that recycles a small pool of cell views and snaps
// to one cell when released.
//
// Owns: its content object ("Content", made in Awake) and every cell view under it; views that
// scroll out of sight are switched off and kept for re-use, never destroyed while the list lives.
// Rules:
//  - A data source tells the number of cells, each cell's size along the scroll axis and, for a
//    data index coming into view, the cell view to show it: the source gets one by calling
//    GetCellView(factory), which hands back a recycled view or makes one with the factory, and
//    fills it. So at most the visible cells plus one exist, however long the data is.
//  - Scroll position is the distance scrolled from the first cell, in canvas units. Horizontal
//    lists run left to right, vertical lists top to bottom.
//  - Drags (from the list or anything inside it that does not take drags itself) move the list;
//    without snapping the position stays within the content. With snapping, on release the list
//    moves (tween, snapTweenTime, snapEase) to the cell nearest to the watch point (the fraction
//    snapWatchOffset of the viewport) after a short glide with the release velocity, placing
//    that cell's snapCellCenterOffset at snapJumpToOffset of the viewport; when it arrives,
//    onSnapped reports the cell. A new drag stops a snap in progress.
//  - ReloadData rebuilds from the source (the views are recycled, not destroyed) at a position
//    given as a fraction of the scrollable range; JumpToDataIndex moves to a cell at once or
//    with a tween. Neither reports a snap.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/event.h"
#include "platform/tween.h"
#include "platform/ui_event_system.h"
#include "platform/ui_rect_transform.h"

namespace bh {

class ScrollSnapList;

// The component a cell's root carries (derive the game's cell views from it).
class ScrollCellView : public Component {
  public:
    int DataIndex() const { return dataIndex_; }
    int CellIndex() const { return cellIndex_; }
    // Called by the list after the view was (re)bound and placed.
    virtual void RefreshCellView() {}

  private:
    friend class ScrollSnapList;
    int dataIndex_ = -1;
    int cellIndex_ = -1;
};

class IScrollSnapDataSource {
  public:
    virtual ~IScrollSnapDataSource() = default;
    virtual int GetNumberOfCells(ScrollSnapList& list) = 0;
    virtual float GetCellViewSize(ScrollSnapList& list, int dataIndex) = 0;
    virtual ScrollCellView& GetCellView(ScrollSnapList& list, int dataIndex, int cellIndex) = 0;
};

enum class ScrollDirection { Horizontal, Vertical };

class ScrollSnapList : public Component, public IDragHandler {
  public:
    void Awake() override;
    void Update() override;

    ScrollDirection direction = ScrollDirection::Horizontal;
    float spacing = 0;
    bool snapping = true;
    float snapWatchOffset = 0.5f;
    float snapJumpToOffset = 0.5f;
    float snapCellCenterOffset = 0.5f;
    float snapTweenTime = 0.3f;
    Ease snapEase = Ease::OutSine;
    float glideTime = 0.15f;  // seconds of release velocity the snap target looks ahead

    // The source must outlive the list or be cleared (null) first.
    void SetDataSource(IScrollSnapDataSource* source) { source_ = source; }
    IScrollSnapDataSource* DataSource() const { return source_; }

    // For the data source: a recycled view, or a new one made by `create` under the content.
    using CellFactory = std::function<ScrollCellView&(Transform& content)>;
    ScrollCellView& GetCellView(const CellFactory& create);

    void ReloadData(float scrollPositionFactor = 0);
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                         bool useSpacing = true, Ease ease = Ease::Linear, float tweenTime = 0,
                         std::function<void()> done = {});

    float ScrollPosition() const { return position_; }
    void SetScrollPosition(float p);
    float ScrollSize() const;  // content length minus the viewport, at least 0
    float ViewportSize() const;
    int NumberOfCells() const { return int(sizes_.size()); }
    // The data index of the cell nearest to the watch point now (-1 when empty).
    int CenteredDataIndex() const;
    bool IsSnapping() const { return snapTween_.IsActive(); }
    bool IsDragging() const { return dragging_; }
    RectTransform* Content() const { return content_.Get(); }
    // Views showing data now, by data index.
    const std::map<int, Handle<ScrollCellView>>& VisibleViews() const { return active_; }
    // Every view the list owns (visible and recycled).
    size_t PooledViewCount() const { return active_.size() + recycled_.size(); }

    // (list, cellIndex, dataIndex, view) when a snap ends.
    Event<ScrollSnapList&, int, int, ScrollCellView*> onSnapped;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

  private:
    float CellStart(int i) const { return offsets_[size_t(i)]; }
    float SnapPositionFor(int i) const;
    // A tween of the scroll position to `to`, owned by the list.
    Tween ScrollTween(float to, float seconds, Ease ease);
    int NearestTo(float position) const;
    float AxisDelta(const PointerEventData& e) const;
    void Refresh();
    void PlaceView(ScrollCellView& view, int i);
    void Snap();

    IScrollSnapDataSource* source_ = nullptr;
    Handle<RectTransform> content_;
    std::vector<float> sizes_;
    std::vector<float> offsets_;
    float contentSize_ = 0;
    float position_ = 0;
    std::map<int, Handle<ScrollCellView>> active_;
    std::vector<Handle<ScrollCellView>> recycled_;
    bool dragging_ = false;
    float velocity_ = 0;
    Tween snapTween_;
};

}  // namespace bh
