#include "data/shop_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "data/game_settings.h"

namespace bh {
namespace {

BottleData Bottle(EBottleType type, EBottleGroupType group) {
    BottleData b;
    b.bottleType = type;
    b.groupType = group;
    return b;
}

BottlesSettings Catalogue() {
    BottlesSettings c;
    // Thirty skins for gems, leaving out the premium values.
    for (int i = 0, added = 0; added < 30; ++i) {
        if (i == 22 || i == 23 || i == 24 || i == 30) {
            continue;
        }
        c.bottleList.push_back(Bottle(static_cast<EBottleType>(i), EBottleGroupType::ForCurrency));
        ++added;
    }
    c.bottleList.push_back(Bottle(EBottleType::NonBottle1, EBottleGroupType::ForAds));
    c.bottleList.push_back(Bottle(EBottleType::ProgressBottle1, EBottleGroupType::ForProgress));
    c.bottleList.push_back(Bottle(EBottleType::UniqueSkin1, EBottleGroupType::UniqueSkins));
    c.bottleList.push_back(Bottle(EBottleType::NonBottle2, EBottleGroupType::ForAds));
    c.premiumBottleList.push_back(Bottle(EBottleType::BottlePremium1, EBottleGroupType::Premium));
    return c;
}

TEST(ShopDataTest, PagesInOrder) {
    GameSettings settings;
    auto pages = ShopData::GetData(Catalogue(), settings);
    ASSERT_EQ(pages.size(), 6u);
    const int prices[] = {1000, 1000, 1500, 0, 0, 0};
    const EBottleGroupType groups[] = {EBottleGroupType::ForCurrency, EBottleGroupType::ForCurrency,
                                       EBottleGroupType::ForCurrency, EBottleGroupType::UniqueSkins,
                                       EBottleGroupType::ForAds,      EBottleGroupType::Premium};
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].price, prices[i]) << i;
        EXPECT_EQ(pages[i].bottleGroupType, groups[i]) << i;
    }
    EXPECT_EQ(pages[0].BottleDataList.size(), 9u);
    EXPECT_EQ(pages[2].BottleDataList.back().bottleType, static_cast<EBottleType>(29));
    EXPECT_EQ(pages[4].BottleDataList.size(), 2u);
    EXPECT_EQ(pages[4].BottleDataList[1].bottleType, EBottleType::NonBottle2);

    settings.vipReminderEnabled = false;
    EXPECT_EQ(ShopData::GetData(Catalogue(), settings).size(), 5u);
}

// The lowest page price over the skins for gems a test accepts, as the pages give it: with
// nothing extending the pages it is found without building them, and it must agree with the
// pages, with a listener that changes them as well.
TEST(ShopDataTest, MinCurrencyPriceIsThePagesLowestPriceOfTheAcceptedSkins) {
    GameSettings settings;
    const BottlesSettings catalogue = Catalogue();
    auto fromPages = [&](const std::function<bool(const BottleData&)>& wanted) {
        int best = INT_MAX;
        for (const auto& page : ShopData::GetData(catalogue, settings)) {
            for (const BottleData& b : page.BottleDataList) {
                if (page.bottleGroupType == EBottleGroupType::ForCurrency && wanted(b)) {
                    best = std::min(best, page.price);
                }
            }
        }
        return best;
    };
    auto typeAtLeast = [](int first) {
        return [first](const BottleData& b) { return static_cast<int>(b.bottleType) >= first; };
    };
    // Everything; the second page onwards; the third page only; past the 27th skin (on no
    // page); nothing.
    for (int first : {0, 9, 21, 33, 1000}) {
        SCOPED_TRACE(first);
        const int expected = fromPages(typeAtLeast(first));
        EXPECT_EQ(ShopData::MinCurrencyPrice(catalogue, settings, typeAtLeast(first)), expected);
    }
    EXPECT_EQ(ShopData::MinCurrencyPrice(catalogue, settings, typeAtLeast(21)), 1500);
    EXPECT_EQ(ShopData::MinCurrencyPrice(catalogue, settings, typeAtLeast(33)), INT_MAX);

    // A listener that makes every page a cheap page of skins for gems is heard.
    ScopedConnection c = ShopData::OnGetData().Add([](ShopData::ShopDataExtension& e) {
        for (auto& page : e.CurItemsData) {
            page.bottleGroupType = EBottleGroupType::ForCurrency;
            page.price = 10;
        }
    });
    EXPECT_EQ(ShopData::MinCurrencyPrice(catalogue, settings, typeAtLeast(0)), 10);
}

TEST(ShopDataTest, HookRunsBeforeThePremiumPage) {
    GameSettings settings;
    size_t seen = 0;
    ScopedConnection c = ShopData::OnGetData().Add(
        [&](ShopData::ShopDataExtension& e) { seen = e.CurItemsData.size(); });
    EXPECT_EQ(ShopData::GetData(Catalogue(), settings).size(), 6u);
    EXPECT_EQ(seen, 5u);
}

TEST(ShopDataTest, PremiumSkinsOnlyInTheirListHaveNoGroup) {
    BottlesSettings c = Catalogue();
    EXPECT_EQ(c.GetBottleGroupType(EBottleType::BottlePremium1), EBottleGroupType::Unknown);
    ASSERT_NE(c.GetBottleData(EBottleType::BottlePremium1), nullptr);
    EXPECT_EQ(c.GetBottleData(EBottleType::BottlePremium1)->groupType, EBottleGroupType::Premium);
    EXPECT_EQ(c.GetAllBottleForMoney().size(), 30u);
}

}  // namespace
}  // namespace bh
