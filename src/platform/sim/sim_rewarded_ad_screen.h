// The rewarded ad as the ad network stand-in shows it, in the window and headless alike: a
// full-screen canvas "RewardedAd" over everything (a made-up drink advert), a countdown to the
// reward, "RewardedAd/LearnMoreButton" (a click on the ad) and "RewardedAd/CloseButton", which
// closes the ad at once, before the end without reward. Scripts and the bot click them by path.
//
// Rules: main thread. The ad counts its own frames (its first frame reports it shown); at the
// end it reports the reward, shows "Reward granted" for kGrantedFrames and closes itself. A
// simulated viewer who does not watch to the end closes it at viewerClosesAt. Closed once; the
// window is then destroyed and its reports die with it. It adds its own event system only when
// the scene has no enabled one.
#pragma once

#include "platform/scene.h"
#include "platform/sim/sim_ad_network.h"

namespace bh {

class IFontEngine;

class RewardedAdScreen final : public IRewardedAdPresenter {
  public:
    explicit RewardedAdScreen(Scene& scene, IFontEngine* font = nullptr)
        : scene_(scene), font_(font) {}
    void Present(const SimAdViewing& viewing, SimAdPresenterReports reports) override;

    static constexpr int kSortingOrder = 1300;
    static constexpr int kGrantedFrames = 30;

  private:
    Scene& scene_;
    IFontEngine* font_;
};

}  // namespace bh
