/*
 * Turns a single scroll position into a shifted content object and a small set of bound cell
 * views. ReloadData must run first: it measures the cells into sizes and start offsets, which the
 * placement, visibility and snap calculations read. Drags, tweens and jumps then change the
 * position and end in Refresh, which moves the content, recycles views that left the viewport and
 * asks the source for those that entered. Releasing a drag hands its velocity to Snap, which picks
 * a target cell and tweens to it.
 */
#include "platform/ui_scroll_snap_list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui_canvas.h"
#include "platform/ui_canvas_group.h"

namespace bh {

void ScrollSnapList::Awake() {
    EnsureRectTransform(gameObject());
    if (!GetComponent<RectMask2D>()) {
        gameObject().AddComponent<RectMask2D>();
    }
    GameObject& c = CreateUiObject(GetScene(), "Content", &transform());
    auto* rt = c.GetComponent<RectTransform>();
    // Content matches the viewport's size, so cells anchored to its left or top edge start at the
    // viewport's edge at position 0 and can fill its cross axis.
    rt->Stretch();
    content_ = rt;
}

void ScrollSnapList::Update() {
    // Views keep their places when the viewport is resized.
    if (!dragging_ && !snapTween_.IsActive() && !sizes_.empty()) {
        Refresh();
    }
}

float ScrollSnapList::ViewportSize() const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) {
        return 0;
    }
    Vector2 size = rt->ResolvedSize();
    return direction == ScrollDirection::Horizontal ? size.x : size.y;
}

float ScrollSnapList::ScrollSize() const {
    return std::max(0.0f, contentSize_ - ViewportSize());
}

// The result may lie outside 0..ScrollSize(): with all offsets at 0.5, a first cell of 100 in a
// viewport of 300 gives 0 + 50 - 150 = -100.
float ScrollSnapList::SnapPositionFor(int i) const {
    return CellStart(i) + sizes_[size_t(i)] * snapCellCenterOffset -
           ViewportSize() * snapJumpToOffset;
}

int ScrollSnapList::NearestTo(float position) const {
    if (sizes_.empty()) {
        return -1;
    }
    float watch = position + ViewportSize() * snapWatchOffset;
    int best = 0;
    float bestDist = 1e30f;
    for (int i = 0; i < int(sizes_.size()); ++i) {
        float center = CellStart(i) + sizes_[size_t(i)] * snapCellCenterOffset;
        float d = std::fabs(center - watch);
        // The strict comparison gives a tie to the lower index.
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

int ScrollSnapList::CenteredDataIndex() const {
    return NearestTo(position_);
}

// Handles whose view is gone are dropped on the way; the factory runs only once the pool is
// exhausted.
ScrollCellView& ScrollSnapList::GetCellView(const CellFactory& create) {
    while (!recycled_.empty()) {
        Handle<ScrollCellView> h = recycled_.back();
        recycled_.pop_back();
        if (ScrollCellView* v = h.Get(); v && !v->IsDestroyed()) {
            v->gameObject().SetActive(true);
            return *v;
        }
    }
    ScrollCellView& v = create(content_ ? content_->transform() : transform());
    EnsureRectTransform(v.gameObject());
    return v;
}

void ScrollSnapList::ReloadData(float scrollPositionFactor) {
    snapTween_.Kill();
    for (auto& [index, view] : active_) {
        if (ScrollCellView* v = view.Get()) {
            v->gameObject().SetActive(false);
            recycled_.push_back(view);
        }
    }
    active_.clear();
    sizes_.clear();
    offsets_.clear();
    int n = source_ ? std::max(0, source_->GetNumberOfCells(*this)) : 0;
    float at = 0;
    for (int i = 0; i < n; ++i) {
        float s = std::max(0.0f, source_->GetCellViewSize(*this, i));
        offsets_.push_back(at);
        sizes_.push_back(s);
        // Spacing goes between cells, not after the last: three cells of 100 with spacing 10 start
        // at 0, 110 and 220, and the content is 320 long.
        at += s + (i + 1 < n ? spacing : 0.0f);
    }
    contentSize_ = at;
    position_ = ScrollSize() * Mathf::Clamp01(scrollPositionFactor);
    Refresh();
}

// Does not clamp, because snap targets for the end cells can lie outside the scrollable range.
void ScrollSnapList::SetScrollPosition(float p) {
    position_ = p;
    Refresh();
}

void ScrollSnapList::PlaceView(ScrollCellView& view, int i) {
    auto* rt = view.GetComponent<RectTransform>();
    float size = sizes_[size_t(i)];
    if (direction == ScrollDirection::Horizontal) {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({size, 0});
        rt->SetAnchoredPosition({CellStart(i), 0});
    } else {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, size});
        // Canvas y grows upwards, so later cells in a vertical list get more negative positions.
        rt->SetAnchoredPosition({0, -CellStart(i)});
    }
}

