/*
 * Checks the start rewards and how the chapter reward follows its factor, including negative,
 * infinite and huge factors.
 */
#include "data/reward_service.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

TEST(RewardServiceTest, StartValuesAndChapterReward) {
    RewardService r;
    EXPECT_EQ(r.GetChapterGemReward(false), 200);
    EXPECT_EQ(r.GetChapterGemReward(true), 300);
    EXPECT_EQ(r.GetChallengeReward(true), 150);
    EXPECT_EQ(r.GetChallengeReward(false), 100);
    EXPECT_EQ(r.GetMultiplier(true), 1.5f);
    EXPECT_EQ(r.GetMultiplier(false), 0.25f);

    // The factor scales the challenge reward: 2.5 * 150 = 375, and 1.7 * 100 = 170.
    r.SetChapterReward(2.5f);
    EXPECT_EQ(r.GetChapterGemReward(true), 375);
    r.SetChapterReward(1.7f);
    EXPECT_EQ(r.GetChapterGemReward(false), 170);
    r.SetChapterReward(-0.5f);
    EXPECT_EQ(r.GetChapterGemReward(false), -50);
    // An infinite factor gives 0, while 1e30 is finite and its product stops at the int maximum.
    r.SetChapterReward(std::numeric_limits<float>::infinity());
    EXPECT_EQ(r.GetChapterGemReward(false), 0);
    r.SetChapterReward(1e30f);
    EXPECT_EQ(r.GetChapterGemReward(false), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace bh
