#include "ads/ad_network_controller.h"

#include "analytics/attribution_service.h"
#include "consent/application_identity.h"
#include "consent/user_consent_manager.h"
#include "data/game_data_service.h"
#include "platform/attribution_sdk.h"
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
}

void AdNetworkController::Awake() {
    state_->sdk->SetRaiseAdEventsOnMainThread(false);
}

void AdNetworkController::Start() {
    StartRoutine(*this, ConnectivityPoll(this));
    StartChain();
    if (prefs_->HasKey("int_ad_delay_android")) {
        adDelay_ = prefs_->GetInt("int_ad_delay_android", adDelay_);
    }
}

bool AdNetworkController::ConsentGateOpen() const {
    return adsDisabledAtStart_ || gameData_->Consent().AnalyticsConsent();
}

bool AdNetworkController::IsRewardedLoaded() const {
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
    consent.SetAdvertisingConsent(true);
    consent.SetAnalyticsConsent(true);
    co_await RequestApplicationId(self);
    self->InitAdSdk();
    if (self->prefs_->GetInt("cmpwas", 0) != 1) {
        StartRoutine(*self, MarkCmpWas(self));
    }
    if (self->attribution_) {
        StartRoutine(*self->attribution_, self->attribution_->Initialize());
    }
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
    std::shared_ptr<AdsSdkState> state = state_;
    state_->sdk->Initialize([state](const std::map<std::string, AdapterStatus>& adapters) {
        // The SDK's thread.
        for (const auto& [name, status] : adapters) {
            if (status.state == AdapterState::NotReady) {
                Log::Warning("Adapter: {} not ready.", name);
            } else {
                Log::Info("Adapter: {} is initialized.", name);
            }
        }
        state->sdkInitialized = true;
        SdkInitializationCompletedEvent(*state);
    });
}

void AdNetworkController::SdkInitializationCompletedEvent(AdsSdkState& state) {
    Log::Info("SdkInitializationCompletedEvent");
    PreloadAds(state);
}

void AdNetworkController::PreloadAds(AdsSdkState& state) {
    ++state.preloadRuns;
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
        uint64_t sequence = ++self->checkSequence_;
        if (!self->network_->IsReachable()) {
            self->OnConnectivityReport(sequence, false);
        } else {
            Handle<AdNetworkController> handle(self);
            self->web_->Get(self->state_->config.connectivityEndpoint,
                            [handle, sequence](const std::optional<std::string>& error) {
                                if (handle.IsAlive()) {
                                    handle.Get()->OnConnectivityReport(sequence, !error);
                                }
                            });
        }
        co_await Delay(InternetRefreshSeconds, TimeKind::Realtime);
    }
}

void AdNetworkController::OnConnectivityReport(uint64_t sequence, bool connected) {
    if (sequence <= appliedSequence_) {
        return;  // an older check answered after a newer report
    }
    appliedSequence_ = sequence;
    if (!intenetOK_ && connected && state_->sdkInitialized) {
        SdkInitializationCompletedEvent(*state_);
    }
    intenetOK_ = connected;
}

void AdNetworkController::ExecuteOnTheMainThread(std::function<void()> action) {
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

void AdNetworkController::ShowInterstitialIfAvailable(const std::string& placement) {
    placement_ = placement;
    if (auto* events = GetScene().GetContainer() ? GetScene().GetContainer()->TryResolve<EventLog>()
                                                 : nullptr) {
        events->Write("ads", {{"event", "interstitial-request"}, {"placement", placement}});
    }
    Handle<AdNetworkController> handle(this);
    std::string p = placement;
    GetEngine().Async().Timer(Owner(*this), 0, [handle, p] {
        if (handle.IsAlive() && handle.Get()->interstitialContinuation_) {
            handle.Get()->interstitialContinuation_(p);
        }
    });
}

}  // namespace bh
