// The ads controller as the rest of the game reaches it: the interstitial delay, the rewarded
// ad's state, the banner switches, the end-of-level interstitial request and the consent gate on
// taps.
//
// Rules: main thread.
#pragma once

#include <functional>
#include <string>

namespace bh {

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
    virtual void RemoveBanner() = 0;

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
