/*
 * Opens the shop from the main menu in the test harness and checks what buying, tapping, watching
 * ads and returning to the app do to the player's skins. Taps go to the screen's click handlers,
 * either through a button path or by a direct call. Results are read back from the bottle and
 * progress services and from the tiles now visible in the paged list. The screen and its list
 * panel must share one catalogue, which the fixture sets up before a test starts. Some tests skip
 * the screen and build a single tile or panel to check how it looks.
 */
#include "ui/ShopScreen.h"

#include <gtest/gtest.h>

#include "data/bottle_service.h"
#include "data/player_progress_service.h"
#include "platform/fake_os_bridge.h"
#include "platform/input.h"
#include "ui/DynamicBuyGroupListView.h"
#include "ui/DynamicBuyItemsListPanel.h"
#include "ui/ShopBottleItemView.h"
#include "ui/screens_harness.h"

namespace bh {
namespace {

using test::FakeOsBridge;

// Tests append a child path to this, such as "/BackButton", for both Click and TextAt.
constexpr const char* kShop = "UI/Screens/ShopScreen/Content/Panel";

// A small catalogue: two gem pages' worth of skins (types 1..18 with 3 an Instagram skin), the
// third gem page (19..27), an ad skin (40) and a unique skin (50).
BottlesSettings Catalogue() {
    BottlesSettings c;
    // The default bottle takes index 0, so index n holds type n up to 26. The Instagram test
    // relies on this when it takes bottleList[3] as type 3.
    c.bottleList.push_back({EBottleType::BottleDefault, "", EBottleGroupType::ForCurrency, ""});
    for (int v = 1; v <= 26; ++v) {
        BottleData b{static_cast<EBottleType>(v), "", EBottleGroupType::ForCurrency, ""};
        b.isInstagram = v == 3;
        c.bottleList.push_back(b);
    }
    c.bottleList.push_back({static_cast<EBottleType>(40), "", EBottleGroupType::ForAds, ""});
    // List order does not set page order: the ad skin is added before the unique one, yet the
    // tests find the unique page at index 3 and the ad page at index 4.
    c.bottleList.push_back(
        {static_cast<EBottleType>(50), "", EBottleGroupType::UniqueSkins, "Golden"});
    return c;
}

struct ShopScreenTest : test::ScreensHarness {
    // Screen and panel keep a pointer to this copy, so it has to live as long as the fixture uses
    // them.
    BottlesSettings catalogue = Catalogue();
    ShopScreen* shop = nullptr;
    // Records the links the shop opens in os.opened, so no real page is launched.
    FakeOsBridge os;

