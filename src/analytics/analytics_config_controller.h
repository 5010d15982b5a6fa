// Starts the analytics and remote-configuration SDK, copies the remote values into the game
// (challenge rewards and unlock lists, the level-skip threshold, the mode unlock levels, the
// interstitial delay) and keeps the player's A/B label.
//
// Rules: main thread; the SDK's continuations are posted to the main thread and dropped when the
// controller is gone. Nothing starts while AdsEnabled is off. RemoteConfigFetched is raised on
// every path on which configuration ends (values applied, fetch failed, cancelled or stale,
// dependencies unavailable, ads off) and never cleared. A remote value replaces a stored or
// default one only when the server sent its key; an integer outside the 32-bit range is ignored
// with a logged error.
// Level events: a tracked level runs from its start event (the level timer on, InGame set) to
// its win or loss event (timer off). Before analytics is initialised the level and skin events
// are dropped (the skin is still remembered); "level_try" is always sent. The level timer counts
// game time while it runs and is reset only by a win, so a lost attempt's time carries over
// into the next tracked level. Instance: the last one created.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_types.h"

#include "platform/analytics_sdk.h"
#include "platform/async.h"
#include "platform/scene.h"

namespace bh {

class BottleControl;
class EventLog;
class GameManager;
class LevelProgressControl;
class WorldControl;
struct BottleStateData;
class IAdsController;
class IGameDataService;
class IPreferenceStore;
class IRewardService;

class AnalyticsConfigController final : public Component {
  public:
    static constexpr double SessionTimeoutSeconds = 30 * 60;
    static constexpr double FetchDelaySeconds = 0.5;
    static constexpr double CacheExpirationSeconds = 30;

    static AnalyticsConfigController* Instance() { return instance_; }

    void Construct(Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // The level and game events.
    void OnLevelStartedEvent(WorldType world);
    void OnLevelCompletedEvent(WorldType world);
    void OnLevelFailEvent(WorldType world);
    void OnGameClosed(WorldType world);
    void LevelTry(bool finished);
    void SkinUnlockEvent(const BottleStateData& state, std::string_view skinRarity,
                         std::string_view unlockType);
    // Whole seconds of the level timer.
    float LevelTimer() const;

    bool RemoteConfigFetched() const { return remoteConfigFetched_; }
    bool DependenciesChecked() const { return dependenciesChecked_; }
    DependencyStatus GetDependencyStatus() const { return dependencyStatus_; }
    bool IsAnalyticsInitialized() const { return isAnalyticsInitialized_; }
    bool InGame() const { return inGame_; }
    void ToggleLevelTimer(bool enabled);

    // The steps, public for tests and the debug console.
    void FetchComplete(FetchOutcome outcome);
    void LoadRemoteConfigData();
    void UpdateABGroup();
    void UpdateABCombined();
    void TrackABChange(const std::string& action, const std::string& label);
    bool KeyValueIsAbsent(const std::string& key) const;
    static bool StringIsMultipleValues(const std::string& value, const std::string& key);

  private:
    void OnDependencies(DependencyStatus status);
    void InitializeAnalytics();
    static Task<> InitializeRemoteConfig(AnalyticsConfigController* self);
    void FetchDataAsync();
    void SetSkipLevels();
    void SetChallengesRemoteConfig();
    void SetLevelsForGameModes();
    void SetAdDelays();
    void MarkFetched(const char* reason);
    // The value of a key the server sent, as a 32-bit integer; nullopt when absent or unusable.
    std::optional<int> RemoteInt(const std::string& key) const;
    std::optional<float> RemoteFloat(const std::string& key) const;
    // The values the level events carry.
    std::string LevelName(WorldType world) const;
    int64_t LevelNumber() const;
    int64_t ProgressPercent() const;
    std::string AbGroup() const;
    void SendLevelFinish(WorldType world, const char* result, bool withVip);
    static Task<> AllowTowerJumpStartNextFrame(AnalyticsConfigController* self);

    IAnalyticsSdk* sdk_ = nullptr;
    IGameDataService* gameData_ = nullptr;
    IRewardService* rewards_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    IAdsController* ads_ = nullptr;
    EventLog* events_ = nullptr;

    GameManager* gameManager_ = nullptr;
    WorldControl* world_ = nullptr;
    LevelProgressControl* levelProgress_ = nullptr;
    BottleControl* bottle_ = nullptr;

    float levelTimer_ = 0;       // the time counted up to timerStartedAt_
    double timerStartedAt_ = 0;  // game time at which the running timer last started
    bool timerEnabled_ = false;
    bool dependenciesChecked_ = false;
    bool inGame_ = false;
    DependencyStatus dependencyStatus_ = DependencyStatus::UnavailableOther;
    bool isAnalyticsInitialized_ = false;
    bool remoteConfigFetched_ = false;
    bool canSendTowerJumpStartEvent_ = true;
    std::vector<std::string> applied_;
    static inline AnalyticsConfigController* instance_ = nullptr;
};

}  // namespace bh
