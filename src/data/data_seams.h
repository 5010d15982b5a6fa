// The calls the data services make into subsystems that sit above them: analytics events, the
// scheduling of the unfinished-challenge notification and the world builder's progress-patch
// flag. Each seam is a small interface with a default that does nothing, so the data services
// run on their own (tests, tools) and the game wires the real ones at start-up.
//
// Rules: the data services call these synchronously on the main thread, inside the operation
// that causes them; an implementation must not call back into the facet that is calling it.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/bottle_types.h"
#include "data/date_time.h"

namespace bh {

struct BottleStateData;

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int, float> value;
};

class IDataAnalytics {
  public:
    virtual ~IDataAnalytics() = default;
    // An event sent directly to the analytics service, parameters in the given order.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) = 0;
    // A skin was unlocked; the analytics side sends "skin_unlock" once per skin.
    virtual void SkinUnlockEvent(const BottleStateData& state, std::string_view skinRarity,
                                 std::string_view unlockType) = 0;
    // The game-event side of a skin unlock (sends nothing today).
    virtual void LogBottleUnlock(EBottleType type) = 0;
};

class IChallengeNotificationScheduler {
  public:
    virtual ~IChallengeNotificationScheduler() = default;
    // Schedules the "unfinished_challenge" notification at the given local time.
    virtual void PrepareUnfinishedChallengeNotification(const DateTime& fireTime) = 0;
    virtual void CancelUnfinishedChallengeNotification() = 0;
};

// The leaderboard's reminders as the screens schedule them (the notification manager serves
// them once the outside services are up).
class ILeaderboardNotifications {
  public:
    virtual ~ILeaderboardNotifications() = default;
    // "leaderboard_12h": the next 08:00.
    virtual void PrepareLeaderboard12hNotification(const std::string& kind) = 0;
    // "leaderboard_reset": the weekly reset at the given local time.
    virtual void PrepareLeaderboardResetNotification(const DateTime& time,
                                                     const std::string& kind) = 0;
};

class IWorldBuilderFlags {
  public:
    virtual ~IWorldBuilderFlags() = default;
    // Raises the world builder's one-shot flag that equalises per-world progress.
    virtual void ForceEqualizeProgress() = 0;
};

class NullDataAnalytics final : public IDataAnalytics {
  public:
    void LogEvent(std::string_view, const std::vector<AnalyticsParameter>&) override {}
    void SkinUnlockEvent(const BottleStateData&, std::string_view, std::string_view) override {}
    void LogBottleUnlock(EBottleType) override {}
    static NullDataAnalytics& Get() {
        static NullDataAnalytics instance;
        return instance;
    }
};

class NullChallengeNotificationScheduler final : public IChallengeNotificationScheduler {
  public:
    void PrepareUnfinishedChallengeNotification(const DateTime&) override {}
    void CancelUnfinishedChallengeNotification() override {}
    static NullChallengeNotificationScheduler& Get() {
        static NullChallengeNotificationScheduler instance;
        return instance;
    }
};

class NullWorldBuilderFlags final : public IWorldBuilderFlags {
  public:
    void ForceEqualizeProgress() override {}
    static NullWorldBuilderFlags& Get() {
        static NullWorldBuilderFlags instance;
        return instance;
    }
};

}  // namespace bh