    void SetUp() override {
        container.BindInstance<IOperatingSystemBridge>(os);
        shop = &Window<ShopScreen>(EScreenType::ShopScreen);
        shop->bottlesSettings = &catalogue;
        // The panel holds its own pointer besides the screen's. Setting only one would let the
        // pages and the screen work from different catalogues.
        Panel().bottlesSettings = &catalogue;
    }
    DynamicBuyItemsListPanel& Panel() { return *shop->dynamicBuyItemsListPanel.Get(); }
    IBottleService& Bottles() { return Data().BottleService(); }
    // Lands on an exact balance whatever an earlier step left: with 200 gems held, SetGems(1200)
    // takes away 200 and then adds 1200.
    void SetGems(int gems) {
        IPlayerProgressService& p = Data().PlayerProgressService();
        p.DeductGems(p.Gems());
        p.AddGems(gems);
    }
    // Needs the main menu to be showing, because it clicks the menu's shop button. A failed ASSERT
    // in here returns from this helper, not from the test that called it.
    void Open() {
        ASSERT_TRUE(Click("UI/Screens/MainMenuScreen/Content/ShopButton"));
        ASSERT_EQ(TopName(), "ShopScreen");
        Frames(2);
    }
    // The index counts from 0: pages 0 to 2 hold gem skins, page 3 the unique skin and page 4 the
    // ad skin.
    void GoToPage(int index) {
        Panel().scroller.Get()->JumpToDataIndex(index);
        // A jump reports no snap: raise it as a release on that page would.
        Panel().scroller.Get()->onSnapped.Invoke(*Panel().scroller.Get(), index, index, nullptr);
    }
    // Both conditions are needed, since a hidden button may still carry a set interactable flag.
    bool UnlockInteractable() {
        return shop->unlockRandomButton.Get()->Interactable() &&
               shop->unlockRandomButton.Get()->gameObject().ActiveSelf();
    }
    // Searches the visible cells only, so the skin's page must be the one on screen. Returns null
    // when no visible tile shows the type.
    ShopBottleItemView* Tile(EBottleType t) {
        for (const auto& [index, view] : Panel().scroller.Get()->VisibleViews()) {
            (void)index;
            // Cells of another kind, or none at all, give null here and are skipped.
            auto* cell = dynamic_cast<DynamicBuyGroupListView*>(view.Get());
            if (!cell) {
                continue;
            }
            for (const auto& tile : cell->BottleItems()) {
                // A slot can be without a tile, so the pointer is tested before its data is read.
                if (tile.Get() && tile.Get()->GetBottleData().bottleType == t) {
                    return tile.Get();
                }
            }
        }
        return nullptr;
    }
};

// Pins the price limits from both sides: 999 fails and 1000 passes on the first page, 1499 fails
// and 1500 passes on the third. Money alone is not enough, as the Instagram row shows with 5000
// gems.
TEST_F(ShopScreenTest, RandomUnlockIsEnabledOnlyWhenTheGemsCoverAGemPageWithACandidate) {
    struct Row {
        const char* what;
        int page;
        int gems;
        bool lockAllButInstagram;
        // Kept apart from enabled: a gem page shows the button even when it cannot be used, the
        // other pages hide it.
        bool shown;
        bool enabled;
    };
    const Row rows[] = {
        {"first page, 1000 gems", 0, 1000, false, true, true},
        {"first page, 999 gems", 0, 999, false, true, false},
        {"third page, 1499 gems", 2, 1499, false, true, false},
        {"third page, 1500 gems", 2, 1500, false, true, true},
        {"only Instagram locked", 0, 5000, true, true, false},
        {"unique page", 3, 5000, false, false, false},
        {"ad page", 4, 5000, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Unlocks types 1 to 9 except 3, which leaves no skin to draw on the first page. These
        // unlocks stay for the rows after this one, which is why those look only at pages 3 and 4.
        if (r.lockAllButInstagram) {
            for (int v = 1; v <= 9; ++v) {
                Bottles().SetIsUnlockedBottle(static_cast<EBottleType>(v), v != 3, "common", "t");
            }
        }
        SetGems(r.gems);
        Open();
        GoToPage(r.page);
        EXPECT_EQ(shop->unlockRandomButton.Get()->gameObject().ActiveSelf(), r.shown);
        EXPECT_EQ(UnlockInteractable(), r.enabled);
        // Going back uncovers the main menu, where the next row's Open starts.
        ASSERT_TRUE(Click(std::string(kShop) + "/BackButton"));
    }
}

TEST_F(ShopScreenTest, RandomUnlockPaysFirstAndDoesNotSelectTheSkin) {
    SetGems(1200);
    Open();
    EXPECT_EQ(TextAt(std::string(kShop) + "/UnlockRandomButton/Price"), "1000");
    ASSERT_TRUE(Click(std::string(kShop) + "/UnlockRandomButton"));
    EXPECT_EQ(Data().PlayerProgressService().Gems(), 200);
    EXPECT_EQ(TextAt(std::string(kShop) + "/Gems/Value"), "200");
    // The draw is random, so the test counts the unlocked types from 1 to 9 and remembers the one
    // it finds instead of expecting a fixed skin.
    int unlocked = 0;
    EBottleType got = EBottleType::BottleDefault;
    for (int v = 1; v <= 9; ++v) {
        if (Bottles().IsBottleUnlocked(static_cast<EBottleType>(v))) {
            ++unlocked;
            got = static_cast<EBottleType>(v);
        }
    }
    // Stops here unless exactly one skin was granted, because the checks below depend on got being
    // that skin.
    ASSERT_EQ(unlocked, 1);
    EXPECT_NE(got, EBottleType::Bottle3);  // the Instagram skin is never drawn
    EXPECT_EQ(Bottles().CurrentBottle(), EBottleType::BottleDefault);
    // Its tile was refreshed: no longer drawn black.
    ASSERT_NE(Tile(got), nullptr);
    // A locked tile has all channels at 0, so a sum above 0 proves that the tile was redrawn.
    const Color lit = Tile(got)->modelImage.Get()->GetColor();
    EXPECT_GT(lit.r + lit.g + lit.b, 0);
    EXPECT_FALSE(UnlockInteractable());  // 200 gems no longer cover the price

    // Without the gems (the button is bypassed) nothing is granted.
    shop->OnUnlockRandomBtnClick();
    // The handler has to check the balance itself and not rely on the button being disabled.
    EXPECT_EQ(Data().PlayerProgressService().Gems(), 200);
    int after = 0;
    for (int v = 1; v <= 9; ++v) {
        after += Bottles().IsBottleUnlocked(static_cast<EBottleType>(v)) ? 1 : 0;
    }
    EXPECT_EQ(after, 1);
}

// The rows run in order, each starting from the selection the last one left. Bottle2 staying
// current through the two locked rows is what shows that those taps did nothing.
TEST_F(ShopScreenTest, TileTapsSelectOwnedSkinsAndLeaveLockedGemSkins) {
    Bottles().SetIsUnlockedBottle(EBottleType::Bottle2, true, "common", "t");
    Open();
    struct Row {
        const char* what;
        EBottleType tapped;
        EBottleType current;
    };
    const Row rows[] = {
        {"owned skin is selected", EBottleType::Bottle2, EBottleType::Bottle2},
        {"current skin again changes nothing", EBottleType::Bottle2, EBottleType::Bottle2},
        {"locked gem skin does nothing", EBottleType::Bottle5, EBottleType::Bottle2},
        {"locked Instagram skin selects nothing", EBottleType::Bottle3, EBottleType::Bottle2},
        {"premium skin selects like an owned one", static_cast<EBottleType>(22),
         static_cast<EBottleType>(22)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Entries are made by hand, not taken from the catalogue, where type 22 is a plain gem
        // skin. Here it can be tapped as a premium one.
        BottleData entry{r.tapped, "", EBottleGroupType::ForCurrency, ""};
        entry.isInstagram = r.tapped == EBottleType::Bottle3;
        // The test never unlocks type 22, so its group alone must make it selectable.
        if (static_cast<int>(r.tapped) == 22) {
            entry.groupType = EBottleGroupType::Premium;
        }
        // Calls the handler directly, so the skin's tile need not be on the visible page.
        shop->OnBottleClick(entry);
        EXPECT_EQ(Bottles().CurrentBottle(), r.current);
    }
    // The border follows the selection after the refresh of the old and the new tile.
    Bottles().SetCurrentBottle(EBottleType::BottleDefault);
    // The selection was put back to the default bottle first, so this tap is a real change and
    // both the old and the new tile are on the visible page.
    shop->OnBottleClick({EBottleType::Bottle2, "", EBottleGroupType::ForCurrency, ""});
    ASSERT_NE(Tile(EBottleType::Bottle2), nullptr);
    EXPECT_TRUE(Tile(EBottleType::Bottle2)->borderImage.Get()->gameObject().ActiveSelf());
    EXPECT_FALSE(Tile(EBottleType::BottleDefault)->borderImage.Get()->gameObject().ActiveSelf());
    // A locked gem tile is drawn black.
    const Color locked = Tile(EBottleType::Bottle5)->modelImage.Get()->GetColor();
    EXPECT_EQ(locked.r + locked.g + locked.b, 0);
}

TEST_F(ShopScreenTest, FourGrantedAdsUnlockTheAdSkin) {
    // An ad must be ready before a tap can start one. FinishAd then ends it, with true for a
    // granted reward.
    ads.loaded = true;
    Open();
    GoToPage(4);
    Frames(2);
    const EBottleType adSkin = static_cast<EBottleType>(40);
    ShopBottleItemView* tile = Tile(adSkin);
    ASSERT_NE(tile, nullptr);
    // A copy, so the later taps use the same data however the tile is refreshed.
    const BottleData entry = tile->GetBottleData();
    EXPECT_EQ(tile->adsCountText.Get()->GetText(), "x4");
    // An ad closed early changes nothing.
    shop->OnBottleClick(entry);
    ads.FinishAd(false);
    EXPECT_EQ(tile->adsCountText.Get()->GetText(), "x4");
    // Three granted ads take the counter from x4 to x1, and the skin must still be locked.
    for (int i = 0; i < 3; ++i) {
        shop->OnBottleClick(entry);
        ads.FinishAd(true);
    }
    EXPECT_EQ(tile->adsCountText.Get()->GetText(), "x1");
    EXPECT_FALSE(Bottles().IsBottleUnlocked(adSkin));
    shop->OnBottleClick(entry);
    ads.FinishAd(true);
    EXPECT_TRUE(Bottles().IsBottleUnlocked(adSkin));
    // The same tile object is refreshed in place, so the pointer found earlier still shows the new
    // state.
    EXPECT_FALSE(tile->adsCountRoot.Get()->ActiveSelf());
    EXPECT_NE(Bottles().CurrentBottle(), adSkin);
}

// The reward takes two steps: the tap is remembered, and the next return to the app pays it out.
// Each step alone must grant nothing.
TEST_F(ShopScreenTest, InstagramTapOpensThePageAndTheResumeUnlocksTheSkin) {
    Open();
    const BottleData insta = catalogue.bottleList[3];
    ASSERT_TRUE(insta.isInstagram);
    // A resume without the tap grants nothing.
    engine.SetApplicationPause(true);
    engine.SetApplicationPause(false);
    EXPECT_FALSE(Bottles().IsBottleUnlocked(insta.bottleType));

    shop->OnBottleClick(insta);
    // Comparing the whole list also proves that the link was opened just once.
    EXPECT_EQ(os.opened, std::vector<std::string>{Constants_Morrowfen::INSTAGRAM_URL});
    EXPECT_FALSE(Bottles().IsBottleUnlocked(insta.bottleType));
    engine.SetApplicationPause(true);  // leaving grants nothing yet
    EXPECT_FALSE(Bottles().IsBottleUnlocked(insta.bottleType));
    engine.SetApplicationPause(false);
    EXPECT_TRUE(Bottles().IsBottleUnlocked(insta.bottleType));
    // The resume uses up the remembered tap, so the next resume is again one without a tap.
    EXPECT_FALSE(shop->instagramClicked);
    EXPECT_NE(Bottles().CurrentBottle(), insta.bottleType);  // not selected
    ASSERT_NE(Tile(insta.bottleType), nullptr);
    const Color lit = Tile(insta.bottleType)->modelImage.Get()->GetColor();
    EXPECT_GT(lit.r + lit.g + lit.b, 0);
    // Now owned, the tile selects the skin and opens nothing.
    shop->OnBottleClick(insta);
    // The one entry is the link from the first tap.
    EXPECT_EQ(os.opened.size(), 1u);
    EXPECT_EQ(Bottles().CurrentBottle(), insta.bottleType);
}

TEST_F(ShopScreenTest, TileLooksFollowTheSkinsState) {
    struct Row {
        const char* what;
        int type;
        EBottleGroupType group;
        bool instagram;
        bool unlocked;
        int adsShowed;
        bool black, lock, border, insta, vip, adsCounter;
        const char* counter;
    };
    using G = EBottleGroupType;
    // Rows share service state, so order matters where a type comes back: types 3 and 50 are shown
    // locked and then owned, and type 40 moves through 0, 3 and 4 ads.
    const Row rows[] = {
        {"locked gem skin", 5, G::ForCurrency, false, false, 0, true, false, false, false, false,
         false, ""},
        {"owned gem skin", 6, G::ForCurrency, false, true, 0, false, false, false, false, false,
         false, ""},
        {"selected skin", 7, G::ForCurrency, false, true, 0, false, false, true, false, false,
         false, ""},
        {"locked Instagram skin", 3, G::ForCurrency, true, false, 0, true, false, false, true,
         false, false, ""},
        {"owned Instagram skin", 3, G::ForCurrency, true, true, 0, false, false, false, false,
         false, false, ""},
        {"locked unique skin keeps its colours", 50, G::UniqueSkins, false, false, 0, false, true,
         false, false, false, false, ""},
        {"owned unique skin", 50, G::UniqueSkins, false, true, 0, false, false, false, false, false,
         false, ""},
        {"premium skin", 60, G::Premium, false, true, 0, false, false, false, false, true, false,
         ""},
        {"ad skin before its first ad", 40, G::ForAds, false, false, 0, true, false, false, false,
         false, true, "x4"},
        {"ad skin before its fourth ad", 40, G::ForAds, false, false, 3, true, false, false, false,
         false, true, "x1"},
        {"unlocked ad skin", 40, G::ForAds, false, true, 4, false, false, false, false, false,
         false, ""},
    };
    GameObject& parent = engine.GetScene().CreateGameObject("Tiles");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto type = static_cast<EBottleType>(r.type);
        Bottles().SetIsUnlockedBottle(type, r.unlocked, "common", "t");
        // The row's label decides whether its skin is selected, so renaming "selected skin" would
        // change what that row tests.
        Bottles().SetCurrentBottle(
            std::string(r.what) == "selected skin" ? type : EBottleType::BottleDefault);
        // Tops the ad count up to the row's figure and cannot lower it, so rows of one type need
        // rising counts. A type without state data starts at 0.
        for (int i = Bottles().GetBottleStateData(type)
                         ? Bottles().GetBottleStateData(type)->adsShowed
                         : 0;
             i < r.adsShowed; ++i) {
            Bottles().IncreaseShowedAdsBottle(type);
        }
        // A new tile for each row, so no look carries over from the row before.
        ShopBottleItemView& tile = ShopBottleItemView::Build(engine.GetScene(), parent.transform());
        // Has to be set before Init, which works out the tile's look from the skin's state in this
        // service.
        tile.bottleService = &Bottles();
        BottleData entry{type, "", r.group, "Golden"};
        entry.isInstagram = r.instagram;
        tile.Init(entry);
        const Color c = tile.modelImage.Get()->GetColor();
        EXPECT_EQ(c.r + c.g + c.b == 0, r.black);
        EXPECT_EQ(tile.lockImage.Get()->ActiveSelf(), r.lock);
        EXPECT_EQ(tile.borderImage.Get()->gameObject().ActiveSelf(), r.border);
        EXPECT_EQ(tile.instaIconImage.Get()->ActiveSelf(), r.insta);
        EXPECT_EQ(tile.vipIconImage.Get()->ActiveSelf(), r.vip);
        EXPECT_EQ(tile.adsCountRoot.Get()->ActiveSelf(), r.adsCounter);
        // Rows with a hidden counter carry an empty text that is not compared.
        if (r.adsCounter) {
            EXPECT_EQ(tile.adsCountText.Get()->GetText(), r.counter);
        }
    }
}

TEST_F(ShopScreenTest, ASkinWonElsewhereJumpsOnlyToAPageOfItsGroup) {
    // The shop's pages hold no chest or progress page: the list stays on the first page, and
    // the flags are spent.
    Bottles().SetIsChestBottleUnlocked(true);
    Bottles().SetIsProgressBottleUnlocked(true);
    Open();
    // Enough frames for a jump that starts late to show up, so the page index below is not read
    // too early.
    Frames(40);
    EXPECT_FALSE(Bottles().IsChestBottleUnlocked());
    EXPECT_FALSE(Bottles().IsProgressBottleUnlocked());
    EXPECT_EQ(Panel().CurrentCellIndex(), 0);
    EXPECT_EQ(Panel().CurrentBottleGroupType(), EBottleGroupType::ForCurrency);
    EXPECT_EQ(TextAt(std::string(kShop) + "/Title/Text"), "BOTTLES");
    EXPECT_TRUE(shop->unlockRandomButton.Get()->gameObject().ActiveSelf());
}

// The scale depends on width over height: 1536/2048 is 0.75 and shrinks the panel, while
// 1000/1500, about 0.67, and 1080/1920, about 0.56, keep it at full size.
TEST_F(ShopScreenTest, SquarerScreensDrawThePanelAt90Percent) {
    struct Row {
        int width, height;
        float scale;
    };
    for (const Row& r : {Row{1536, 2048, 0.9f}, Row{1080, 1920, 1.0f}, Row{1000, 1500, 1.0f}}) {
        SCOPED_TRACE(r.width);
        ScreenInfo s;
        s.width = r.width;
        s.height = r.height;
        // The safe area equals the whole screen, so only the screen's shape differs between rows.
        s.safeWidth = float(r.width);
        s.safeHeight = float(r.height);
        engine.GetInput().SetScreen(s);
        GameObject& go = engine.GetScene().CreateGameObject("Panel" + std::to_string(r.width));
        auto& panel = go.AddComponent<DynamicBuyItemsListPanel>();
        // The screen size is set before the panel is created, and the scale is read after the
        // panel's first frame.
        Frames(1);
        EXPECT_FLOAT_EQ(panel.transform().LocalScale().x, r.scale);
    }
}

// The text is 4 minus the ads shown, held between 0 and 4: 3 gives x1, 7 would give -3 and stays
// at x0, and -2 would give 6 and stays at x4.
TEST(ShopBottleItemViewTest, AdCounterCountsDownAndNeverGoesNegative) {
    const std::pair<int, const char*> rows[] = {{0, "x4"}, {1, "x3"}, {3, "x1"},
                                                {4, "x0"}, {7, "x0"}, {-2, "x4"}};
    for (const auto& [shown, text] : rows) {
        EXPECT_EQ(ShopBottleItemView::AdsCounterText(shown), text) << shown;
    }
}

TEST_F(ShopScreenTest, GiftGrantsGemsForARewardedAd) {
    ads.loaded = true;
    SetGems(10);
    Open();
    ASSERT_TRUE(Click(std::string(kShop) + "/GiftButton"));
    // The gift is paid only when the ad ends with a reward: 10 gems plus 100 make 110.
    ads.FinishAd(true);
    EXPECT_EQ(Data().PlayerProgressService().Gems(), 110);
    EXPECT_EQ(TextAt(std::string(kShop) + "/Gems/Value"), "110");
}

}  // namespace
}  // namespace bh
