// DynamicBuyItemsListPanel: the shop's pages in a horizontally paged list, one page at a time,
// with a dot per page, the page's coloured title and its price for a random unlock.
//
// Owns: the page list (rebuilt by UpdateList) and its subscription to the list's snaps; it is the
// list's data source while it lives. Rules: the current page starts at the first (a gem page);
// a snap makes the snapped page current and raises onScrolled with its group. A group without a
// title entry leaves the title as it was. A skin won outside the shop (progress, a chest) makes
// the next rebuild jump to the first page of its group, when a page holds that group. Screens
// squarer than 1.5 (height / width) draw the list at 90 %.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/shop_data.h"
#include "platform/math.h"
#include "platform/ui_scroll_snap_list.h"

namespace bh {

class IBottleService;
class Image;
class Random;
class Text;
struct GameSettings;

class DynamicBuyItemsListPanel final : public Component, public IScrollSnapDataSource {
  public:
    struct ScrollTitleData {
        EBottleGroupType bottleGroupType = EBottleGroupType::Unknown;
        Color color;
        Color textColor;
        std::string titleStr;
    };

    Handle<Image> listTitleImage;
    Handle<Text> listTitleText;
    Handle<ScrollSnapList> scroller;
    Handle<Text> randomUnlockGemsLabel;
    Handle<GameObject> dotsRoot;
    std::vector<Handle<Image>> scrollPageDots;
    std::vector<ScrollTitleData> titlesData;
    const BottlesSettings* bottlesSettings = nullptr;
    const GameSettings* gameSettings = nullptr;
    IBottleService* bottleService = nullptr;
    Random* random = nullptr;
    float cellSize = 500;
    std::function<void(const BottleData&)> onBottleClick;
    std::function<void(EBottleGroupType)> onScrolled;

    static constexpr float kSmallScaleRatio = 1.5f;
    static constexpr float kSmallScale = 0.9f;
    static constexpr float kJumpSeconds = 0.5f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Rebuilds the pages from the catalogue and shows the first one.
    void UpdateList();
    // Refreshes the tiles of skin `type` on every page that shows it.
    void UpdateBottle(EBottleType type);
    int GetPrice() const;
    // A locked, non-Instagram skin of the current page chosen at random; BottleDefault when none.
    EBottleType GetRandomBottleForUnlock();
    bool CanGetRandomBottleForUnlock() const;
    void UpdatePageDots();
    void UpdateTitle(EBottleGroupType group);
    void UpdatePrice();
    void OnBottleClick(const BottleData& entry);

    EBottleGroupType CurrentBottleGroupType() const { return currentBottleGroupType_; }
    int CurrentCellIndex() const { return currentCellIndsex_; }
    const std::vector<DynamicBuyGroupListData>& CurItemsData() const { return curItemsData_; }

    int GetNumberOfCells(ScrollSnapList& list) override;
    float GetCellViewSize(ScrollSnapList& list, int dataIndex) override;
    ScrollCellView& GetCellView(ScrollSnapList& list, int dataIndex, int cellIndex) override;

  private:
    void ScrollerSnappedDelegate(int dataIndex);
    int PageOf(EBottleGroupType group) const;
    // Two frames later, the list jumps to the first page of `group` and makes it current.
    void SchedulePageJump(EBottleGroupType group);
    const DynamicBuyGroupListData* CurrentPage() const;
    void RebuildDots();

    std::vector<DynamicBuyGroupListData> curItemsData_;
    EBottleGroupType currentBottleGroupType_ = EBottleGroupType::ForCurrency;
    int currentCellIndsex_ = 0;
    Connection snapped_;
};

}  // namespace bh
