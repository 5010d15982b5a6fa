#include "analytics/analytics_config_controller.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "ads/ads_controller.h"
#include "data/game_data_service.h"
#include "data/reward_service.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace bh {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

void AnalyticsConfigController::Construct(Container& container) {
    sdk_ = &container.Resolve<IAnalyticsSdk>();
    gameData_ = &container.Resolve<IGameDataService>();
    rewards_ = &container.Resolve<IRewardService>();
    prefs_ = &container.Resolve<IPreferenceStore>();
    ads_ = container.TryResolve<IAdsController>();
    events_ = container.TryResolve<EventLog>();
}

void AnalyticsConfigController::MarkFetched(const char* reason) {
    remoteConfigFetched_ = true;
    if (events_) {
        EventLog::Fields f = {{"event", "done"}, {"applied", reason == nullptr}};
        if (reason) {
            f["reason"] = reason;
        } else {
            f["keys"] = applied_;
        }
        events_->Write("remote-config", f);
    }
}

void AnalyticsConfigController::Start() {
    if (!gameData_->AdsOptions().AdsEnabled()) {
        MarkFetched("ads-disabled");
        return;
    }
#ifdef BH_DEBUG_BUILD
    prefs_->SetString("analytics.debug_mode", "true");
    prefs_->SetString("analytics.verbose_logging", "true");
#endif
    // The check answers on the SDK's thread; the main thread takes it from there, if the
    // controller is still alive.
    Handle<AnalyticsConfigController> handle(this);
    MainThreadQueue* queue = &GetEngine().MainThread();
    sdk_->CheckAndFixDependencies([handle, queue](DependencyStatus status) {
        queue->Post([handle, status] {
            if (handle.IsAlive()) {
                handle.Get()->OnDependencies(status);
            }
        });
    });
}

void AnalyticsConfigController::OnDependencies(DependencyStatus status) {
    dependenciesChecked_ = true;
    dependencyStatus_ = status;
    if (status != DependencyStatus::Available) {
        Log::Error("Could not resolve all analytics dependencies");
        MarkFetched("dependencies-unavailable");
        return;
    }
    GetEngine().Async().Start(Owner(*this), InitializeRemoteConfig(this));
    InitializeAnalytics();
}

void AnalyticsConfigController::InitializeAnalytics() {
    sdk_->SetSessionTimeout(SessionTimeoutSeconds);
    isAnalyticsInitialized_ = true;
}

Task<> AnalyticsConfigController::InitializeRemoteConfig(AnalyticsConfigController* self) {
    co_await Delay(FetchDelaySeconds, TimeKind::Realtime);
    self->sdk_->SetDefaults({});
    self->FetchDataAsync();
    self->isAnalyticsInitialized_ = true;
}

void AnalyticsConfigController::FetchDataAsync() {
    Handle<AnalyticsConfigController> handle(this);
    MainThreadQueue* queue = &GetEngine().MainThread();
    sdk_->Fetch(CacheExpirationSeconds, [handle, queue](FetchOutcome outcome) {
        queue->Post([handle, outcome] {
            if (handle.IsAlive()) {
                handle.Get()->FetchComplete(outcome);
            }
        });
    });
}

void AnalyticsConfigController::FetchComplete(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Cancelled:
            Log::Info("Fetch canceled.");
            MarkFetched("fetch-cancelled");
            return;
        case FetchOutcome::Faulted:
            Log::Info("Fetch encountered an error.");
            MarkFetched("fetch-error");
            return;
        case FetchOutcome::Completed:
            Log::Info("Fetch completed successfully!");
            break;
    }
    if (sdk_->GetLastFetchStatus() != LastFetchStatus::Success) {
        MarkFetched("fetch-not-successful");
        return;
    }
    Handle<AnalyticsConfigController> handle(this);
    MainThreadQueue* queue = &GetEngine().MainThread();
    sdk_->Activate([handle, queue](bool) {
        queue->Post([handle] {
            if (handle.IsAlive()) {
                handle.Get()->LoadRemoteConfigData();
            }
        });
    });
}

std::optional<int> AnalyticsConfigController::RemoteInt(const std::string& key) const {
    RemoteValue v = sdk_->GetValue(key);
    if (!v.present) {
        return std::nullopt;
    }
    std::optional<int64_t> n = v.AsInt64();
    if (!n) {
        Log::Error(
            "remote configuration: '{}' = '{}' is not a whole number; the value in force "
            "is kept",
            key, v.text);
        return std::nullopt;
    }
    if (*n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max()) {
        Log::Error(
            "remote configuration: '{}' = {} is outside the 32-bit range; the value in "
            "force is kept",
            key, *n);
        return std::nullopt;
    }
    return int(*n);
}

std::optional<float> AnalyticsConfigController::RemoteFloat(const std::string& key) const {
    RemoteValue v = sdk_->GetValue(key);
    if (!v.present) {
        return std::nullopt;
    }
    std::optional<double> d = v.AsDouble();
    if (!d) {
        Log::Error(
            "remote configuration: '{}' = '{}' is not a number; the value in force is "
            "kept",
            key, v.text);
        return std::nullopt;
    }
    return float(*d);
}

void AnalyticsConfigController::LoadRemoteConfigData() {
    applied_.clear();
    UpdateABGroup();
    SetSkipLevels();
    SetChallengesRemoteConfig();
    SetLevelsForGameModes();
    SetAdDelays();
#ifdef BH_DEBUG_BUILD
    (void)sdk_->Keys();  // the key list, for a debugger
#endif
    MarkFetched(nullptr);
}

