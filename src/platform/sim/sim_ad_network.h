// Stand-in for the ad network SDK: initialisation reports the configured adapters' states after
// its latency; preloaders fill their buffers (a share of the loads fills, none without network)
// and report on the SDK thread; a rewarded ad taken from a buffer is shown by a presenter (the
// full-screen ad window) and reports opened, impression, paid, reward and closed on the SDK
// thread, taking the application's focus while it is on screen and giving it back when it
// closes. Requests and results go to the event log as "ads" events.
//
// Owns: the buffers and the presenter. Thread-safe: the game starts preloaders from the SDK
// thread too. A taken ad is refilled by its preloader after a load; a failed load is retried
// after another load time while the run has any fill. Ads outliving the network do nothing.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/ads_sdk.h"
#include "platform/sim/sim_config.h"
#include "platform/sim/sim_hub.h"

namespace bh {

// What the presenter reports, on the main thread: the ad is up (its first frame), the viewer
// clicked it, watched it to the end (the reward is earned), and the ad is gone.
struct SimAdPresenterReports {
    std::function<void()> onShown;
    std::function<void()> onClicked;
    std::function<void()> onWatched;
    std::function<void()> onClosed;
};

// How the simulated viewer watches: the ad runs `frames` frames; at `viewerClosesAt` (>= 0)
// the viewer closes it without waiting for the end.
struct SimAdViewing {
    int frames = 300;
    int viewerClosesAt = -1;
};

class IRewardedAdPresenter {
  public:
    virtual ~IRewardedAdPresenter() = default;
    virtual void Present(const SimAdViewing& viewing, SimAdPresenterReports reports) = 0;
};

class SimAdNetwork final : public IAdNetworkSdk {
  public:
    SimAdNetwork(const SimConfig& config, SimHub& hub,
                 std::unique_ptr<IRewardedAdPresenter> presenter = nullptr);
    ~SimAdNetwork() override;
    void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
    void Initialize(
        std::function<void(const std::map<std::string, AdapterStatus>&)> onComplete) override;
    void StartPreload(const std::string& preloadId, const PreloadConfiguration& config,
                      PreloadCallbacks callbacks) override;
    bool IsAdAvailable(const std::string& preloadId) const override;
    std::shared_ptr<IRewardedAd> PollRewardedAd(const std::string& preloadId) override;
    // The inspector needs the network: offline it closes with an error.
    void OpenAdInspector(std::function<void(const std::string& error)> onClosed) override;
    static constexpr const char* kInspectorOfflineError = "the ad inspector needs the network";

    bool RaisesOnMainThread() const;
    // The revenue each paid impression reports.
    static constexpr int64_t kPaidMicros = 14250;
    static constexpr const char* kAdSource = "sim_network";

    // Called by a taken ad's Show (main thread).
    void ShowAd(const std::string& preloadId, int serial, FullScreenAdHandlers handlers,
                std::function<void(const AdReward&)> onReward);

  private:
    struct Preloader {
        int generation = 0;
        int buffered = 0;
        int bufferSize = 1;
        bool loading = false;
        PreloadCallbacks callbacks;
    };
    // Starts one load of the preloader (lock held by the caller); the load reports later.
    void LoadLocked(const std::string& preloadId, Preloader& p);
    bool NextLoadFills();

    const SimConfig& config_;
    SimHub& hub_;
    std::unique_ptr<IRewardedAdPresenter> presenter_;
    std::shared_ptr<bool> alive_;
    mutable std::mutex mutex_;
    bool onMainThread_ = true;
    std::map<std::string, Preloader> preloaders_;
    double fillCredit_ = 0;  // spreads a fractional fill evenly over the loads
    int servedAds_ = 0;
};

}  // namespace bh
