/*
 * Checks skin ownership, ad counts and the current skin through the service facade, counting saves
 * and analytics calls in the harness. Each test has its own harness, so the counts start from
 * zero. The last test builds the service directly over an empty record to check what its
 * constructor does.
 */
#include "data/bottle_service.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

struct BottleServiceTest : ::testing::Test {
    IBottleService& bottles() { return h.service->BottleService(); }
    test::FacadeHarness h;
};

TEST_F(BottleServiceTest, PremiumSkinsAreAlwaysUnlocked) {
    // On a fresh record the unlocked skins are number 0 and the four premium ones.
    for (int v = 0; v < kBottleTypeCount; ++v) {
        auto t = static_cast<EBottleType>(v);
        bool premium = v == 22 || v == 23 || v == 24 || v == 30;
        EXPECT_EQ(bottles().IsBottlePremium(t), premium) << v;
        EXPECT_EQ(bottles().IsBottleUnlocked(t), premium || v == 0) << v;
    }
    // A value outside the enum's range counts as locked and raises no error.
    EXPECT_FALSE(bottles().IsBottleUnlocked(static_cast<EBottleType>(200)));
}

TEST_F(BottleServiceTest, UnlockingReportsAfterTheSaveAndLockingSendsNothing) {
    bottles().SetIsUnlockedBottle(EBottleType::Bottle4, true, "common", "random_currency");
    EXPECT_TRUE(bottles().IsBottleUnlocked(EBottleType::Bottle4));
    EXPECT_EQ(h.persistence.saves, 1);
    ASSERT_EQ(h.analytics.skinUnlocks.size(), 1u);
    EXPECT_EQ(h.analytics.skinUnlocks[0].state.bottleType, EBottleType::Bottle4);
    EXPECT_EQ(h.analytics.skinUnlocks[0].rarity, "common");
    EXPECT_EQ(h.analytics.skinUnlocks[0].unlockType, "random_currency");
    EXPECT_EQ(h.analytics.bottleUnlocks, std::vector<EBottleType>{EBottleType::Bottle4});

    bottles().SetIsUnlockedBottle(EBottleType::Bottle4, false, "common", "x");
    EXPECT_FALSE(bottles().IsBottleUnlocked(EBottleType::Bottle4));
    EXPECT_EQ(h.analytics.skinUnlocks.size(), 1u);
}

TEST_F(BottleServiceTest, DefaultSkinWithoutAStateIsCreatedUnlocked) {
    auto& states = h.Data().BottlesStates;
    // Removing the state forces the next call to create one.
    std::erase_if(states, [](const auto& s) { return s.bottleType == EBottleType::BottleDefault; });
    // The false is ignored while the state is being created, so the skin comes out unlocked. The
    // second call finds the state and applies the false.
    bottles().SetIsUnlockedBottle(EBottleType::BottleDefault, false, "", "");
    ASSERT_NE(bottles().GetBottleStateData(EBottleType::BottleDefault), nullptr);
    EXPECT_TRUE(bottles().GetBottleStateData(EBottleType::BottleDefault)->isUnlocked);
    bottles().SetIsUnlockedBottle(EBottleType::BottleDefault, false, "", "");
    EXPECT_FALSE(bottles().GetBottleStateData(EBottleType::BottleDefault)->isUnlocked);
}

TEST_F(BottleServiceTest, AdsWatchedCount) {
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(bottles().IncreaseShowedAdsBottle(EBottleType::Bottle9), i);
    }
    // An unknown skin returns 0 and is not saved, which is why the save count stays at four.
    EXPECT_EQ(bottles().IncreaseShowedAdsBottle(static_cast<EBottleType>(300)), 0);
    EXPECT_EQ(h.persistence.saves, 4);
}

TEST_F(BottleServiceTest, CurrentBottleListenerRunsBeforeTheSave) {
    // Starts at -1 so that a listener that never ran differs from one that ran before any save,
    // which sees 0.
    int savesSeen = -1;
    ScopedConnection c = bottles().OnCurrentBottleChanged().Add([&](EBottleType t) {
        EXPECT_EQ(t, EBottleType::ChestBottle2);
        savesSeen = h.persistence.saves;
    });
    bottles().SetCurrentBottle(EBottleType::ChestBottle2);
    EXPECT_EQ(savesSeen, 0);
    EXPECT_EQ(h.persistence.last.CurrentBottle, EBottleType::ChestBottle2);
}

TEST(BottleServiceEmptyRecordTest, BuildsTheStatesAndSaves) {
    GameDataDto data;
    int saves = 0;
    // The constructor fills the caller's record in place and saves it once.
    BottleService service(
        data, [&] { ++saves; }, NullDataAnalytics::Get());
    EXPECT_EQ(data.BottlesStates, BottleService::DefaultStates());
    EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace bh
