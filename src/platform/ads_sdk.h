// The ad network SDK as the game reaches it: initialisation with the mediation adapters' states,
// per-unit preloaders, and the switch that decides on which thread ad events are raised.
//
// Rules: the initialisation callback and the preloaders' callbacks run on the SDK's own thread
// (the game sets ad events off the main thread). Every call is thread-safe: the game starts
// preloading from the SDK's thread and from the main thread.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace bh {

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
};

struct AdRequest {};

struct PreloadConfiguration {
    std::string adUnitId;
    AdRequest request;
    int bufferSize = 1;
};

struct PreloadCallbacks {
    std::function<void(const std::string& preloadId)> onPreloaded;
    std::function<void(const std::string& preloadId, const std::string& error)> onFailed;
    std::function<void(const std::string& preloadId)> onExhausted;
};

class IAdNetworkSdk {
  public:
    virtual ~IAdNetworkSdk() = default;
    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void Initialize(
        std::function<void(const std::map<std::string, AdapterStatus>&)> onComplete) = 0;
    // Starts (or restarts) the preloader under preloadId.
    virtual void StartPreload(const std::string& preloadId, const PreloadConfiguration& config,
                              PreloadCallbacks callbacks) = 0;
    virtual bool IsAdAvailable(const std::string& preloadId) const = 0;
};

}  // namespace bh
