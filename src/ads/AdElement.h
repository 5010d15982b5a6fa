// The paid ad handed to the listeners of the ads controller's revenue event: the wrapped ad of
// the network, whose response information names the ad source that served it.
//
// Rules: a new element is made for every paid report and kept by nobody; it holds the ad alive
// while a listener reads it. Listeners run on the ad network's thread.
#pragma once

#include <memory>
#include <utility>

#include "platform/ads_sdk.h"

namespace bh {

class AdElement {
  public:
    virtual ~AdElement() = default;
    virtual AdResponseInfo GetResponseInfo() const = 0;
};

// A shown rewarded ad (label "reward").
class RewardAdElement final : public AdElement {
  public:
    explicit RewardAdElement(std::shared_ptr<IRewardedAd> ad) : _ad(std::move(ad)) {}
    AdResponseInfo GetResponseInfo() const override {
        return _ad ? _ad->GetResponseInfo() : AdResponseInfo{};
    }

  private:
    std::shared_ptr<IRewardedAd> _ad;
};

// An interstitial ad (label "inter"); no flow of the game shows one, so this carries only the
// response information it was made with.
class InterstitialAdElement final : public AdElement {
  public:
    explicit InterstitialAdElement(AdResponseInfo info) : _ad(std::move(info)) {}
    AdResponseInfo GetResponseInfo() const override { return _ad; }

  private:
    AdResponseInfo _ad;
};

// The banner view (label "banner"); no banner is ever requested.
class BannerAdElement final : public AdElement {
  public:
    explicit BannerAdElement(AdResponseInfo info) : _ad(std::move(info)) {}
    AdResponseInfo GetResponseInfo() const override { return _ad; }

  private:
    AdResponseInfo _ad;
};

}  // namespace bh
