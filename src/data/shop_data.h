// Arranges the bottle catalogue into the shop's pages: three pages of nine skins for gems, the
// unique skins, the ad skins and, when the VIP reminder is on, the premium skins.
//
// Rules: every call builds new pages. OnGetData subscribers may change the page list before the
// premium page is appended. A catalogue with fewer than 27 skins for gems gives shorter (or no)
// currency pages.
#pragma once

#include <functional>
#include <vector>

#include "data/bottles_settings.h"
#include "platform/event.h"

namespace bh {

struct GameSettings;

// One page of the shop.
struct DynamicBuyGroupListData {
    std::vector<BottleData> BottleDataList;
    EBottleGroupType bottleGroupType = EBottleGroupType::Unknown;
    int price = 0;  // gems for one random unlock on the page; 0 where nothing sells for gems
    std::function<void(EBottleType)> onRefresh;  // set by the page's view

    void Refresh(EBottleType type) const {
        if (onRefresh) {
            onRefresh(type);
        }
    }
};

class ShopData {
  public:
    struct ShopDataExtension {
        std::vector<DynamicBuyGroupListData>& CurItemsData;
        const bh::BottlesSettings& BottlesSettings;
    };

    static std::vector<DynamicBuyGroupListData> GetData(const BottlesSettings& catalogue,
                                                        const GameSettings& settings);
    static Event<ShopDataExtension&>& OnGetData();

    // The lowest page price of the skins for gems that `wanted` accepts (INT_MAX when none), as
    // GetData's currency pages give it; without building the pages when nothing extends them.
    static int MinCurrencyPrice(const BottlesSettings& catalogue, const GameSettings& settings,
                                const std::function<bool(const BottleData&)>& wanted);
};

}  // namespace bh
