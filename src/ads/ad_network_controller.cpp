/*
 * Brings the ad SDK up after consent, keeps ads preloaded across connection losses, and runs a
 * rewarded ad from request to payout. Start launches the poll and the chain StartChain,
 * OnFlowFinished, InitializeSdk, InitAdSdk, whose callback preloads. ShowRewarded takes a
 * preloaded ad and numbers the show; the SDK's reports then return through PostToMain to
 * RewardStep, SendAdWatchEvent and RestoreSound. Callbacks hold either the shared state or a
 * handle that is tested on use, so they may arrive after the controller is destroyed.
 */
#include "ads/ad_network_controller.h"

#include "ads/BannerBackground.h"
#include "analytics/attribution_service.h"
#include "consent/application_identity.h"
#include "consent/user_consent_manager.h"
#include "data/game_data_service.h"
#include "gameplay/MuteController.h"
#include "platform/analytics_sdk.h"
#include "platform/attribution_sdk.h"
#include "platform/audio.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/prefs.h"
#include "ui/LoadingScreen.h"

namespace bh {

AdNetworkController::AdNetworkController(AdsConfig config)
    : state_(std::make_shared<AdsSdkState>()) {
    state_->config = std::move(config);
}

// Resolve is used for services the controller cannot work without. Those from TryResolve may be
// null, so every use of them is guarded. The SDK pointer goes into the shared state, which Awake
// already reads.
void AdNetworkController::Construct(Container& container) {
    state_->sdk = &container.Resolve<IAdNetworkSdk>();
    gameData_ = &container.Resolve<IGameDataService>();
    prefs_ = &container.Resolve<IPreferenceStore>();
    consent_ = container.TryResolve<UserConsentManager>();
    identity_ = container.TryResolve<ApplicationIdentity>();
    attributionSdk_ = container.TryResolve<IAttributionSdk>();
    attribution_ = container.TryResolve<AttributionService>();
    loading_ = container.TryResolve<ILoadingScreen>();
    network_ = &container.Resolve<INetworkReachability>();
    web_ = &container.Resolve<IWebRequestClient>();
    analytics_ = container.TryResolve<IAnalyticsSdk>();
    audio_ = container.TryResolve<AudioManager>();
}

void AdNetworkController::Awake() {
    // Cached so that the SDK's callbacks can carry the queue pointer and need not read the
    // controller from another thread.
    mainThread_ = &GetEngine().MainThread();
    // Ad events stay on the SDK's thread, which is why the handlers post their main-thread work
    // themselves.
    state_->sdk->SetRaiseAdEventsOnMainThread(false);
}

void AdNetworkController::Start() {
    StartRoutine(*this, ConnectivityPoll(this));
    StartChain();
    // A stored delay replaces the default; without the key adDelay_ keeps its value.
    if (prefs_->HasKey("int_ad_delay_android")) {
        adDelay_ = prefs_->GetInt("int_ad_delay_android", adDelay_);
    }
}

bool AdNetworkController::ConsentGateOpen() const {
    // With ads off the consent flow never runs and would record no consent, so the gate opens on
    // the flag instead.
    return adsDisabledAtStart_ || gameData_->Consent().AnalyticsConsent();
}

bool AdNetworkController::IsRewardedLoaded() const {
    // The flag is tested first so the SDK is not asked for ads before its initialisation has
    // finished.
    return state_->sdkInitialized && state_->sdk->IsAdAvailable(state_->config.rewardId);
}

void AdNetworkController::StartChain() {
    if (!gameData_->AdsOptions().AdsEnabled()) {
        adsDisabledAtStart_ = true;
        return;
    }
    if (loading_) {
        loading_->StartLoading(true);
    }
    if (!consent_) {
        Log::Error("The consent library is not available; the ads start goes on without it");
        OnFlowFinished();
        return;
    }
    // The flow can finish after this component is gone, so its callback goes through a handle
    // instead of a raw this.
    Handle<AdNetworkController> self(this);
    consent_->StartFlow([self] {
        if (self.IsAlive()) {
            self.Get()->OnFlowFinished();
        }
    });
}

void AdNetworkController::OnFlowFinished() {
    StartRoutine(*this, InitializeSdk(this));
}

Task<> AdNetworkController::InitializeSdk(AdNetworkController* self) {
    IConsent& consent = self->gameData_->Consent();
    // Reached once the flow reports back or when there is no consent library. Recording the
    // analytics consent also opens ConsentGateOpen, and with it taps, if it was not recorded
    // before.
    consent.SetAdvertisingConsent(true);
    consent.SetAnalyticsConsent(true);
    // Awaited so that the customer user id is set before the attribution service initialises
    // below. A failed request is only logged, and the chain goes on.
    co_await RequestApplicationId(self);
    self->InitAdSdk();
    if (self->prefs_->GetInt("cmpwas", 0) != 1) {
        StartRoutine(*self, MarkCmpWas(self));
    }
    if (self->attribution_) {
        // The routine belongs to the attribution service, not to this controller, and is not
        // awaited.
        StartRoutine(*self->attribution_, self->attribution_->Initialize());
    }
    // Says that the steps were started; the SDK's own initialisation callback is not waited for.
    self->startupDone_ = true;
}

Task<> AdNetworkController::RequestApplicationId(AdNetworkController* self) {
    Log::Info("Request Application Id...");
    if (!self->identity_) {
        Log::Error("Something went wrong : no identity library");
        co_return;
    }
    IdentityResult result = co_await self->identity_->RequestAsync();
    if (result.IsSuccess()) {
        Log::Info("Application Id : {}", result.Result());
        if (self->attributionSdk_) {
            self->attributionSdk_->SetCustomerUserId(result.Result());
            Log::Info("Attribution customer user id set to {}", result.Result());
        }
    } else {
        Log::Error("Something went wrong : {}", result.Message());
    }
}

Task<> AdNetworkController::MarkCmpWas(AdNetworkController* self) {
    co_await NextFrame();
    self->prefs_->SetInt("cmpwas", 1);
    self->prefs_->Flush();
}

void AdNetworkController::InitAdSdk() {
    // The callback captures the shared state, not this, so the state stays alive even if the
    // controller is destroyed before the SDK answers.
    std::shared_ptr<AdsSdkState> state = state_;
    state_->sdk->Initialize([state](const std::map<std::string, AdapterStatus>& adapters) {
        // The SDK's thread.
        for (const auto& [name, status] : adapters) {
            // An adapter that is not ready is only logged; it does not hold back the preloading.
            if (status.state == AdapterState::NotReady) {
                Log::Warning("Adapter: {} not ready.", name);
            } else {
                Log::Info("Adapter: {} is initialized.", name);
            }
        }
        // Set before preloading. From here on IsRewardedLoaded queries the SDK and a reconnect may
        // preload too.
        state->sdkInitialized = true;
        SdkInitializationCompletedEvent(*state);
    });
}

// Called on the SDK's thread after initialisation and on the main thread after a reconnect, so it
// takes the shared state and uses nothing of the controller.
void AdNetworkController::SdkInitializationCompletedEvent(AdsSdkState& state) {
    Log::Info("SdkInitializationCompletedEvent");
    PreloadAds(state);
}

void AdNetworkController::PreloadAds(AdsSdkState& state) {
    // Atomic, because runs can be counted from either thread.
    ++state.preloadRuns;
    // Builds a separate set of logging callbacks for each StartPreload call. They capture nothing,
    // so they have no lifetime to respect.
    auto callbacks = [] {
        PreloadCallbacks c;
        c.onPreloaded = [](const std::string& id) {
            Log::Info("Preload ad configuration {} was preloaded.", id);
        };
        c.onFailed = [](const std::string& id, const std::string& error) {
            Log::Info("Preload ad configuration {} failed to preload with error : {}.", id, error);
        };
        c.onExhausted = [](const std::string& id) {
            Log::Info("Preload ad configuration {} was exhausted", id);
        };
        return c;
    };
    PreloadConfiguration inter{state.config.interId, AdRequest{}, IntersititalPreloadBufferSize};
    PreloadConfiguration reward{state.config.rewardId, AdRequest{}, RewardedPreloadBufferSize};
    state.sdk->StartPreload(state.config.interId, inter, callbacks());
    state.sdk->StartPreload(state.config.rewardId, reward, callbacks());
}

Task<> AdNetworkController::ConnectivityPoll(AdNetworkController* self) {
    for (;;) {
        // Numbered when the check starts, not when it answers, so that late answers can be
        // recognised.
        uint64_t sequence = ++self->checkSequence_;
        if (!self->network_->IsReachable()) {
            self->OnConnectivityReport(sequence, false);
        } else {
            Handle<AdNetworkController> handle(self);
            self->web_->Get(self->state_->config.connectivityEndpoint,
                            [handle, sequence](const std::optional<std::string>& error) {
                                if (handle.IsAlive()) {
                                    // No error means the endpoint answered, which counts as
                                    // connected.
                                    handle.Get()->OnConnectivityReport(sequence, !error);
                                }
                            });
        }
        // The wait does not depend on the answer, so a slow request can still be open when the
        // next check starts.
        co_await Delay(InternetRefreshSeconds, TimeKind::Realtime);
    }
}

// Applies a report only if it is newer than the last one applied. If check 4 is still open when
// poll 5 finds the network unreachable, 5 is applied at once and the later answer of 4 is dropped,
// since 4 <= 5.
void AdNetworkController::OnConnectivityReport(uint64_t sequence, bool connected) {
    if (sequence <= appliedSequence_) {
        return;  // an older check answered after a newer report
    }
    appliedSequence_ = sequence;
    // Only the change from offline to online preloads again. intenetOK_ starts as true, so the
    // first successful check does not repeat the preloading done after initialisation. A reconnect
    // before the SDK is ready is skipped here, because the initialisation callback preloads
    // anyway.
    if (!intenetOK_ && connected && state_->sdkInitialized) {
        SdkInitializationCompletedEvent(*state_);
    }
    intenetOK_ = connected;
}

void AdNetworkController::ExecuteOnTheMainThread(std::function<void()> action) {
    // Calling an empty std::function would throw later, on the main thread.
    if (!action) {
        return;
    }
    Handle<AdNetworkController> handle(this);
    GetEngine().MainThread().Post([handle, action] {
        if (handle.IsAlive()) {
            action();
        }
    });
}

void AdNetworkController::RemoveBanner() {
    if (!bannerEnabled_) {
        return;
    }
    BannerBackground::ToggleInstance(false);
    bannerEnabled_ = false;
}

// --- rewarded ads -----------------------------------------------------------------------------

bool AdNetworkController::ShowRewarded(std::function<void()> onSuccessful,
                                       const std::string& placement,
                                       const std::string& adRewardPlacement) {
    // Stored because the click, watch and ad_rewarded events are sent later, from steps that no
    // longer have the arguments.
    placement_ = placement;
    adRewardPlacement_ = adRewardPlacement;
    // The ad is taken before anything is promised: when the buffer emptied between the screen's
    // test and this show, the request counts as not available and nothing is muted or logged
    // as started.
    if (!IsRewardedLoaded()) {
        SendAdAvailableEvent("rewarded", placement, false);
        return false;
    }
    std::shared_ptr<IRewardedAd> ad = state_->sdk->PollRewardedAd(state_->config.rewardId);
    if (!ad) {
        Log::Warning("{}'s preloaded app open ad is unavailable.", state_->config.rewardId);
        SendAdAvailableEvent("rewarded", placement, false);
        return false;
    }
    // A click silences later watch events of its show, so each new show starts unclicked.
    adClicked_ = false;
    onRewardedSuccessful_ = std::move(onSuccessful);
    // Ties the stored callback to this show. RewardStep compares both numbers, and 0 means that no
    // callback is waiting, since the first show gets 1.
    rewardShowId_ = ++showId_;
    state_->isRewardedPlaying = true;
    shownAd_ = ad;
    if (onRewardedLoaded_) {
        onRewardedLoaded_();
    }
    rewardedLoaded_.Invoke();
    if (audio_) {
        // Muted before Show; RestoreSound undoes it when the ad is rewarded, closes or fails to
        // open.
        audio_->MuteAll(true);
    }
    SendAdAvailableEvent("rewarded", placement, true);
    if (analytics_) {
        analytics_->LogEvent("video_ads_started",
                             {{"ab_group", gameData_->ABTesting().CombinedAB().value_or("")},
                              {"ad_type", std::string("rewarded")},
                              {"placement", placement},
                              {"result", std::string("start")},
                              {"connection", int64_t(network_->IsReachable() ? 1 : 0)}});
    }
    // Copied by value: showId_ may have moved on to a newer show by the time the reward is
    // reported.
    const uint64_t showId = showId_;
    Handle<AdNetworkController> self(this);
    MainThreadQueue* queue = mainThread_;
    ad->Show(RewardedHandlers(ad), [queue, self, showId](const AdReward&) {
        // The SDK's thread: the reward step runs on the main thread.
        PostToMain(*queue, self, [showId](AdNetworkController& c) { c.RewardStep(showId); });
    });
    // True means that the ad was handed to the SDK. A failure to open is reported later through
    // onFailedToOpen.
    return true;
}

FullScreenAdHandlers AdNetworkController::RewardedHandlers(const std::shared_ptr<IRewardedAd>& ad) {
    // Every handler runs on the SDK's thread; it holds the shared state, never the controller.
    std::shared_ptr<AdsSdkState> state = state_;
    // Weak, because a handler stored in the ad that held the ad strongly would keep it alive for
    // good.
    std::weak_ptr<IRewardedAd> weakAd = ad;
    Handle<AdNetworkController> self(this);
    MainThreadQueue* queue = mainThread_;
    FullScreenAdHandlers h;
    h.onPaid = [state, weakAd](const AdValue& value) {
        Log::Info("Rewarded ad paid {} {}.", value.valueMicros, value.currencyCode);
        if (state->onAdPaid->HasHandlers()) {
            state->onAdPaid->Invoke(value, "reward", RewardAdElement(weakAd.lock()));
        }
    };
    h.onImpression = [] { Log::Info("Rewarded ad recorded an impression."); };
    h.onClicked = [queue, self] {
        Log::Info("Rewarded ad was clicked.");
        // Posted because adClicked_ and placement_ are plain fields that belong to the main
        // thread.
        PostToMain(*queue, self, [](AdNetworkController& c) {
            c.SendAdWatchEvent(c.placement_, "rewarded", "clicked");
        });
    };
    h.onOpened = [] { Log::Info("Rewarded ad full screen content opened."); };
    // Closing leaves the reward callback alone, so a reward reported after the close is still
    // paid. A callback that is never claimed stays stored until the next show replaces it.
    h.onClosed = [state, queue, self] {
        Log::Info("Rewarded ad full screen content closed.");
        // The flag changes at once on this thread, while the sound follows when the main thread
        // runs its queue.
        state->isRewardedPlaying = false;
        PostToMain(*queue, self, [](AdNetworkController& c) { c.RestoreSound(); });
    };
    h.onFailedToOpen = [state, queue, self](const std::string& error) {
        Log::Warning("Rewarded ad failed to open full screen content with error : {}", error);
        state->isRewardedPlaying = false;
        PostToMain(*queue, self, [](AdNetworkController& c) { c.RestoreSound(); });
    };
    return h;
}

// The handle is resolved inside the queued task, on the main thread, not when posting, so a
// controller destroyed in between is noticed.
void AdNetworkController::PostToMain(MainThreadQueue& queue, Handle<AdNetworkController> self,
                                     std::function<void(AdNetworkController&)> fn) {
    queue.Post([self, fn = std::move(fn)] {
        if (AdNetworkController* c = self.Get()) {
            fn(*c);
        }
    });
}

// Pays the reward of the show on screen at most once. After shows 1 and 2, a late report of 1
// returns at the first test. The first report of 2 takes the callback and sets rewardShowId_ to 0;
// a second one finds no callback and only restores the sound.
void AdNetworkController::RewardStep(uint64_t showId) {
    // Taken and cleared first: a second report of the same reward, or a late report of an
    // older ad, finds nothing to pay.
    if (showId != showId_) {
        return;  // an older ad; the one on screen now keeps its own reward and sound
    }
    std::function<void()> callback;
    if (showId == rewardShowId_) {
        callback = std::move(onRewardedSuccessful_);
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
        onRewardedSuccessful_ = nullptr;
        rewardShowId_ = 0;
    }
    // A show started with an empty callback counts for no daily task and sends neither the watched
    // nor the ad_rewarded event.
    if (callback) {
        // Counted before the callback runs, so the task advances even if the callback throws.
        gameData_->TaskProgressService().UpdateDailyTaskProgression("watchRewarded");
        try {
            callback();
        } catch (const std::exception& e) {
            // After a throw the watched and ad_rewarded events are skipped, but the sound is still
            // restored.
            Log::Error("the reward of a rewarded ad failed: {}", e.what());
            PostToMain(*mainThread_, Handle<AdNetworkController>(this),
                       [](AdNetworkController& c) { c.RestoreSound(); });
            return;
        }
        PostToMain(*mainThread_, Handle<AdNetworkController>(this), [](AdNetworkController& c) {
            c.SendAdWatchEvent(c.placement_, "rewarded", "watched");
        });
        if (analytics_) {
            analytics_->LogEvent("ad_rewarded",
                                 {{"ab_group", gameData_->ABTesting().CombinedAB().value_or("")},
                                  {"placement", adRewardPlacement_}});
        }
    }
    PostToMain(*mainThread_, Handle<AdNetworkController>(this),
               [](AdNetworkController& c) { c.RestoreSound(); });
}

// Returns to the player's sound setting rather than simply unmuting, so a game that was silent
// before the ad stays silent. Repeated calls are harmless, which matters because reward, close and
// regained focus can each trigger one.
void AdNetworkController::RestoreSound() {
    const bool on = gameData_->GameSettingsService().SoundIsOn();
    if (MuteController* mute = MuteController::Instance()) {
        mute->UpdateMute(on);
    } else if (audio_) {
        // MuteAll takes the opposite sense: true silences.
        audio_->MuteAll(!on);
    }
}

void AdNetworkController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        RestoreSound();
    }
}