// Views already active are not placed again; moving the content carries them along. New sizes or
// spacing therefore take effect through ReloadData.
void ScrollSnapList::Refresh() {
    if (RectTransform* c = content_.Get()) {
        c->SetAnchoredPosition(direction == ScrollDirection::Horizontal ? Vector2{-position_, 0}
                                                                        : Vector2{0, position_});
    }
    float view = ViewportSize();
    float lo = position_;
    float hi = position_ + view;
    // Cells overlapping the viewport.
    std::vector<int> wanted;
    for (int i = 0; i < int(sizes_.size()); ++i) {
        float a = CellStart(i);
        float b = a + sizes_[size_t(i)];
        // A cell that merely touches a viewport edge does not count as visible.
        if (b > lo && a < hi) {
            wanted.push_back(i);
        }
    }
    // Recycle what left the view first, so the source can re-use those views.
    for (auto it = active_.begin(); it != active_.end();) {
        bool keep = std::find(wanted.begin(), wanted.end(), it->first) != wanted.end();
        ScrollCellView* v = it->second.Get();
        // An entry whose view is gone is erased too, so the loop below requests a new view for
        // that cell if it is still visible.
        if (!v || !keep) {
            if (v) {
                v->gameObject().SetActive(false);
                recycled_.push_back(it->second);
            }
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i : wanted) {
        if (active_.count(i) || !source_) {
            continue;
        }
        ScrollCellView& v = source_->GetCellView(*this, i, i);
        // The indices are set after the source returns, so while it fills a view, DataIndex()
        // still holds the previous binding, or -1 for a new view.
        v.dataIndex_ = i;
        v.cellIndex_ = i;
        PlaceView(v, i);
        active_[i] = &v;
        v.RefreshCellView();
    }
}

float ScrollSnapList::AxisDelta(const PointerEventData& e) const {
    // Screen pixels to canvas units along the list's axis.
    auto* rt = GetComponent<RectTransform>();
    Vector2 a, b;
    if (!rt || !rt->ScreenToLocalPoint(e.position - e.delta, a) ||
        !rt->ScreenToLocalPoint(e.position, b)) {
        return 0;
    }
    // Dragging left or up advances the list, hence the negated x.
    return direction == ScrollDirection::Horizontal ? -(b.x - a.x) : (b.y - a.y);
}

void ScrollSnapList::OnBeginDrag(const PointerEventData& e) {
    // A refused drag leaves dragging_ false, which makes the later drag and end events do nothing.
    if (!CanvasGroup::AllowsInteraction(gameObject())) {
        return;
    }
    snapTween_.Kill();
    dragging_ = true;
    velocity_ = 0;
}

void ScrollSnapList::OnDrag(const PointerEventData& e) {
    if (!dragging_) {
        return;
    }
    float d = AxisDelta(e);
    float lo = 0, hi = ScrollSize();
    // Widens the range so the end cells can be dragged to their snap positions.
    if (snapping && !sizes_.empty()) {
        lo = std::min(lo, SnapPositionFor(0));
        hi = std::max(hi, SnapPositionFor(int(sizes_.size()) - 1));
    }
    position_ = Mathf::Clamp(position_ + d, lo, hi);
    float dt = GetTime().unscaledDeltaTime;
    float v = dt > 0 ? d / dt : 0;
    // Averaging smooths jitter between events: from rest, a steady 600 units per second reads as
    // 300, 450, then 525.
    velocity_ = velocity_ * 0.5f + v * 0.5f;
    Refresh();
}

void ScrollSnapList::OnEndDrag(const PointerEventData& e) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    if (snapping) {
        Snap();
    }
}

void ScrollSnapList::Snap() {
    // Looks ahead by the glide: 600 units per second for 0.15 s aims 90 units further on.
    int target = NearestTo(position_ + velocity_ * glideTime);
    velocity_ = 0;
    if (target < 0) {
        return;
    }
    float to = SnapPositionFor(target);
    Handle<ScrollSnapList> self = this;
    auto finish = [self, target] {
        ScrollSnapList* list = self.Get();
        if (!list) {
            return;
        }
        auto it = list->active_.find(target);
        // The target may have no active view on arrival; listeners then receive null.
        ScrollCellView* view = it == list->active_.end() ? nullptr : it->second.Get();
        list->onSnapped.Invoke(*list, target, target, view);
    };
    snapTween_ = ScrollTween(to, snapTweenTime, snapEase).OnComplete(finish);
}

void ScrollSnapList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset,
                                     bool useSpacing, Ease ease, float tweenTime,
                                     std::function<void()> done) {
    if (sizes_.empty()) {
        return;
    }
    int i = std::clamp(dataIndex, 0, int(sizes_.size()) - 1);
    // With useSpacing the cell counts as having half the spacing on each side: start 110, size 100
    // and spacing 10 span 105 to 215, so a cellOffset of 0.5 still means its centre, 160.
    float cellSize = sizes_[size_t(i)] + (useSpacing ? spacing : 0.0f);
    float to = CellStart(i) - (useSpacing ? spacing * 0.5f : 0.0f) + cellSize * cellOffset -
               ViewportSize() * scrollerOffset;
    snapTween_.Kill();
    if (tweenTime <= 0) {
        SetScrollPosition(to);
        if (done) {
            done();
        }
        return;
    }
    snapTween_ = ScrollTween(to, tweenTime, ease).OnComplete(std::move(done));
}

// The callbacks hold a handle instead of a raw pointer, so they do nothing once the list is gone.
Tween ScrollSnapList::ScrollTween(float to, float seconds, Ease ease) {
    Handle<ScrollSnapList> self = this;
    return GetEngine()
        .Tweens()
        .Value<float>(
            *this, [self] { return self ? self->position_ : 0.0f; },
            [self](float p) {
                if (self) {
                    self->SetScrollPosition(p);
                }
            },
            to, seconds)
        .SetEase(ease);
}

}  // namespace bh
