// The stored tables of the simulated weekly leaderboard: the opponents' distances and the five
// daily growth tables, with their daily reset at local midnight.
//
// Rules: the daily reset runs at the start of PlayerResultToday only (it clears the five tables
// and saves when the local time now is at or after LastDayLeaderboard). UpdatePlayerResultToday
// does not save. The player's name is the preference value "nickname", not part of the record.
#pragma once

#include <string>

#include "data/facet.h"

namespace bh {

class IClock;
class IPreferenceStore;

class ILeaderboardService {
  public:
    virtual ~ILeaderboardService() = default;

    virtual void SaveProgress() = 0;
    virtual DateTime TargetWeeklyLeaderboardTime() const = 0;
    virtual void SetTargetWeeklyLeaderboardTime(DateTime value) = 0;
    // The player's nickname for the player's own record, else the first opponent with exactly
    // that distance, else absent.
    virtual OptionalText GetLeaderboardNicknameByDistance(float result) const = 0;
    virtual void SetNewPlayerDistance(const std::string& nickname, float tmpDistance) = 0;
    virtual float PlayerResultToday(int i, const OptionalText& nickname) = 0;
    virtual void UpdatePlayerResultToday(int i, const OptionalText& getNickname, float koef) = 0;
};

class LeaderboardService final : public ILeaderboardService, FacetBase {
  public:
    static constexpr const char* kNicknameKey = "nickname";

    LeaderboardService(GameDataDto& data, SaveAllCallback saveAll, const IClock& clock,
                       const IPreferenceStore& prefs);

    void SaveProgress() override { Save(); }
    DateTime TargetWeeklyLeaderboardTime() const override {
        return data_.TargetWeeklyLeaderboardTime;
    }
    void SetTargetWeeklyLeaderboardTime(DateTime value) override;
    OptionalText GetLeaderboardNicknameByDistance(float result) const override;
    void SetNewPlayerDistance(const std::string& nickname, float tmpDistance) override;
    float PlayerResultToday(int i, const OptionalText& nickname) override;
    void UpdatePlayerResultToday(int i, const OptionalText& getNickname, float koef) override;

  private:
    OrderedMap<std::string, float>* Table(int i);
    void DailyReset();

    const IClock& clock_;
    const IPreferenceStore& prefs_;
};

}  // namespace bh
