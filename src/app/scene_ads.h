// The ads controller as the game scene's level flow and screens reach it (IGameplayAds): the
// rewarded ads of the start-up flows' controller (loaded, playing, shown with a reward
// callback), the network as the platform's reachability reports it (reachable while no
// reachability service is bound), and the end-of-level interstitial request, which shows
// nothing and continues the game one frame later (next level or restart). It also keeps the
// play-time timer the game manager starts and stops; a rewarded show and its reward reset it.
//
// Rules: main thread. When the container has the ads controller of the start-up flows, the
// requests go through it (the interstitial request waits the frame and calls back); otherwise
// no rewarded ad is loaded and this component waits the frame itself. The continuation belongs
// to this component and dies with it, and so does a reward that arrives after it. Every
// interstitial request is written to the event log as "ads" {event, placement}; a refused
// rewarded ad as "ads" {event: "rewarded-unavailable", placement}.
#pragma once

#include <string>

#include "gameplay/gameplay_ads.h"
#include "gameplay/gameplay_seams.h"
#include "platform/scene.h"

namespace bh {

class EventLog;
class GameManager;
class GamePlayControl;
class IAdsController;
class IGameDataService;
class WorldControl;

class SceneAds final : public Component, public IGameplayAds {
  public:
    void Construct(Container& container) override;
    void Update() override;

    // IGameplayAds
    bool IsRewardedLoaded() const override;
    bool IsRewardedPlaying() const override;
    bool ShowRewarded(std::function<void()> onReward, const std::string& placement,
                      const std::string& rewardPlacement) override;
    [[nodiscard]] Connection OnRewardedLoaded(std::function<void()> handler) override;
    bool IsInternetReachable() const override;
    void ShowInterstitialIfAvailable(const std::string& placement) override;

    // The play-time timer (started and stopped by the level flow through SceneAnalytics).
    void StartPlayTimer() { timerEnabled_ = true; }
    void StopPlayTimer() { timerEnabled_ = false; }
    bool TimerEnabled() const { return timerEnabled_; }
    float TimeElapsed() const { return timeElapsed_; }
    const std::string& Placement() const { return placement_; }

  private:
    void AfterInterstitial();
    // The start-up flows' controller, once the container has it (null before).
    IAdsController* Controller() const;

    Container* container_ = nullptr;
    mutable IAdsController* controller_ = nullptr;  // the start-up flows' one, once seen
    bool continuationBound_ = false;
    EventLog* events_ = nullptr;
    std::string placement_;
    bool timerEnabled_ = false;
    float timeElapsed_ = 0;
};

}  // namespace bh
