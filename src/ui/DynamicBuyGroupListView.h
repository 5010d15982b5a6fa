// DynamicBuyGroupListView: one page of the shop as a cell of the paged list: a grid of skin
// tiles, three to a row, rebuilt each time the list fills the cell with a page.
//
// Owns: its tiles (destroyed when the page changes). The page's refresh hook reaches the cell
// only while the cell lives and still shows that page; the page list's owner clears the hooks.
// Rules: a tap on a tile raises onBottleClick; the page's Refresh(t) updates the first tile of skin
// t.
#pragma once

#include <functional>
#include <vector>

#include "data/shop_data.h"
#include "platform/ui_scroll_snap_list.h"

namespace bh {

class IBottleService;
class ShopBottleItemView;

class DynamicBuyGroupListView final : public ScrollCellView {
  public:
    Handle<GameObject> bottlesRoot;
    IBottleService* bottleService = nullptr;
    const BottlesSettings* bottlesSettings = nullptr;
    std::function<void(const BottleData&)> onBottleClick;

    void OnDestroy() override;
    void RefreshCellView() override {}

    // Shows `page` (kept by pointer: the panel's page list must outlive the binding).
    void UpdateByData(DynamicBuyGroupListData& page);
    void OnDataRefreshed(EBottleType type);
    DynamicBuyGroupListData* BuyGroupListData() const { return page_; }
    // Drops the page without touching it (the page list is being replaced).
    void ForgetPage() { page_ = nullptr; }
    const std::vector<Handle<ShopBottleItemView>>& BottleItems() const { return bottleItems_; }

    // The cell's objects under `parent`: its root sized `size` and "Bottles".
    static DynamicBuyGroupListView& Build(Scene& scene, Transform& parent, Vector2 size);

  private:
    DynamicBuyGroupListData* page_ = nullptr;
    std::vector<Handle<ShopBottleItemView>> bottleItems_;
};

}  // namespace bh