// Rate limiter for one ad type, working on the flag and time passed in. After a send at 100 s,
// calls at 130 s and at exactly 160 s are refused, and one at 160.1 s passes and restarts the
// wait. Refused calls do not extend it.
bool AdNetworkController::CanSendNotAvailable(bool& canSend, double& blockedAt) {
    const double now = GetTime().time;
    if (!canSend && now - blockedAt > NotAvailableResendSeconds) {
        canSend = true;
    }
    if (!canSend) {
        return false;
    }
    canSend = false;
    blockedAt = now;
    return true;
}

void AdNetworkController::SendAdAvailableEvent(const std::string& adType,
                                               const std::string& placement, bool success) {
    // A success is never held back, and it reopens the limiter so that the next shortage is
    // reported at once.
    if (success) {
        if (adType == "rewarded") {
            canSendRewarded_ = true;
        } else {
            canSendInter_ = true;
        }
    } else if (adType == "rewarded") {
        if (!CanSendNotAvailable(canSendRewarded_, rewardedBlockedAt_)) {
            return;
        }
    } else if (adType == "interstitial") {
        if (!CanSendNotAvailable(canSendInter_, interBlockedAt_)) {
            return;
        }
    } else {
        // An unavailable ad of any other type is not reported.
        return;
    }
    // The limiter is already updated here, whether or not analytics exists.
    if (analytics_) {
        analytics_->LogEvent("video_ads_available",
                             {{"ab_group", gameData_->ABTesting().CombinedAB().value_or("")},
                              {"ad_type", adType},
                              {"placement", placement},
                              {"result", std::string(success ? "success" : "not_available")},
                              {"connection", int64_t(network_->IsReachable() ? 1 : 0)}});
    }
}

