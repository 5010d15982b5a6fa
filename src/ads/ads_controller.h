// The ads controller as the rest of the game reaches it: the interstitial delay, the rewarded
// ad's state and its show, the revenue event, the banner switches, the end-of-level
// interstitial request and the consent gate on taps.
//
// Rules: main thread, except the revenue event: its handlers are added and removed from any
// thread and run on the ad network's thread; the handler list is guarded, and a handler removed
// from another thread may still be called by a dispatch already under way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdElement.h"
#include "platform/ads_sdk.h"
#include "platform/event.h"

namespace bh {

// The controller's revenue event: (ad value, label "reward", "inter" or "banner", the ad).
class AdPaidEvent {
  public:
    using Handler =
        std::function<void(const AdValue&, const std::string& label, const AdElement& ad)>;

    // Returns the handler's id for Remove.
    uint64_t Add(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++lastId_, std::make_shared<Handler>(std::move(handler)));
        return lastId_;
    }
    void Remove(uint64_t id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    bool HasHandlers() const {
        std::lock_guard lock(mutex_);
        return !handlers_.empty();
    }
    // Calls every handler added before the call, outside the lock.
    void Invoke(const AdValue& value, const std::string& label, const AdElement& ad) const {
        std::vector<std::shared_ptr<Handler>> snapshot;
        {
            std::lock_guard lock(mutex_);
            for (const auto& h : handlers_) {
                snapshot.push_back(h.second);
            }
        }
        for (const auto& h : snapshot) {
            (*h)(value, label, ad);
        }
    }

  private:
    mutable std::mutex mutex_;
    uint64_t lastId_ = 0;
    std::vector<std::pair<uint64_t, std::shared_ptr<Handler>>> handlers_;
};

class IAdsController {
  public:
    virtual ~IAdsController() = default;
    virtual int AdDelay() const = 0;
    virtual void SetAdDelay(int seconds) = 0;
    virtual bool BannerEnabled() const = 0;
    virtual bool EnableDoubleBanner() const = 0;
    virtual bool IsRewardedLoaded() const = 0;
    virtual bool IsRewardedPlaying() const = 0;
    virtual void SetIsRewardedPlaying(bool playing) = 0;
    virtual const std::function<void()>& OnRewardedLoaded() const = 0;
    virtual void SetOnRewardedLoaded(std::function<void()> callback) = 0;
    // Raised with OnRewardedLoaded, for callers that add a handler of their own (kept by the
    // returned connection).
    virtual Event<>& RewardedLoaded() = 0;
    virtual void RemoveBanner() = 0;

    // Shows a rewarded ad for a placement; onSuccessful runs on the main thread, once, when the
    // viewer has earned the reward. False when no ad could be taken (nothing is kept).
    virtual bool ShowRewarded(std::function<void()> onSuccessful, const std::string& placement,
                              const std::string& adRewardPlacement) = 0;
    // Raised for every paid impression of an ad the controller shows; the event outlives the
    // controller as long as someone holds it.
    virtual std::shared_ptr<AdPaidEvent> OnAdPaid() = 0;

    // Shows no interstitial and runs the level-end continuation one frame later on the main
    // thread (the continuation is the level flow's: SetInterstitialContinuation).
    virtual void ShowInterstitialIfAvailable(const std::string& placement) = 0;
    virtual void SetInterstitialContinuation(std::function<void(const std::string&)> next) = 0;

    // False while taps during play are to be ignored: the save record's AnalyticsConsent is
    // false and the consent flow runs. With AdsEnabled off at start the gate is open for the
    // whole run, while the stored flags stay as they are.
    virtual bool ConsentGateOpen() const = 0;
};

}  // namespace bh
