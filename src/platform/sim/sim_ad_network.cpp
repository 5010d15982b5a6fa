#include "platform/sim/sim_ad_network.h"

namespace bh {

void SimAdNetwork::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    std::lock_guard lock(mutex_);
    onMainThread_ = onMainThread;
}

bool SimAdNetwork::RaisesOnMainThread() const {
    std::lock_guard lock(mutex_);
    return onMainThread_;
}

void SimAdNetwork::Initialize(
    std::function<void(const std::map<std::string, AdapterStatus>&)> onComplete) {
    hub_.Write("ads", {{"event", "sdk-initialize"}});
    std::map<std::string, AdapterStatus> adapters;
    for (const auto& [name, state] : config_.adapters) {
        adapters[name] = {state == 1 ? AdapterState::Ready : AdapterState::NotReady, ""};
    }
    hub_.OnSdkThreadAfter(config_.adsInitFrames, [this, adapters, onComplete] {
        hub_.Write("ads", {{"event", "sdk-initialized"}, {"adapters", adapters.size()}});
        onComplete(adapters);
    });
}

void SimAdNetwork::StartPreload(const std::string& preloadId, const PreloadConfiguration& config,
                                PreloadCallbacks callbacks) {
    int generation = 0;
    {
        std::lock_guard lock(mutex_);
        generation = ++generation_[preloadId];
        buffered_[preloadId] = 0;
    }
    hub_.Write("ads", {{"event", "preload-start"},
                       {"id", preloadId},
                       {"adUnitId", config.adUnitId},
                       {"bufferSize", config.bufferSize}});
    bool fill = config_.adFill && config_.reachable;
    int size = config.bufferSize;
    hub_.OnSdkThreadAfter(config_.preloadFrames, [this, preloadId, generation, fill, size,
                                                  callbacks] {
        {
            std::lock_guard lock(mutex_);
            if (generation_[preloadId] != generation) {
                return;
            }
            if (fill) {
                buffered_[preloadId] = size;
            }
        }
        hub_.Write("ads", {{"event", fill ? "preloaded" : "preload-failed"}, {"id", preloadId}});
        if (fill && callbacks.onPreloaded) {
            callbacks.onPreloaded(preloadId);
        } else if (!fill && callbacks.onFailed) {
            callbacks.onFailed(preloadId, "No fill");
        }
    });
}

bool SimAdNetwork::IsAdAvailable(const std::string& preloadId) const {
    std::lock_guard lock(mutex_);
    auto it = buffered_.find(preloadId);
    return it != buffered_.end() && it->second > 0;
}

}  // namespace bh
