/*
 * Sorts the catalogue's bottles by group into shop pages and finds the lowest gem price among the
 * skins a caller wants. Both jobs use one price table and the same split of nine a page in
 * catalogue order, so a change to the paging in one must be made in the other. A shared event lets
 * listeners edit the pages; while it has listeners, the price search builds the real pages instead
 * of taking its shortcut.
 */
#include "data/shop_data.h"

#include <algorithm>
#include <climits>

#include "data/game_settings.h"
#include "platform/log.h"

namespace bh {

namespace {
// The price of one random unlock on each of the three pages of skins for gems.
constexpr int kCurrencyPagePrices[] = {1000, 1000, 1500};
}  // namespace

// The static is created at the first call, so code may subscribe before anything else here has
// run. The whole process shares this one event.
Event<ShopData::ShopDataExtension&>& ShopData::OnGetData() {
    static Event<ShopDataExtension&> event;
    return event;
}

int ShopData::MinCurrencyPrice(const BottlesSettings& catalogue, const GameSettings& settings,
                               const std::function<bool(const BottleData&)>& wanted) {
    int best = INT_MAX;
    if (OnGetData().HasListeners()) {
        // A listener may change the pages: ask for them.
        for (const DynamicBuyGroupListData& page : GetData(catalogue, settings)) {
            // Pages that do not sell for gems have a price of 0 by default, which would win the
            // minimum if they were not skipped.
            if (page.bottleGroupType != EBottleGroupType::ForCurrency) {
                continue;
            }
            for (const BottleData& bottle : page.BottleDataList) {
                if (wanted(bottle)) {
                    best = std::min(best, page.price);
                }
            }
        }
        return best;
    }
    // The currency pages are the first 27 skins for gems in catalogue order, nine a page.
    size_t index = 0;
    for (const auto& b : catalogue.bottleList) {
        if (b.groupType != EBottleGroupType::ForCurrency) {
            continue;
        }
        // Skins past the third page appear on no page and so have no price. Stopping here also
        // keeps index / 9 inside the price table.
        if (index >= 27) {
            break;
        }
        if (wanted(b)) {
            // Positions 0 to 17 fall on the pages at 1000 and positions 18 to 26 on the page at
            // 1500.
            best = std::min(best, kCurrencyPagePrices[index / 9]);
        }
        // Unwanted skins count too, because the position among all skins for gems decides the
        // page.
        ++index;
    }
    return best;
}

std::vector<DynamicBuyGroupListData> ShopData::GetData(const BottlesSettings& catalogue,
                                                       const GameSettings& settings) {
    std::vector<BottleData> currency, ads, unique;
    for (const auto& b : catalogue.bottleList) {
        switch (b.groupType) {
            case EBottleGroupType::ForCurrency:
                currency.push_back(b);
                break;
            case EBottleGroupType::ForAds:
                ads.push_back(b);
                break;
            case EBottleGroupType::UniqueSkins:
                unique.push_back(b);
                break;
            default:
                break;
        }
    }
    if (currency.size() < 27) {
        Log::Warning("The bottle catalogue has {} skins for gems; the shop expects 27",
                     currency.size());
    }
    std::vector<DynamicBuyGroupListData> pages;
    const int* prices = kCurrencyPagePrices;
    for (size_t page = 0; page < 3; ++page) {
        size_t begin = page * 9;
        // With 20 skins for gems the pages hold 9, 9 and 2. With 18, the third turn stops here, so
        // no empty page is added.
        if (begin >= currency.size()) {
            break;
        }
        size_t end = std::min(begin + 9, currency.size());
        DynamicBuyGroupListData p;
        p.BottleDataList.assign(currency.begin() + static_cast<std::ptrdiff_t>(begin),
                                currency.begin() + static_cast<std::ptrdiff_t>(end));
        p.bottleGroupType = EBottleGroupType::ForCurrency;
        p.price = prices[page];
        pages.push_back(std::move(p));
    }
    // This page and the ad page after it are added even when they hold no skins.
    DynamicBuyGroupListData uniquePage;
    uniquePage.BottleDataList = std::move(unique);
    uniquePage.bottleGroupType = EBottleGroupType::UniqueSkins;
    pages.push_back(std::move(uniquePage));
    DynamicBuyGroupListData adsPage;
    adsPage.BottleDataList = std::move(ads);
    adsPage.bottleGroupType = EBottleGroupType::ForAds;
    pages.push_back(std::move(adsPage));

    if (OnGetData().HasListeners()) {
        // The extension refers to the local page list, so a listener's edits land in the result.
        // Listeners must not keep it beyond the call.
        ShopDataExtension extension{pages, catalogue};
        OnGetData().Invoke(extension);
    }
    if (settings.vipReminderEnabled) {
        DynamicBuyGroupListData premium;
        premium.BottleDataList = catalogue.premiumBottleList;
        premium.bottleGroupType = EBottleGroupType::Premium;
        pages.push_back(std::move(premium));
    }
    return pages;
}

}  // namespace bh
