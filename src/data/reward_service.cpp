/*
 * Scales the challenge reward by the chapter factor as a float, then rejects non-finite products,
 * truncates and clamps so that the result fits an int.
 */
#include "data/reward_service.h"

#include <cmath>
#include <limits>

namespace bh {

int RewardService::GetChapterGemReward(bool isHard) const {
    float reward = chapterReward_ * static_cast<float>(GetChallengeReward(isHard));
    // Remote values can be anything; keep the conversion defined.
    if (!std::isfinite(reward)) {
        return 0;
    }
    reward = std::trunc(reward);
    // INT_MAX as a float rounds up to 2147483648, which no longer fits an int, so equality must
    // clamp too.
    if (reward >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (reward <= static_cast<float>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(reward);
}

}  // namespace bh
