/*
 * Checks how challenge results, unlock levels and the reminder notification behave through the
 * service facade. Unlocking adds a challenge to the unfinished list, and finishing it takes it off
 * again. Saved records, analytics events and notification calls are counted by the harness, so a
 * test can tell a changed value from a merely reported attempt.
 */
#include "data/challenge_service.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

struct ChallengeServiceTest : ::testing::Test {
    IChallengeService& challenges() { return h.service->ChallengeService(); }
    test::FacadeHarness h;
};

TEST_F(ChallengeServiceTest, BestResultsFollowTheChallengeType) {
    h.Data().CombinedAB = "t:g";
    EXPECT_TRUE(challenges().SetBestResultForChallenge(7, 41.5f, 9, false, ChallengeType::Time));
    EXPECT_EQ(challenges().GetBestTimeChallengeResult(7), 41.5f);
    EXPECT_EQ(challenges().GetBestJumpChallengeResult(7), 9);
    ASSERT_EQ(h.analytics.events.size(), 1u);
    const auto& e = h.analytics.events[0];
    EXPECT_EQ(e.name, "challenge_finish");
    ASSERT_EQ(e.params.size(), 3u);
    EXPECT_EQ(e.params[0].name, "ab_group");
    EXPECT_EQ(std::get<std::string>(e.params[0].value), "t:g");
    EXPECT_EQ(e.params[1].name, "challenge_number");
    EXPECT_EQ(std::get<int>(e.params[1].value), 7);
    EXPECT_EQ(e.params[2].name, "challenge_difficulty");
    EXPECT_EQ(std::get<std::string>(e.params[2].value), "normal");

    // 45.0 is slower than 41.5, so this is no new best, and the lower jump count of 3 is not
    // stored because time decides. The attempt is still saved and reported.
    EXPECT_FALSE(challenges().SetBestResultForChallenge(7, 45.0f, 3, false, ChallengeType::Time));
    EXPECT_EQ(challenges().GetBestJumpChallengeResult(7), 9);
    EXPECT_EQ(h.persistence.saves, 2);
    EXPECT_EQ(h.analytics.events.size(), 2u);

    // 40.0 beats 41.5 and replaces it, while the stored jump count stays at 9.
    EXPECT_TRUE(challenges().SetBestResultForChallenge(7, 40.0f, 12, false, ChallengeType::Time));
    EXPECT_EQ(challenges().GetBestTimeChallengeResult(7), 40.0f);
    EXPECT_EQ(challenges().GetBestJumpChallengeResult(7), 9);

    // An equal time is not a new best.
    EXPECT_FALSE(challenges().SetBestResultForChallenge(7, 40.0f, 1, true, ChallengeType::Time));
    EXPECT_EQ(std::get<std::string>(h.analytics.events.back().params[2].value), "hard");
    // With jumps deciding, 1 beats 9 even though 50.0 is slower than the stored 40.0.
    EXPECT_TRUE(challenges().SetBestResultForChallenge(7, 50.0f, 1, true, ChallengeType::Jumps));
    EXPECT_EQ(challenges().GetBestJumpChallengeResult(7), 1);
}

TEST_F(ChallengeServiceTest, AStoredZeroTimeIsReplaced) {
    // A stored zero would otherwise beat every real time, so it counts as no result. The 4 jumps
    // stay because 9 is worse.
    h.Data().ChallengeTimeBestResults[3] = 0.0f;
    h.Data().ChallengeJumpBestResults[3] = 4;
    EXPECT_TRUE(
        challenges().SetBestResultForChallenge(3, 60.0f, 9, false, ChallengeType::TimeAndJumps));
    EXPECT_EQ(challenges().GetBestTimeChallengeResult(3), 60.0f);
    EXPECT_EQ(challenges().GetBestJumpChallengeResult(3), 4);
}

TEST_F(ChallengeServiceTest, UnfinishedNotificationIsCancelledWhileNoneIsLeft) {
    challenges().UnlockChallenge(1);
    challenges().UnlockChallenge(2);
    challenges().SetBestResultForChallenge(1, 1, 1, false, ChallengeType::Time);
    // Challenge 2 is still unfinished, so the reminder stays.
    EXPECT_EQ(h.notifications.cancels, 0);
    challenges().SetBestResultForChallenge(2, 1, 1, false, ChallengeType::Time);
    challenges().SetBestResultForChallenge(2, 1, 1, false, ChallengeType::Time);
    // Finishing challenge 2 empties the list and cancels once; finishing it again with the list
    // still empty cancels a second time.
    EXPECT_EQ(h.notifications.cancels, 2);
}

TEST_F(ChallengeServiceTest, UnlockLookups) {
    EXPECT_EQ(challenges().GetNormalChallengeUnlockLevel(0), 99999);
    EXPECT_EQ(challenges().GetNormalChallengeUnlockLevel(5), 99999);
    EXPECT_EQ(challenges().GetNormalChallengeUnlockLevel(1), 20);
    EXPECT_EQ(challenges().GetHardChallengeUnlockLevel(5), 2);
    EXPECT_EQ(challenges().GetHardChallengeUnlockLevel(8), 7);
    // 4 and 9 lie just outside the hard numbers 5 and 8 tested above and return 0. The smallest
    // int does too, though subtracting an offset from it would overflow.
    EXPECT_EQ(challenges().GetHardChallengeUnlockLevel(4), 0);
    EXPECT_EQ(challenges().GetHardChallengeUnlockLevel(9), 0);
    EXPECT_EQ(challenges().GetHardChallengeUnlockLevel(std::numeric_limits<int>::min()), 0);
}

TEST_F(ChallengeServiceTest, UnlockSchedulesOnceFourHoursAheadWithoutSaving) {
    EXPECT_TRUE(challenges().UnlockChallenge(3));
    EXPECT_FALSE(challenges().UnlockChallenge(3));
    ASSERT_EQ(h.notifications.prepared.size(), 1u);
    EXPECT_EQ(h.notifications.prepared[0], DateTime::FromLocal(test::Local(2026, 7, 1, 16)));
    EXPECT_EQ(h.Data().UnfinishedChallenges, std::vector<int32_t>{3});
    EXPECT_TRUE(challenges().IsNotificationNeeded());
    challenges().SetAllUnlockedToNotified();
    EXPECT_FALSE(challenges().IsNotificationNeeded());
    EXPECT_TRUE(challenges().IsChallengeNotified(3));
    // Unlocking and marking as notified change only the record in memory; neither saves it.
    EXPECT_EQ(h.persistence.saves, 0);
}

TEST_F(ChallengeServiceTest, FailedChallengesCountAsPlayed) {
    EXPECT_FALSE(challenges().IsNotificationNeeded());
    EXPECT_FALSE(challenges().IsChallengePlayed(4));
    challenges().ChallengeFailed(4);
    // The repeated failure adds no second entry and prepares no second notification.
    challenges().ChallengeFailed(4);
    EXPECT_EQ(h.Data().FailedChallenges, std::vector<int32_t>{4});
    EXPECT_EQ(h.notifications.prepared.size(), 1u);
    EXPECT_TRUE(challenges().IsChallengePlayed(4));
}

}  // namespace
}  // namespace bh
