// The ads controller as the level flow and the level-end screens reach it: whether a rewarded
// ad is loaded or playing, showing one with a reward callback, whether the internet is
// reachable, and the end-of-level interstitial request that continues the game.
//
// Rules: main thread. The default (a scene without the ads controller) reports no rewarded ad
// loaded and a reachable network; ShowRewarded then grants nothing and returns false. The
// interstitial request of the default does nothing: the scene binds the real continuation.
#pragma once

#include <functional>
#include <string>

#include "platform/event.h"

namespace bh {

class IGameplayAds {
  public:
    virtual ~IGameplayAds() = default;
    virtual bool IsRewardedLoaded() const { return false; }
    virtual bool IsRewardedPlaying() const { return false; }
    // Shows a rewarded ad; `onReward` runs on the main thread when the ad granted its reward.
    // False when no ad could be shown (nothing is granted).
    virtual bool ShowRewarded(std::function<void()> onReward, const std::string& placement,
                              const std::string& rewardPlacement) {
        return false;
    }
    // Runs `handler` each time a rewarded ad is taken to be shown (before it shows), for as
    // long as the returned connection is kept.
    [[nodiscard]] virtual Connection OnRewardedLoaded(std::function<void()> handler) { return {}; }
    virtual bool IsInternetReachable() const { return true; }
    // Shows no interstitial; continues the game one frame later (next level or restart).
    virtual void ShowInterstitialIfAvailable(const std::string& placement) {}

    // The process-wide default (no ads, network reachable, no continuation).
    static IGameplayAds& Null() {
        static IGameplayAds instance;
        return instance;
    }
};

}  // namespace bh