void AnalyticsConfigController::SetSkipLevels() {
    if (auto v = RemoteInt("skip_level_after_fail")) {
        prefs_->SetInt("skip_level_after_fail", *v);
        applied_.push_back("skip_level_after_fail");
    }
}

void AnalyticsConfigController::SetChallengesRemoteConfig() {
    auto applyInt = [&](const char* key, void (IRewardService::*set)(int)) {
        if (auto v = RemoteInt(key)) {
            (rewards_->*set)(*v);
            applied_.push_back(key);
        }
    };
    auto applyFloat = [&](const char* key, void (IRewardService::*set)(float)) {
        if (auto v = RemoteFloat(key)) {
            (rewards_->*set)(*v);
            applied_.push_back(key);
        }
    };
    applyInt("hard_challenge_reward", &IRewardService::SetHardChallengeReward);
    applyInt("normal_challenge_reward", &IRewardService::SetNormalChallengeReward);
    applyFloat("complete_without_record", &IRewardService::SetCompletedWithoutRecord);
    applyFloat("complete_with_record", &IRewardService::SetCompletedWithRecord);
    applyFloat("chapter_reward", &IRewardService::SetChapterReward);

    // Entry N of a list is replaced only by its own key; a list shorter than N grows by one
    // entry only when the key of the next free place was sent.
    auto applyList = [&](std::vector<int32_t>& list, const char* prefix, const char* suffix) {
        for (int n = 1; n <= 4; ++n) {
            std::string key = prefix + std::to_string(n) + suffix;
            std::optional<int> v = RemoteInt(key);
            if (!v) {
                continue;
            }
            size_t index = size_t(n - 1);
            if (index < list.size()) {
                list[index] = *v;
            } else if (index == list.size()) {
                list.push_back(*v);
            } else {
                Log::Error("remote configuration: '{}' has no place in a list of {} entries", key,
                           list.size());
                continue;
            }
            applied_.push_back(key);
        }
    };
    IChallengeService& challenges = gameData_->ChallengeService();
    applyList(challenges.NormalChallengesUnlockLevels(), "normal_challenge_", "_unlock");
    applyList(challenges.HardChallengesUnlockIds(), "hard_challenge_", "_unlock_id");
}

void AnalyticsConfigController::SetLevelsForGameModes() {
    if (!prefs_->HasKey("tower_jump_unlock")) {
        prefs_->SetInt("tower_jump_unlock", 15);
    }
    if (!prefs_->HasKey("endless_unlock")) {
        prefs_->SetInt("endless_unlock", 25);
    }
    for (const char* key : {"tower_jump_unlock", "endless_unlock"}) {
        if (auto v = RemoteInt(key)) {
            prefs_->SetInt(key, *v);
            applied_.push_back(key);
        }
    }
}

void AnalyticsConfigController::SetAdDelays() {
    if (auto v = RemoteInt("int_ad_delay_android")) {
        if (ads_) {
            ads_->SetAdDelay(*v);
        }
        prefs_->SetInt("int_ad_delay", *v);
        applied_.push_back("int_ad_delay_android");
    }
    if (auto v = RemoteInt("app_open_ad_delay")) {
        prefs_->SetInt("app_open_ad_delay", *v);
        applied_.push_back("app_open_ad_delay");
    }
}

bool AnalyticsConfigController::KeyValueIsAbsent(const std::string& key) const {
    std::vector<std::string> keys = sdk_->Keys();
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        Log::Warning("Remote configuration has no key '{}'", key);
        return true;
    }
    return false;
}

bool AnalyticsConfigController::StringIsMultipleValues(const std::string& value,
                                                       const std::string& key) {
    if (value == "multiple values") {
        Log::Warning("{} is {}", key, value);
        return true;
    }
    return false;
}

void AnalyticsConfigController::UpdateABGroup() {
    if (KeyValueIsAbsent("ABTestGroup") || KeyValueIsAbsent("ABTestName")) {
        return;
    }
    std::string group = sdk_->GetValue("ABTestGroup").text;
    std::string name = sdk_->GetValue("ABTestName").text;
    if (StringIsMultipleValues(group, "ABTestGroup") ||
        StringIsMultipleValues(name, "ABTestName")) {
        return;
    }
    IABTesting& ab = gameData_->ABTesting();
    ab.SetCurrentABGroup(group);
    ab.SetCurrentABTestName(name);
    applied_.push_back("ABTestName");
    applied_.push_back("ABTestGroup");
    UpdateABCombined();
}

void AnalyticsConfigController::UpdateABCombined() {
    IABTesting& ab = gameData_->ABTesting();
    std::string label =
        ab.CurrentABTestName().value_or("") + ":" + ab.CurrentABGroup().value_or("");
    OptionalText old = ab.CombinedAB();
    ab.SetCombinedAB(label);
    if (old && !old->empty()) {
        if (Lower(*old) == Lower(label)) {
            return;
        }
        if (Lower(*old) != "undefined") {
            TrackABChange("remove", *old);
        }
    }
    TrackABChange("add", label);
    sdk_->SetUserProperty("ab_group", ab.CombinedAB().value_or(""));
}

void AnalyticsConfigController::TrackABChange(const std::string& action, const std::string& label) {
    sdk_->LogEvent("ab_group", {{"action", action}, {"ab_group_name", label}});
    Log::Warning("ab_group {} {}", action, label);
}

}  // namespace bh
