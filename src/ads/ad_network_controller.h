// The one component through which the game talks to the ad network SDK: its start-up (the
// loading overlay, the consent flow, the application identity, the SDK's initialisation and the
// preloading of ads), the connectivity poll that preloads again when the device comes back
// online, the "cmpwas" marker, and the hand-off of SDK callbacks to the main thread.
//
// Owns: the start-up chain and the poll (routines of this component) and the state shared with
// the SDK's thread (AdsSdkState, kept alive by the callbacks that use it).
// Rules: the start-up chain runs on the main thread; the SDK's initialisation callback, its
// adapter logging and the preloading it starts run on the SDK's thread and touch only
// AdsSdkState. Preloading starts only after the SDK's initialisation. Connectivity reports are
// applied newest-first: a check that answers after a newer one (or after a newer "unreachable")
// is dropped. With AdsEnabled off nothing starts but the poll, and the consent gate on taps is
// open for the run.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ads/ads_controller.h"
#include "gameplay/tap_consent_gate.h"
#include "platform/ads_sdk.h"
#include "platform/async.h"
#include "platform/scene.h"

namespace bh {

class ApplicationIdentity;
class AttributionService;
class IAttributionSdk;
class IGameDataService;
class ILoadingScreen;
class INetworkReachability;
class IPreferenceStore;
class IWebRequestClient;
class UserConsentManager;

struct AdsConfig {
    std::string interId = "bh-sim-interstitial-unit";
    std::string rewardId = "bh-sim-rewarded-unit";
    std::string bannerId = "bh-sim-banner-unit";
    std::string connectivityEndpoint = "https://connectivity.bottlehop.example/generate_204";
};

// What the SDK's thread and the main thread share.
struct AdsSdkState {
    IAdNetworkSdk* sdk = nullptr;
    AdsConfig config;
    std::atomic<bool> sdkInitialized{false};
    std::atomic<int> preloadRuns{0};
};

class AdNetworkController final : public Component, public IAdsController, public ITapConsentGate {
  public:
    static constexpr int InternetRefreshSeconds = 5;
    static constexpr int IntersititalPreloadBufferSize = 2;
    static constexpr int RewardedPreloadBufferSize = 2;

    explicit AdNetworkController(AdsConfig config = {});
    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;

    // IAdsController
    int AdDelay() const override { return adDelay_; }
    void SetAdDelay(int seconds) override { adDelay_ = seconds; }
    bool BannerEnabled() const override { return false; }
    bool EnableDoubleBanner() const override { return false; }
    bool IsRewardedLoaded() const override;
    bool IsRewardedPlaying() const override { return isRewardedPlaying_; }
    void SetIsRewardedPlaying(bool playing) override { isRewardedPlaying_ = playing; }
    const std::function<void()>& OnRewardedLoaded() const override { return onRewardedLoaded_; }
    void SetOnRewardedLoaded(std::function<void()> cb) override {
        onRewardedLoaded_ = std::move(cb);
    }
    void RemoveBanner() override {}
    void ShowInterstitialIfAvailable(const std::string& placement) override;
    void SetInterstitialContinuation(std::function<void(const std::string&)> next) override {
        interstitialContinuation_ = std::move(next);
    }
    bool ConsentGateOpen() const override;
    // ITapConsentGate
    bool TapsAllowed() const override { return ConsentGateOpen(); }

    // Runs the action on the main thread at the start of the next frame (any thread may call).
    void ExecuteOnTheMainThread(std::function<void()> action);

    bool InternetOk() const { return intenetOK_; }
    bool SdkInitialized() const { return state_->sdkInitialized; }
    int PreloadRuns() const { return state_->preloadRuns; }
    bool StartupDone() const { return startupDone_; }

  private:
    static Task<> ConnectivityPoll(AdNetworkController* self);
    static Task<> InitializeSdk(AdNetworkController* self);
    static Task<> RequestApplicationId(AdNetworkController* self);
    static Task<> MarkCmpWas(AdNetworkController* self);
    void StartChain();
    void OnFlowFinished();
    void InitAdSdk();
    void OnConnectivityReport(uint64_t sequence, bool connected);
    // The SDK-ready step; runs on whichever thread calls it.
    static void SdkInitializationCompletedEvent(AdsSdkState& state);
    static void PreloadAds(AdsSdkState& state);

    std::shared_ptr<AdsSdkState> state_;
    IGameDataService* gameData_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    UserConsentManager* consent_ = nullptr;
    ApplicationIdentity* identity_ = nullptr;
    IAttributionSdk* attributionSdk_ = nullptr;
    AttributionService* attribution_ = nullptr;
    ILoadingScreen* loading_ = nullptr;
    INetworkReachability* network_ = nullptr;
    IWebRequestClient* web_ = nullptr;

    bool intenetOK_ = true;
    uint64_t checkSequence_ = 0;    // the last check started (or unreachable poll)
    uint64_t appliedSequence_ = 0;  // the newest report applied
    int adDelay_ = 15;
    bool isRewardedPlaying_ = false;
    std::function<void()> onRewardedLoaded_;
    std::function<void(const std::string&)> interstitialContinuation_;
    bool adsDisabledAtStart_ = false;
    bool startupDone_ = false;
    std::string placement_;
};

}  // namespace bh
