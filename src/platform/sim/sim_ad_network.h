// Stand-in for the ad network SDK: initialisation reports the configured adapters' states after
// its latency, preloaders fill their buffers (or fail when the run has no fill or no network) and
// report on the SDK thread. Requests and results go to the event log as "ads" events. Thread-safe:
// the game starts preloaders from the SDK thread too.
#pragma once

#include <map>
#include <mutex>

#include "platform/ads_sdk.h"
#include "platform/sim/sim_config.h"
#include "platform/sim/sim_hub.h"

namespace bh {

class SimAdNetwork final : public IAdNetworkSdk {
  public:
    SimAdNetwork(const SimConfig& config, SimHub& hub) : config_(config), hub_(hub) {}
    void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
    void Initialize(
        std::function<void(const std::map<std::string, AdapterStatus>&)> onComplete) override;
    void StartPreload(const std::string& preloadId, const PreloadConfiguration& config,
                      PreloadCallbacks callbacks) override;
    bool IsAdAvailable(const std::string& preloadId) const override;

    bool RaisesOnMainThread() const;

  private:
    const SimConfig& config_;
    SimHub& hub_;
    mutable std::mutex mutex_;
    bool onMainThread_ = true;
    std::map<std::string, int> buffered_;
    std::map<std::string, int> generation_;  // a restarted preloader drops the older fill
};

}  // namespace bh
