/*
 * Tracks each challenge by id through lists and result maps in the shared save record.
 * UnlockChallenge marks an id as unlocked and unfinished and plans a reminder;
 * SetBestResultForChallenge takes it off the unfinished list, keeps the best values and reports
 * the finish. A second pair of methods compares the unlocked ids with those already notified. Some
 * methods change the record without saving, so look at each before relying on it.
 */
#include "data/challenge_service.h"

#include <chrono>

#include "data/data_seams.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace bh {

ChallengeService::ChallengeService(GameDataDto& data, SaveAllCallback saveAll, const IClock& clock,
                                   IDataAnalytics& analytics,
                                   IChallengeNotificationScheduler& notifications)
    : FacetBase(data, std::move(saveAll)),
      clock_(clock),
      analytics_(analytics),
      notifications_(notifications) {}

float ChallengeService::GetBestTimeChallengeResult(int id) const {
    // The fallback 0 reads the same as a stored 0, which SetBestResultForChallenge also treats as
    // no result yet.
    return data_.ChallengeTimeBestResults.Get(id, 0.0f);
}

int ChallengeService::GetBestJumpChallengeResult(int id) const {
    return data_.ChallengeJumpBestResults.Get(id, 0);
}

// True when a time or a jump count was stored. The first finish stores both whatever the type;
// later ones improve only what the type limits. With type Jumps, 12.5 s and 9 jumps stored, a run
// of 10 s and 8 jumps keeps 12.5, stores 8 and returns true.
bool ChallengeService::SetBestResultForChallenge(int challengeId, float timeResult, int jumpResult,
                                                 bool isHardChallenge,
                                                 ChallengeType challengeType) {
    bool result = false;
    // Must precede the empty test, so that finishing the last open challenge cancels the reminder.
    std::erase(data_.UnfinishedChallenges, challengeId);
    if (data_.UnfinishedChallenges.empty()) {
        notifications_.CancelUnfinishedChallengeNotification();
    }

    auto time = data_.ChallengeTimeBestResults.find(challengeId);
    if (time == data_.ChallengeTimeBestResults.end()) {
        data_.ChallengeTimeBestResults[challengeId] = timeResult;
        result = true;
    } else {
        Log::Info("Challenge type: {}", ChallengeTypeName(challengeType));
        bool limitsTime =
            challengeType == ChallengeType::Time || challengeType == ChallengeType::TimeAndJumps;
        // Lower is better. Without the zero test a stored 0 could never be beaten.
        if (limitsTime && (timeResult < time->second || time->second == 0.0f)) {
            time->second = timeResult;
            result = true;
        }
    }

    auto jumps = data_.ChallengeJumpBestResults.find(challengeId);
    if (jumps == data_.ChallengeJumpBestResults.end()) {
        data_.ChallengeJumpBestResults[challengeId] = jumpResult;
        result = true;
    } else {
        bool limitsJumps =
            challengeType == ChallengeType::Jumps || challengeType == ChallengeType::TimeAndJumps;
        if (limitsJumps && (jumpResult < jumps->second || jumps->second == 0)) {
            jumps->second = jumpResult;
            result = true;
        }
    }

    // Runs even without a new best, because the unfinished list may have changed, and before the
    // event is logged.
    Save();
    analytics_.LogEvent("challenge_finish", {{"ab_group", data_.CombinedAB.value_or("")},
                                             {"challenge_number", challengeId},
                                             {"challenge_difficulty",
                                              std::string(isHardChallenge ? "hard" : "normal")}});
    return result;
}

