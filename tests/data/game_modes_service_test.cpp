/*
 * Checks through the facade that unlocking a game mode raises its event once and waits for a later
 * save, and that the played and first-time states are told apart per mode.
 */
#include "data/game_modes_service.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

TEST(GameModesServiceTest, UnlockRaisesOnceAndDoesNotSave) {
    test::FacadeHarness h;
    auto& modes = h.service->GameModesService();
    std::vector<GameMode> raised;
    // The connection is declared after the vector it fills, so it is destroyed first and the
    // handler cannot reach a dead vector.
    ScopedConnection c = modes.OnGameModeUnlocked().Add([&](GameMode m) { raised.push_back(m); });
    modes.UnlockGameMod(GameMode::Endless);
    modes.UnlockGameMod(GameMode::Endless);
    EXPECT_EQ(raised, std::vector<GameMode>{GameMode::Endless});
    EXPECT_TRUE(modes.IsModeUnlocked(GameMode::Endless));
    EXPECT_EQ(h.persistence.saves, 0);
    h.service->SaveAll();
    EXPECT_EQ(h.persistence.last.UnlockedGameMods, std::vector<GameMode>{GameMode::Endless});
}

TEST(GameModesServiceTest, EndlessCountsAsPlayedFromTheOlderFlag) {
    GameDataDto stored;
    stored.EndlessPlayed = true;
    test::FacadeHarness h(stored);
    auto& modes = h.service->GameModesService();
    EXPECT_TRUE(modes.IsModePlayed(GameMode::Endless));
    EXPECT_FALSE(modes.IsModePlayed(GameMode::TowerJump));
    EXPECT_TRUE(modes.IsFirstTime(GameMode::TowerJump));
    // The call marks the first time as used up, so IsFirstTime goes from true to false.
    modes.SetFirstTime(GameMode::TowerJump);
    EXPECT_FALSE(modes.IsFirstTime(GameMode::TowerJump));
}

}  // namespace
}  // namespace bh
