// The ad network SDK as the game reaches it: initialisation with the mediation adapters' states,
// per-unit preloaders that hand out loaded rewarded ads, the shown ad's reports, and the switch
// that decides on which thread ad events are raised.
//
// Rules: the initialisation callback, the preloaders' callbacks and every report of a shown ad
// run on the SDK's own thread (the game sets ad events off the main thread). Every call is
// thread-safe: the game starts preloading from the SDK's thread and from the main thread. A
// rewarded ad is shown from the main thread, once; the SDK keeps the ad alive until it closed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

// The revenue of one paid impression: micros of the currency unit.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

// What the network says about the ad it served.
struct AdResponseInfo {
    std::string responseId;
    // The ad source of the adapter that served the ad; nullopt when the response has none.
    std::optional<std::string> loadedAdSourceName;
};

struct AdReward {
    std::string type = "reward";
    double amount = 1;
};

// The reports of a shown full-screen ad; any may be empty.
struct FullScreenAdHandlers {
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const std::string& error)> onFailedToOpen;
};

class IRewardedAd {
  public:
    virtual ~IRewardedAd() = default;
    virtual AdResponseInfo GetResponseInfo() const = 0;
    // Shows the ad full-screen; onReward runs when the viewer has earned the reward. A second
    // Show of the same ad fails to open.
    virtual void Show(FullScreenAdHandlers handlers,
                      std::function<void(const AdReward&)> onReward) = 0;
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
    // Takes one loaded rewarded ad out of the preloader's buffer; null when it holds none.
    virtual std::shared_ptr<IRewardedAd> PollRewardedAd(const std::string& preloadId) = 0;
    // Opens the SDK's ad inspector (a tester's view of the mediation set-up); onClosed runs on
    // the SDK's thread when it closes, with the error's message, empty when there was none.
    virtual void OpenAdInspector(std::function<void(const std::string& error)> onClosed) = 0;
};

}  // namespace bh