void ChallengeService::SetNormalChallengesUnlockLevels(std::vector<int32_t> value) {
    // The length of this list also sets where the hard ids begin, see GetHardChallengeUnlockLevel.
    data_.NormalChallengesUnlockLevels = std::move(value);
    Save();
}
void ChallengeService::SetHardChallengesUnlockIds(std::vector<int32_t> value) {
    data_.HardChallengesUnlockIds = std::move(value);
    Save();
}
void ChallengeService::SetChallengesUnlocked(bool value) {
    data_.ChallengesUnlocked = value;
    Save();
}
void ChallengeService::SetChallengeHealth(int value) {
    data_.ChallengeHealth = value;
    Save();
}
void ChallengeService::SetRewardedChapters(std::vector<int32_t> value) {
    data_.RewardedChapters = std::move(value);
    Save();
}
void ChallengeService::SetFailedChallenges(std::vector<int32_t> value) {
    data_.FailedChallenges = std::move(value);
    Save();
}
void ChallengeService::SetUnlockedChallenges(std::vector<int32_t> value) {
    data_.UnlockedChallenges = std::move(value);
    Save();
}

int ChallengeService::GetHardChallengeUnlockLevel(int id) const {
    // Hard ids follow the normal ones: with 20 normal levels, id 23 gives k = 3 and reads index 2.
    // Signed 64-bit arithmetic keeps a small id from wrapping round against the unsigned size.
    int64_t k = int64_t{id} - static_cast<int64_t>(data_.NormalChallengesUnlockLevels.size());
    if (k <= 0 || k > static_cast<int64_t>(data_.HardChallengesUnlockIds.size())) {
        return 0;
    }
    return data_.HardChallengesUnlockIds[static_cast<size_t>(k - 1)];
}

int ChallengeService::GetNormalChallengeUnlockLevel(int id) const {
    // Ids start at 1. The first test catches 0, which would pass the size test and then index with
    // -1. An id outside the list gives 99999, whereas the hard look-up gives 0.
    if (id <= 0 || static_cast<size_t>(id) > data_.NormalChallengesUnlockLevels.size()) {
        return 99999;
    }
    return data_.NormalChallengesUnlockLevels[static_cast<size_t>(id - 1)];
}

void ChallengeService::ChallengesShownAdd(int id) {
    if (AddUnique(data_.ChallengesShown, id)) {
        Save();
    }
}

bool ChallengeService::IsChallengePlayed(int id) const {
    // One failure or one stored result is enough; a challenge that was merely unlocked doesn't
    // count.
    return Contains(data_.FailedChallenges, id) || data_.ChallengeJumpBestResults.contains(id) ||
           data_.ChallengeTimeBestResults.contains(id);
}

void ChallengeService::ScheduleUnfinishedNotification() {
    // Counted from now in local time: a call at 22:30 asks for 02:30 the next day.
    DateTime at = DateTime::FromLocal(clock_.LocalNow() + std::chrono::hours{4});
    notifications_.PrepareUnfinishedChallengeNotification(at);
}

bool ChallengeService::UnlockChallenge(int id) {
    // A repeated unlock ends here, so a challenge finished meanwhile doesn't return to the
    // unfinished list and no new reminder is planned.
    if (!AddUnique(data_.UnlockedChallenges, id)) {
        return false;
    }
    AddUnique(data_.UnfinishedChallenges, id);
    ScheduleUnfinishedNotification();
    return true;
}

bool ChallengeService::IsChallengeNotified(int id) const {
    return Contains(data_.NotifiedChallenges, id);
}

void ChallengeService::ChallengeFailed(int id) {
    // Only the first failure of an id plans a reminder. The unfinished list isn't touched, and as
    // in UnlockChallenge nothing is saved here.
    if (AddUnique(data_.FailedChallenges, id)) {
        ScheduleUnfinishedNotification();
    }
}

bool ChallengeService::IsChallengeUnlocked(int id) const {
    return Contains(data_.UnlockedChallenges, id);
}

bool ChallengeService::IsNotificationNeeded() const {
    // One unlocked id that is not yet notified is enough; with nothing unlocked the answer is
    // false.
    for (int id : data_.UnlockedChallenges) {
        if (!Contains(data_.NotifiedChallenges, id)) {
            return true;
        }
    }
    return false;
}

void ChallengeService::SetAllUnlockedToNotified() {
    // Afterwards IsNotificationNeeded is false until a new id joins the unlocked list. Ids are
    // only added to the notified list, and the record isn't saved here.
    for (int id : data_.UnlockedChallenges) {
        AddUnique(data_.NotifiedChallenges, id);
    }
}

}  // namespace bh
