/*
 * Fills a list cell with a centred grid of tiles for one shop page and keeps it in step with that
 * page. UpdateByData hooks the page's refresh callback, throws away the old tiles and builds new
 * ones; a refresh then runs through the hook to OnDataRefreshed, and a tap runs from the tile to
 * onBottleClick. The services must be set before UpdateByData, which copies their pointers into
 * each tile.
 */
#include "ui/DynamicBuyGroupListView.h"

#include <algorithm>

#include "platform/ui.h"
#include "ui/ShopBottleItemView.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {
constexpr int kColumns = 3;
constexpr Vector2 kTileStep{270, 330};
}  // namespace

void DynamicBuyGroupListView::OnDestroy() {
    page_ = nullptr;
    onBottleClick = nullptr;
}

void DynamicBuyGroupListView::UpdateByData(DynamicBuyGroupListData& page) {
    page_ = &page;
    Handle<DynamicBuyGroupListView> self(this);
    DynamicBuyGroupListData* shown = &page;
    // A cell can be bound to another page while this hook stays on the old one. Comparing page_
    // with the captured address makes the old hook do nothing.
    page.onRefresh = [self, shown](EBottleType t) {
        if (DynamicBuyGroupListView* v = self.Get(); v && v->page_ == shown) {
            v->OnDataRefreshed(t);
        }
    };
    for (const auto& tile : bottleItems_) {
        if (ShopBottleItemView* v = tile.Get()) {
            v->gameObject().SetActive(false);
            gameObject().GetScene().Destroy(v->gameObject());
        }
    }
    bottleItems_.clear();
    GameObject* root = bottlesRoot.Get();
    if (!root) {
        return;
    }
    const int count = int(page.BottleDataList.size());
    const int rows = (count + kColumns - 1) / kColumns;
    for (int i = 0; i < count; ++i) {
        ShopBottleItemView& tile =
            ShopBottleItemView::Build(gameObject().GetScene(), root->transform());
        const int row = i / kColumns;
        const int col = i % kColumns;
        // The last row may be short and is centred by its own count. With 7 tiles there are 3
        // rows, and tile 6 is alone in row 2: x = 0, y = (1 - 2) * 330 = -330.
        const int inRow = std::min(kColumns, count - row * kColumns);
        const float x = (float(col) - float(inRow - 1) * 0.5f) * kTileStep.x;
        const float y = (float(rows - 1) * 0.5f - float(row)) * kTileStep.y;
        tile.gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({x, y});
        tile.bottleService = bottleService;
        tile.bottlesSettings = bottlesSettings;
        // onBottleClick is looked up at tap time, so replacing it later also affects tiles already
        // built.
        tile.onClick = [self](const BottleData& entry) {
            if (DynamicBuyGroupListView* v = self.Get(); v && v->onBottleClick) {
                v->onBottleClick(entry);
            }
        };
        tile.Init(page.BottleDataList[size_t(i)]);
        bottleItems_.emplace_back(&tile);
    }
}

void DynamicBuyGroupListView::OnDataRefreshed(EBottleType type) {
    for (const auto& tile : bottleItems_) {
        ShopBottleItemView* v = tile.Get();
        if (v && v->GetBottleData().bottleType == type) {
            v->UpdateView();
            return;
        }
    }
}

DynamicBuyGroupListView& DynamicBuyGroupListView::Build(Scene& scene, Transform& parent,
                                                        Vector2 size) {
    GameObject& root = uikit::Box(scene, "Cell", &parent, {0.5f, 0.5f}, {0, 0}, size);
    // A clear image, so drags between the tiles move the list.
    uikit::AddImage(root, {0, 0, 0, 0}, "White", true);
    DynamicBuyGroupListView& view = root.AddComponent<DynamicBuyGroupListView>();
    GameObject& bottles =
        uikit::Box(scene, "Bottles", &root.transform(), {0.5f, 0.5f}, {0, 0}, size);
    view.bottlesRoot = Handle<GameObject>(&bottles);
    return view;
}

}  // namespace bh
