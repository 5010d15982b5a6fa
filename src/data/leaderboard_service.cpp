/*
 * Works on leaderboard tables inside the shared save record: one of opponents' distances and five
 * of daily growth. Reading a daily result may first clear all five and move the reset time on;
 * adding to one never does, so a caller needing a fresh day reads before it adds.
 */
#include "data/leaderboard_service.h"

#include "platform/clock.h"
#include "platform/prefs.h"

namespace bh {

LeaderboardService::LeaderboardService(GameDataDto& data, SaveAllCallback saveAll,
                                       const IClock& clock, const IPreferenceStore& prefs)
    : FacetBase(data, std::move(saveAll)), clock_(clock), prefs_(prefs) {}

void LeaderboardService::SetTargetWeeklyLeaderboardTime(DateTime value) {
    data_.TargetWeeklyLeaderboardTime = value;
    Save();
}

OptionalText LeaderboardService::GetLeaderboardNicknameByDistance(float result) const {
    // Checked first, so on a tie with an opponent the player's name wins. The comparison is exact,
    // so pass a stored distance, not a recomputed one.
    if (result == data_.EndlessModeRecord) {
        return prefs_.GetString(kNicknameKey, "");
    }
    for (const auto& [name, distance] : data_.EndlessOpponents) {
        if (distance == result) {
            return name;
        }
    }
    return std::nullopt;
}

void LeaderboardService::SetNewPlayerDistance(const std::string& nickname, float tmpDistance) {
    // Written as a negated test so that NaN is rejected along with zero and negative distances.
    if (!(tmpDistance > 0)) {
        return;
    }
    data_.EndlessOpponents[nickname] = tmpDistance;
    Save();
}

OrderedMap<std::string, float>* LeaderboardService::Table(int i) {
    switch (i) {
        case 1:
            return &data_.EndlessOpponentResults1;
        case 2:
            return &data_.EndlessOpponentResults2;
        case 3:
            return &data_.EndlessOpponentResults3;
        case 4:
            return &data_.EndlessOpponentResults4;
        case 5:
            return &data_.EndlessOpponentResults5;
        default:
            return nullptr;
    }
}

void LeaderboardService::DailyReset() {
    if (DateTime::LocalNow(clock_) < data_.LastDayLeaderboard) {
        return;
    }
    // For example, with a stored reset time of Tuesday 00:00, a call on Tuesday at 09:00 clears
    // the tables and stores Wednesday 00:00; later calls that Tuesday return early.
    data_.LastDayLeaderboard = DateTime::NextLocalMidnight(clock_);
    for (int i = 1; i <= 5; ++i) {
        // Table gives null outside 1 to 5, so this loop's bounds must match its cases.
        Table(i)->clear();
    }
    Save();
}

float LeaderboardService::PlayerResultToday(int i, const OptionalText& nickname) {
    if (!nickname) {
        return 0;
    }
    // Runs before the lookup so that an earlier day's value is not returned. It runs even for an
    // index without a table, which then gives 0.
    DailyReset();
    auto* table = Table(i);
    return table ? table->Get(*nickname, 0.0f) : 0.0f;
}

void LeaderboardService::UpdatePlayerResultToday(int i, const OptionalText& getNickname,
                                                 float koef) {
    auto* table = Table(i);
    if (!getNickname || !table) {
        return;
    }
    auto it = table->find(*getNickname);
    if (it == table->end()) {
        (*table)[*getNickname] = koef;
    } else {
        // Results add up within the table: 1.5 followed by 0.5 gives 2.0.
        it->second += koef;
    }
}

}  // namespace bh
