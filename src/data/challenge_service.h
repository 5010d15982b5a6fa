// The lasting state of the challenges: unlock tables, unlocked, shown, announced, failed and
// unfinished challenges, best results and lives.
//
// Rules: challenge ids are one numbering, normal challenges 1..N (N = the length of
// NormalChallengesUnlockLevels), hard ones from N + 1. The id lists hold each id at most once.
// The life-timer setters, UnlockChallenge, ChallengeFailed and SetAllUnlockedToNotified do not
// save; every other setter does. A smaller time or jump count is better; ties are no record.
#pragma once

#include "data/facet.h"

namespace bh {

class IClock;
class IDataAnalytics;
class IChallengeNotificationScheduler;

class IChallengeService {
  public:
    virtual ~IChallengeService() = default;

    virtual float GetBestTimeChallengeResult(int id) const = 0;
    virtual int GetBestJumpChallengeResult(int id) const = 0;
    // Records a finished challenge; returns whether it is a new best.
    virtual bool SetBestResultForChallenge(int challengeId, float timeResult, int jumpResult,
                                           bool isHardChallenge, ChallengeType challengeType) = 0;
    virtual void SaveProgress() = 0;
    virtual std::vector<int32_t>& NormalChallengesUnlockLevels() = 0;
    virtual void SetNormalChallengesUnlockLevels(std::vector<int32_t> value) = 0;
    virtual std::vector<int32_t>& HardChallengesUnlockIds() = 0;
    virtual void SetHardChallengesUnlockIds(std::vector<int32_t> value) = 0;
    virtual bool ChallengesUnlocked() const = 0;
    virtual void SetChallengesUnlocked(bool value) = 0;
    virtual int ChallengeHealth() const = 0;
    virtual void SetChallengeHealth(int value) = 0;
    virtual float ChallengeHealthTimer() const = 0;
    virtual void SetChallengeHealthTimer(float value) = 0;
    virtual DateTime ChallengeHealthDateTime() const = 0;
    virtual void SetChallengeHealthDateTime(DateTime value) = 0;
    virtual std::vector<int32_t>& ChallengesShown() = 0;
    virtual std::vector<int32_t>& RewardedChapters() = 0;
    virtual void SetRewardedChapters(std::vector<int32_t> value) = 0;
    virtual std::vector<int32_t>& FailedChallenges() = 0;
    virtual void SetFailedChallenges(std::vector<int32_t> value) = 0;
    virtual std::vector<int32_t>& UnlockedChallenges() = 0;
    virtual void SetUnlockedChallenges(std::vector<int32_t> value) = 0;
    // The hard challenge's unlock entry; 0 when id is no hard challenge of the list.
    virtual int GetHardChallengeUnlockLevel(int id) const = 0;
    // The normal challenge's unlock level; 99999 when id is outside the list.
    virtual int GetNormalChallengeUnlockLevel(int id) const = 0;
    virtual void ChallengesShownAdd(int id) = 0;
    virtual bool IsChallengePlayed(int id) const = 0;
    virtual bool UnlockChallenge(int id) = 0;
    virtual bool IsChallengeNotified(int id) const = 0;
    virtual void ChallengeFailed(int id) = 0;
    virtual bool IsChallengeUnlocked(int id) const = 0;
    virtual bool IsNotificationNeeded() const = 0;
    virtual void SetAllUnlockedToNotified() = 0;
};

class ChallengeService final : public IChallengeService, FacetBase {
  public:
    ChallengeService(GameDataDto& data, SaveAllCallback saveAll, const IClock& clock,
                     IDataAnalytics& analytics, IChallengeNotificationScheduler& notifications);

    float GetBestTimeChallengeResult(int id) const override;
    int GetBestJumpChallengeResult(int id) const override;
    bool SetBestResultForChallenge(int challengeId, float timeResult, int jumpResult,
                                   bool isHardChallenge, ChallengeType challengeType) override;
    void SaveProgress() override { Save(); }
    std::vector<int32_t>& NormalChallengesUnlockLevels() override {
        return data_.NormalChallengesUnlockLevels;
    }
    void SetNormalChallengesUnlockLevels(std::vector<int32_t> value) override;
    std::vector<int32_t>& HardChallengesUnlockIds() override {
        return data_.HardChallengesUnlockIds;
    }
    void SetHardChallengesUnlockIds(std::vector<int32_t> value) override;
    bool ChallengesUnlocked() const override { return data_.ChallengesUnlocked; }
    void SetChallengesUnlocked(bool value) override;
    int ChallengeHealth() const override { return data_.ChallengeHealth; }
    void SetChallengeHealth(int value) override;
    float ChallengeHealthTimer() const override { return data_.ChallengeHealthTimer; }
    void SetChallengeHealthTimer(float value) override { data_.ChallengeHealthTimer = value; }
    DateTime ChallengeHealthDateTime() const override { return data_.ChallengeHealthDateTime; }
    void SetChallengeHealthDateTime(DateTime value) override {
        data_.ChallengeHealthDateTime = value;
    }
    std::vector<int32_t>& ChallengesShown() override { return data_.ChallengesShown; }
    std::vector<int32_t>& RewardedChapters() override { return data_.RewardedChapters; }
    void SetRewardedChapters(std::vector<int32_t> value) override;
    std::vector<int32_t>& FailedChallenges() override { return data_.FailedChallenges; }
    void SetFailedChallenges(std::vector<int32_t> value) override;
    std::vector<int32_t>& UnlockedChallenges() override { return data_.UnlockedChallenges; }
    void SetUnlockedChallenges(std::vector<int32_t> value) override;
    int GetHardChallengeUnlockLevel(int id) const override;
    int GetNormalChallengeUnlockLevel(int id) const override;
    void ChallengesShownAdd(int id) override;
    bool IsChallengePlayed(int id) const override;
    bool UnlockChallenge(int id) override;
    bool IsChallengeNotified(int id) const override;
    void ChallengeFailed(int id) override;
    bool IsChallengeUnlocked(int id) const override;
    bool IsNotificationNeeded() const override;
    void SetAllUnlockedToNotified() override;

  private:
    void ScheduleUnfinishedNotification();

    const IClock& clock_;
    IDataAnalytics& analytics_;
    IChallengeNotificationScheduler& notifications_;
};

}  // namespace bh
