// The one component through which the game talks to the ad network SDK: its start-up (the
// loading overlay, the consent flow, the application identity, the SDK's initialisation and the
// preloading of ads), the connectivity poll that preloads again when the device comes back
// online, the "cmpwas" marker, the hand-off of SDK callbacks to the main thread, and rewarded
// ads: the show for a placement, the reward granted on the main thread, the ad events and their
// analytics, the revenue event and the sound muted while an ad is on screen.
//
// Owns: the start-up chain and the poll (routines of this component) and the state shared with
// the SDK's thread (AdsSdkState, kept alive by the callbacks that use it).
// Rules: the start-up chain runs on the main thread; the SDK's initialisation callback, its
// adapter logging and the preloading it starts run on the SDK's thread and touch only
// AdsSdkState. Preloading starts only after the SDK's initialisation. Connectivity reports are
// applied newest-first: a check that answers after a newer one (or after a newer "unreachable")
// is dropped. With AdsEnabled off nothing starts but the poll, and the consent gate on taps is
// open for the run.
// Rewarded ads: the shown ad's reports arrive on the SDK's thread; there only the log, the
// playing flag (atomic) and the revenue event (guarded handler list) are touched, everything
// else is posted to the main thread and dropped when the controller is gone. The reward
// callback belongs to the show that stored it: it is taken and cleared before it runs, so a
// second reward report pays nothing and a report of an older ad never pays for a newer one.
// The sound comes back on every end of an ad (reward, close, failure), also when the reward
// callback throws.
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
class AudioManager;
class IAnalyticsSdk;
class MainThreadQueue;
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
    std::atomic<bool> isRewardedPlaying{false};
    std::shared_ptr<AdPaidEvent> onAdPaid = std::make_shared<AdPaidEvent>();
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
    bool BannerEnabled() const override { return bannerEnabled_; }
    bool EnableDoubleBanner() const override { return false; }
    bool IsRewardedLoaded() const override;
    bool IsRewardedPlaying() const override { return state_->isRewardedPlaying; }
    void SetIsRewardedPlaying(bool playing) override { state_->isRewardedPlaying = playing; }
    const std::function<void()>& OnRewardedLoaded() const override { return onRewardedLoaded_; }
    void SetOnRewardedLoaded(std::function<void()> cb) override {
        onRewardedLoaded_ = std::move(cb);
    }
    Event<>& RewardedLoaded() override { return rewardedLoaded_; }
    // Hides the banner and, a frame later, its background; no banner is ever requested.
    void RemoveBanner() override;
    bool ShowRewarded(std::function<void()> onSuccessful, const std::string& placement,
                      const std::string& adRewardPlacement) override;
    std::shared_ptr<AdPaidEvent> OnAdPaid() override { return state_->onAdPaid; }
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
    const std::string& Placement() const { return placement_; }
    const std::string& AdRewardPlacement() const { return adRewardPlacement_; }

    // Restores the sound when the application regains focus (after a full-screen ad).
    void OnApplicationFocus(bool hasFocus) override;

    // The ad events' analytics (main thread).
    void SendAdAvailableEvent(const std::string& adType, const std::string& placement,
                              bool success);
    void SendAdWatchEvent(const std::string& placement, const std::string& adType,
                          const std::string& result);

    // "not_available" is sent at most once per ad type until this much frame time has passed
    // or a "success" of that type was sent.
    static constexpr double NotAvailableResendSeconds = 60;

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
    // Rewarded ads.
    FullScreenAdHandlers RewardedHandlers(const std::shared_ptr<IRewardedAd>& ad);
    void RewardStep(uint64_t showId);
    void RestoreSound();
    // Posts to the main thread from any thread; dropped when the controller is gone by then.
    static void PostToMain(MainThreadQueue& queue, Handle<AdNetworkController> self,
                           std::function<void(AdNetworkController&)> fn);
    bool CanSendNotAvailable(bool& canSend, double& blockedAt);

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
    std::function<void()> onRewardedLoaded_;
    Event<> rewardedLoaded_;
    std::function<void(const std::string&)> interstitialContinuation_;
    bool adsDisabledAtStart_ = false;
    bool startupDone_ = false;
    std::string placement_;
    std::string adRewardPlacement_;
    bool bannerEnabled_ = false;

    // Rewarded ads (main thread).
    IAnalyticsSdk* analytics_ = nullptr;
    AudioManager* audio_ = nullptr;
    MainThreadQueue* mainThread_ = nullptr;
    std::shared_ptr<IRewardedAd> shownAd_;  // kept until the next show
    uint64_t showId_ = 0;
    uint64_t rewardShowId_ = 0;  // the show the stored callback belongs to
    std::function<void()> onRewardedSuccessful_;
    bool adClicked_ = false;
    bool canSendInter_ = true;
    bool canSendRewarded_ = true;
    double interBlockedAt_ = 0;  // frame time at which canSendInter_ was cleared
    double rewardedBlockedAt_ = 0;
};

}  // namespace bh
