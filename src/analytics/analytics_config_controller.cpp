/*
 * Runs a chain of steps at start: dependency check, short delay, fetch, activation, then a copy of
 * the remote values into preferences, game services and the ads controller. Each SDK answer is
 * posted to the main thread and tests a handle before it goes on, and MarkFetched closes the
 * chain, with a reason if it stopped early. Beside it, the level events turn the state of the game
 * into SDK events. They wait for isAnalyticsInitialized_, which is set as soon as the dependencies
 * are available, before the fetch, and they share one timer that must be stopped before it is
 * reported and reset only afterwards.
 */
#include "analytics/analytics_config_controller.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "ads/ads_controller.h"
#include "data/game_data_service.h"
#include "data/reward_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelProgressControl.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "world/WorldControl.h"

namespace bh {

namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

void AnalyticsConfigController::Construct(Container& container) {
    // The first four are required and used later without a null test. Those fetched with
    // TryResolve may be null, so code that uses them has to test first and choose a fallback, such
    // as House for a missing world or 0 for a missing progress control.
    sdk_ = &container.Resolve<IAnalyticsSdk>();
    gameData_ = &container.Resolve<IGameDataService>();
    rewards_ = &container.Resolve<IRewardService>();
    prefs_ = &container.Resolve<IPreferenceStore>();
    ads_ = container.TryResolve<IAdsController>();
    events_ = container.TryResolve<EventLog>();
    gameManager_ = container.TryResolve<GameManager>();
    world_ = container.TryResolve<WorldControl>();
    levelProgress_ = container.TryResolve<LevelProgressControl>();
    bottle_ = container.TryResolve<BottleControl>();
}

void AnalyticsConfigController::Awake() {
    instance_ = this;
}

void AnalyticsConfigController::OnDestroy() {
    // Clears the pointer only if it still refers to this object. When a newer controller has
    // already run Awake, destroying the older one leaves the newer one reachable.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

// A null reason means the values were applied, and the log entry then lists their keys; otherwise
// it carries the reason. The flag is set before the log is tested, so waiting code is released
// even without an EventLog.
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
    // Returning here skips the dependency check too, so isAnalyticsInitialized_ stays false and
    // the level events send nothing for as long as this controller lives.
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
    // The queue is looked up here, on the main thread, so the SDK's thread only has to post to it.
    // The handle is tested inside the posted function, at the moment the controller is about to be
    // used, because it may be destroyed between the post and the run.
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
    // This must come before the inGame_ test below, because OnGameClosed sends nothing until
    // analytics is initialised. The remote configuration task started above is still in its delay
    // at this point, so events can go out before any remote value is known.
    InitializeAnalytics();
    if (inGame_) {
        OnGameClosed(world_ ? world_->CurrentWorld() : WorldType::House);
    }
}

void AnalyticsConfigController::InitializeAnalytics() {
    sdk_->SetSessionTimeout(SessionTimeoutSeconds);
    isAnalyticsInitialized_ = true;
}

Task<> AnalyticsConfigController::InitializeRemoteConfig(AnalyticsConfigController* self) {
    // Realtime keeps the wait independent of the game's own clock. The defaults set afterwards are
    // empty, so this code gives the SDK no fallback values; a key that was not sent leaves the
    // game's own value in force.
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
    // A completed fetch call is not enough: the SDK's last fetch status must also be Success, or
    // the chain ends here and the stored values stay as they were.
    if (sdk_->GetLastFetchStatus() != LastFetchStatus::Success) {
        MarkFetched("fetch-not-successful");
        return;
    }
    Handle<AnalyticsConfigController> handle(this);
    MainThreadQueue* queue = &GetEngine().MainThread();
    // The flag that Activate hands over is not looked at, so the values are loaded whichever way
    // it is set. RemoteConfigFetched stays false until that load has finished.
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
    // The text is parsed as 64 bits first so that the range can be tested before narrowing. For
    // example, 3000000000 parses, but it is above 2147483647, so it is logged and the caller keeps
    // its old value.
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
    // An absent key returns quietly above, while text that is not a number is logged. Callers see
    // nullopt in both cases and change nothing.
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
    // Cleared first so that a repeated load reports only its own keys. MarkFetched comes last, so
    // code that waits for RemoteConfigFetched finds the values already in place.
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
    // Takes the setter as a member pointer, so a key is paired with its target in one line below.
    // The setter runs and the key is recorded only when a usable value came; a bad or absent one
    // leaves the reward as it is.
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
        // Keys count from 1 and the list from 0. With two entries, key 1 replaces entry 0, key 3
        // is appended at index 2, and key 4 then fits at index 3. If key 3 was not sent, key 4
        // finds only two entries, is logged and is not recorded as applied. The ascending order is
        // what lets one pass add several entries.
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
    // The service hands out references to its own lists, so the entries are changed in place and
    // no setter call follows.
    applyList(challenges.NormalChallengesUnlockLevels(), "normal_challenge_", "_unlock");
    applyList(challenges.HardChallengesUnlockIds(), "hard_challenge_", "_unlock_id");
}

void AnalyticsConfigController::SetLevelsForGameModes() {
    // Defaults are written only where nothing is stored, so an unlock level received in an earlier
    // run survives when its key is not sent this time. They are not added to applied_, which lists
    // remote keys only.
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
    // The remote key has a platform suffix, but the value is stored as int_ad_delay. The ads
    // controller, if present, is also told at once, while the app-open delay below goes to the
    // preferences only.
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
    // Name and group are taken as a pair: if either is missing or holds the multiple-values
    // marker, neither is stored, so the label never joins a new name to an old group. When the
    // group key is missing, the name key is not looked up or logged.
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
    // The old label has to be read before the new one overwrites it. If the old one was "speed:a"
    // and the new one is "speed:b", a remove event for the first is followed by an add event for
    // the second. A difference in letter case alone stores the new spelling but sends nothing, and
    // an empty or "undefined" old label gives only the add event.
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

// --- level and game events ------------------------------------------------------------------

void AnalyticsConfigController::ToggleLevelTimer(bool enabled) {
    // Turning on a running timer changes nothing, so a second start does not lose the time already
    // counted.
    if (enabled && !timerEnabled_) {
        timerStartedAt_ = GetTime().time;
    } else if (!enabled && timerEnabled_) {
        // LevelTimer is called while timerEnabled_ is still true, so the running span is included.
        // With 12 seconds stored, a start at 100 and the clock at 130, this stores 42. Clearing
        // the flag first would drop those 30 seconds.
        levelTimer_ = LevelTimer();
    }
    timerEnabled_ = enabled;
    inGame_ = enabled;
}

float AnalyticsConfigController::LevelTimer() const {
    return timerEnabled_ ? levelTimer_ + float(GetTime().time - timerStartedAt_) : levelTimer_;
}

std::string AnalyticsConfigController::AbGroup() const {
    return gameData_->ABTesting().CombinedAB().value_or("");
}

std::string AnalyticsConfigController::LevelName(WorldType world) const {
    // The padding follows the total progress, not the number shown: a quirk the reports keep.
    const std::string worldName(WorldTypeName(world));
    if (GameManager::CurrentGameMode() == GameMode::TowerJump) {
        const int index = GameManager::TowerJumpLevelIndex;
        return (index <= 9 ? "0" : "") + std::to_string(index) + "_" + worldName;
    }
    IPlayerProgressService& progress = gameData_->PlayerProgressService();
    const WorldType current = world_ ? world_->CurrentWorld() : world;
    // The number shown is the current world's progress, while the padding looks at the total. With
    // 2 levels done in this world and 8 in total the name starts with "03_"; with 9 in total it
    // starts with "3_".
    const int shown = progress.GetWorldProgress(current) + 1;
    return (progress.TotalProgress() + 1 <= 9 ? "0" : "") + std::to_string(shown) + "_" + worldName;
}

int64_t AnalyticsConfigController::LevelNumber() const {
    if (GameManager::CurrentGameMode() == GameMode::TowerJump) {
        return GameManager::TowerJumpLevelIndex;
    }
    return int64_t(gameData_->PlayerProgressService().TotalProgress()) + 1;
}

int64_t AnalyticsConfigController::ProgressPercent() const {
    // The cast cuts off the fraction, so a progress of 0.756 is reported as 75.
    return levelProgress_ ? int64_t(levelProgress_->CurrentProgressNormalized * 100.0f) : 0;
}

void AnalyticsConfigController::OnLevelStartedEvent(WorldType world) {
    if (!isAnalyticsInitialized_) {
        return;
    }
    ToggleLevelTimer(true);
    IPlayerProgressService& progress = gameData_->PlayerProgressService();
    // The stored count goes up before it is read, so the event includes the level now starting. A
    // start dropped by the test above does not raise it.
    progress.SetLevelCount(progress.LevelCount() + 1);
    const int64_t count = progress.LevelCount();
    const GameMode mode = GameManager::CurrentGameMode();
    const std::string modeName = Lower(std::string(NameOf(kGameModeNames, int32_t(mode))));
    const std::string levelType =
        Lower(std::string(WorldTypeName(world_ ? world_->CurrentWorld() : world)));
    // Endless play has no level name or number, so it sends a shorter level_start and an event of
    // its own, then returns before the parameters below are built.
    if (mode == GameMode::Endless) {
        sdk_->LogEvent("level_start",
                       {{"ab_group", AbGroup()}, {"level_count", count}, {"game_mode", modeName}});
        sdk_->LogEvent("end_mode_level_start", {{"ab_group", AbGroup()}, {"game_mode", modeName}});
        return;
    }
    std::vector<AnalyticsParam> params = {
        {"ab_group", AbGroup()}, {"level_name", LevelName(world)}, {"level_number", LevelNumber()},
        {"level_count", count},  {"level_type", levelType},        {"game_mode", modeName}};
    if (mode == GameMode::Normal) {
        const bool vip = gameManager_ && gameManager_->VipModeEnabled();
        params.push_back({"vip_camera_enabled", std::string(vip ? "true" : "false")});
    }
    sdk_->LogEvent("level_start", params);
    // Lets tower_mode_level_start through once until the next frame, when the task sets the flag
    // again. The general level_start above is not limited and goes out on each call.
    if (mode == GameMode::TowerJump && canSendTowerJumpStartEvent_) {
        canSendTowerJumpStartEvent_ = false;
        sdk_->LogEvent("tower_mode_level_start",
                       {{"ab_group", AbGroup()},
                        {"tower_number", int64_t(GameManager::TowerJumpLevelId)},
                        {"game_mode", modeName}});
        GetEngine().Async().Start(Owner(*this), AllowTowerJumpStartNextFrame(this));
    }
}

Task<> AnalyticsConfigController::AllowTowerJumpStartNextFrame(AnalyticsConfigController* self) {
    co_await NextFrame();
    self->canSendTowerJumpStartEvent_ = true;
}

// Reads the timer as it stands, cut to whole seconds, so callers stop it first and reset it only
// after this returns. Missing controls are reported as zero progress, zero revives or no VIP
// camera, and the event is still sent.
void AnalyticsConfigController::SendLevelFinish(WorldType world, const char* result, bool withVip) {
    const GameMode mode = GameManager::CurrentGameMode();
    const std::string modeName = Lower(std::string(NameOf(kGameModeNames, int32_t(mode))));
    std::vector<AnalyticsParam> params = {
        {"ab_group", AbGroup()},
        {"level_name", LevelName(world)},
        {"level_number", LevelNumber()},
        {"level_count", int64_t(gameData_->PlayerProgressService().LevelCount())},
        {"result", std::string(result)},
        {"time", int64_t(LevelTimer())},
        {"progress", ProgressPercent()},
        {"continue", int64_t(gameManager_ ? gameManager_->ReviveCount : 0)},
        {"level_type", Lower(std::string(WorldTypeName(world_ ? world_->CurrentWorld() : world)))},
        {"game_mode", modeName}};
    if (withVip) {
        const bool vip = gameManager_ && gameManager_->VipModeEnabled();
        params.push_back({"vip_camera_enabled", std::string(vip ? "true" : "false")});
    }
    sdk_->LogEvent("level_finish", params);
}

void AnalyticsConfigController::OnLevelCompletedEvent(WorldType world) {
    if (!isAnalyticsInitialized_) {
        return;
    }
    ToggleLevelTimer(false);
    const GameMode mode = GameManager::CurrentGameMode();
    if (mode == GameMode::Normal) {
        SendLevelFinish(world, "win", true);
    } else if (mode == GameMode::TowerJump) {
        SendLevelFinish(world, "win", false);
        sdk_->LogEvent("tower_mode_level_win",
                       {{"ab_group", AbGroup()},
                        {"tower_number", int64_t(GameManager::TowerJumpLevelId)},
                        {"game_mode", std::string("towerjump")}});
    }
    // Reset after the events because SendLevelFinish reports this time. An endless win reaches
    // this line too, though it sends no event.
    levelTimer_ = 0;
}

void AnalyticsConfigController::OnLevelFailEvent(WorldType world) {
    if (!isAnalyticsInitialized_) {
        return;
    }
    // The timer is not reset: the next tracked level goes on from this attempt's time.
    ToggleLevelTimer(false);
    const GameMode mode = GameManager::CurrentGameMode();
    if (mode == GameMode::Normal) {
        SendLevelFinish(world, "lose", true);
    } else if (mode == GameMode::TowerJump) {
        // A tower loss sends only this event, without a level_finish, unlike a tower win, which
        // sends both.
        sdk_->LogEvent(
            "tower_mode_level_lose",
            {{"ab_group", AbGroup()}, {"tower_number", int64_t(GameManager::TowerJumpLevelId)}});
    } else {
        // In this form of level_finish, progress is the distance travelled by the bottle, not the
        // percentage that SendLevelFinish reports.
        sdk_->LogEvent("level_finish",
                       {{"ab_group", AbGroup()},
                        {"level_count", int64_t(gameData_->PlayerProgressService().LevelCount())},
                        {"time", int64_t(LevelTimer())},
                        {"progress", double(bottle_ ? bottle_->TraveledDistance() : 0.0f)},
                        {"continue", int64_t(gameManager_ ? gameManager_->ReviveCount : 0)},
                        {"game_mode", std::string("endless")}});
        sdk_->LogEvent("end_mode_level_finish",
                       {{"ab_group", AbGroup()}, {"game_mode", std::string("endless")}});
    }
}

void AnalyticsConfigController::OnGameClosed(WorldType world) {
    // Cleared before the test so that the level counts as left even when nothing can be sent. This
    // method does not ask whether a level was running; OnDependencies tests inGame_ before it
    // calls.
    inGame_ = false;
    if (!isAnalyticsInitialized_) {
        return;
    }
    ToggleLevelTimer(false);
    SendLevelFinish(world, "game_closed", GameManager::CurrentGameMode() == GameMode::Normal);
}

void AnalyticsConfigController::LevelTry(bool finished) {
    // The level_number here is the world's own counter with nothing added, unlike LevelNumber,
    // which gives total progress plus one. The try number counts from 1, so a TryCount of 0 is
    // sent as 1, and exactly one of level_finished and level_skipped is 1.
    sdk_->LogEvent(
        "level_try",
        {{"ab_group", AbGroup()},
         {"level_number", int64_t(world_ ? world_->CurrentWorldProgressLevel() : 0)},
         {"try_number", int64_t(gameManager_ ? gameManager_->TryCount + 1 : 1)},
         {"skip_try_again", int64_t(gameManager_ ? gameManager_->TryAgainClickedCount : 0)},
         {"level_finished", int64_t(finished ? 1 : 0)},
         {"level_skipped", int64_t(finished ? 0 : 1)}});
}

void AnalyticsConfigController::SkinUnlockEvent(const BottleStateData& state,
                                                std::string_view skinRarity,
                                                std::string_view unlockType) {
    const std::string name(BottleTypeName(state.bottleType));
    std::vector<OptionalText>& reported = gameData_->BottleService().UnlockedBottles();
    // The service's list of names serves as the record of what has been handled, so a bottle
    // already in it sends no second event. The name is added before the test for initialised
    // analytics, and that order is what makes an early unlock remembered.
    if (std::find(reported.begin(), reported.end(), OptionalText(name)) != reported.end()) {
        return;
    }
    reported.push_back(name);
    // Sent only once analytics is initialised, like the level events; a skin unlocked before
    // that is remembered and never reported.
    if (!isAnalyticsInitialized_) {
        return;
    }
    sdk_->LogEvent("skin_unlock", {{"ab_group", AbGroup()},
                                   {"skin_type", std::string("bottle")},
                                   {"skin_name", name},
                                   {"skin_rarity", std::string(skinRarity)},
                                   {"unlock_type", std::string(unlockType)}});
}

}  // namespace bh