void AdNetworkController::SendAdWatchEvent(const std::string& placement, const std::string& adType,
                                           const std::string& result) {
    // After a click the rest of the show sends no watch event: a click followed by the reward logs
    // only "clicked", while the reward followed by a click logs both.
    if (adClicked_) {
        return;
    }
    if (result == "clicked") {
        adClicked_ = true;
    }
    if (analytics_) {
        analytics_->LogEvent("video_ads_watch",
                             {{"ab_group", gameData_->ABTesting().CombinedAB().value_or("")},
                              {"ad_type", adType},
                              {"placement", placement},
                              {"result", result},
                              {"connection", int64_t(network_->IsReachable() ? 1 : 0)}});
    }
}

// Records the request and passes the placement to the continuation from a timer with no delay, so
// the continuation does not run inside the caller's own call.
void AdNetworkController::ShowInterstitialIfAvailable(const std::string& placement) {
    placement_ = placement;
    if (auto* events = GetScene().GetContainer() ? GetScene().GetContainer()->TryResolve<EventLog>()
                                                 : nullptr) {
        events->Write("ads", {{"event", "interstitial-request"}, {"placement", placement}});
    }
    Handle<AdNetworkController> handle(this);
    // The timer needs its own copy, as the caller's string may be gone when it fires.
    std::string p = placement;
    GetEngine().Async().Timer(Owner(*this), 0, [handle, p] {
        // The continuation is looked up when the timer fires, so one set or replaced after the
        // request is the one used.
        if (handle.IsAlive() && handle.Get()->interstitialContinuation_) {
            handle.Get()->interstitialContinuation_(p);
        }
    });
}

}  // namespace bh
