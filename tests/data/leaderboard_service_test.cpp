/*
 * Checks the endless-mode leaderboard: finding a name by distance, storing opponents' distances
 * and summing daily results. Tests fill the shared record and preferences directly, then call the
 * service and count saves. The daily tables depend on the clock, which one test moves across local
 * midnight.
 */
#include "data/leaderboard_service.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

using test::Local;

struct LeaderboardServiceTest : ::testing::Test {
    ILeaderboardService& board() { return h.service->LeaderboardService(); }
    test::FacadeHarness h;
};

// Distances must match exactly, and the player's own record is looked at before the opponents, so
// 50 gives "Me" although Ann has 50 too. Of the two opponents at 20, the first stored one wins.
TEST_F(LeaderboardServiceTest, NicknameByDistance) {
    h.prefs.strings["nickname"] = "Me";
    h.Data().EndlessModeRecord = 50;
    h.Data().EndlessOpponents = {{"Ann", 50}, {"Bob", 20}, {"Cid", 20}};
    EXPECT_EQ(board().GetLeaderboardNicknameByDistance(50), "Me");
    EXPECT_EQ(board().GetLeaderboardNicknameByDistance(20), "Bob");
    EXPECT_EQ(board().GetLeaderboardNicknameByDistance(21), std::nullopt);
    h.prefs.strings.clear();
    // Without a stored nickname the player's own record still takes the match, so the result is
    // neither Ann nor nullopt.
    EXPECT_EQ(board().GetLeaderboardNicknameByDistance(50), "");
}

// A distance of 0 adds no entry and no save. A second distance for the same name replaces the
// first, giving 13.5 and not a sum, and each stored distance saves once.
TEST_F(LeaderboardServiceTest, NewPlayerDistance) {
    board().SetNewPlayerDistance("Ann", 0);
    EXPECT_TRUE(h.Data().EndlessOpponents.empty());
    EXPECT_EQ(h.persistence.saves, 0);
    board().SetNewPlayerDistance("Ann", 12.5f);
    board().SetNewPlayerDistance("Ann", 13.5f);
    EXPECT_EQ(h.Data().EndlessOpponents.Get("Ann"), 13.5f);
    EXPECT_EQ(h.persistence.saves, 2);
}

TEST_F(LeaderboardServiceTest, DailyTablesResetAtLocalMidnight) {
    // The first call on a never-checked record resets.
    board().UpdatePlayerResultToday(3, "Ann", 1.5f);
    EXPECT_EQ(board().PlayerResultToday(3, "Ann"), 0.0f);
    // The stored moment is the end of the current day, the coming midnight, and not the time of
    // the check.
    EXPECT_EQ(h.Data().LastDayLeaderboard, DateTime::FromLocal(Local(2026, 7, 2)));
    EXPECT_EQ(h.persistence.saves, 1);

    board().UpdatePlayerResultToday(3, "Ann", 1.5f);
    board().UpdatePlayerResultToday(3, "Ann", 1.5f);
    EXPECT_EQ(h.persistence.saves, 1);
    // Daily results add up, 1.5 + 1.5 = 3.0, and stay within the table chosen by the first
    // argument, so 6 still reads 0.
    EXPECT_EQ(board().PlayerResultToday(3, "Ann"), 3.0f);
    EXPECT_EQ(board().PlayerResultToday(6, "Ann"), 0.0f);
    board().UpdatePlayerResultToday(0, "Ann", 1);
    board().UpdatePlayerResultToday(1, std::nullopt, 1);
    EXPECT_EQ(board().PlayerResultToday(3, std::nullopt), 0.0f);
    EXPECT_EQ(h.persistence.saves, 1);

    h.clock.SetLocal(Local(2026, 7, 1, 23, 59, 59));
    EXPECT_EQ(board().PlayerResultToday(3, "Ann"), 3.0f);
    // The boundary itself belongs to the new day: 23:59:59 keeps the 3.0, while exactly 00:00:00
    // clears it. The read triggers the reset and its save.
    h.clock.SetLocal(Local(2026, 7, 2, 0, 0, 0));
    EXPECT_EQ(board().PlayerResultToday(3, "Ann"), 0.0f);
    EXPECT_EQ(h.persistence.saves, 2);
}

}  // namespace
}  // namespace bh
