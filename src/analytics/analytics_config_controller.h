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
#pragma once

#include <optional>
#include <string>

#include "platform/analytics_sdk.h"
#include "platform/async.h"
#include "platform/scene.h"

namespace bh {

class EventLog;
class IAdsController;
class IGameDataService;
class IPreferenceStore;
class IRewardService;

class AnalyticsConfigController final : public Component {
  public:
    static constexpr double SessionTimeoutSeconds = 30 * 60;
    static constexpr double FetchDelaySeconds = 0.5;
    static constexpr double CacheExpirationSeconds = 30;

    void Construct(Container& container) override;
    void Start() override;

    bool RemoteConfigFetched() const { return remoteConfigFetched_; }
    bool DependenciesChecked() const { return dependenciesChecked_; }
    DependencyStatus GetDependencyStatus() const { return dependencyStatus_; }
    bool IsAnalyticsInitialized() const { return isAnalyticsInitialized_; }
    bool InGame() const { return inGame_; }
    void ToggleLevelTimer(bool enabled) {
        timerEnabled_ = enabled;
        inGame_ = enabled;
    }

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

    IAnalyticsSdk* sdk_ = nullptr;
    IGameDataService* gameData_ = nullptr;
    IRewardService* rewards_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    IAdsController* ads_ = nullptr;
    EventLog* events_ = nullptr;

    float levelTimer_ = 0;
    bool timerEnabled_ = false;
    bool dependenciesChecked_ = false;
    bool inGame_ = false;
    DependencyStatus dependencyStatus_ = DependencyStatus::UnavailableOther;
    bool isAnalyticsInitialized_ = false;
    bool remoteConfigFetched_ = false;
    bool canSendTowerJumpStartEvent_ = true;
    std::vector<std::string> applied_;
};

}  // namespace bh
