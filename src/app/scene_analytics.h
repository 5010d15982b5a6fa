// The analytics front end as the level flow and the level-end screens reach it: a level's start,
// win and loss, the tries and the reward tap go to AppAnalytics and the analytics controller;
// events without parameters go straight to the analytics SDK. The ads controller's play-time
// timer, which the level flow starts and stops through the same seam, lives on SceneAds.
//
// Rules: main thread. The analytics SDK and controller come with the start-up flows, after the
// scene: they are looked up at the first call, and a call before they exist sends nothing.
#pragma once

#include <string_view>

#include "gameplay/gameplay_seams.h"
#include "platform/scene.h"
#include "ui/screens_analytics.h"

namespace bh {

class Container;
class IAnalyticsSdk;
class SceneAds;

class SceneAnalytics final : public Component, public IGameplayAnalytics, public IScreensAnalytics {
  public:
    void Construct(Container& container) override;
    void SetPlayTimer(SceneAds* ads) { ads_ = ads; }

    // IGameplayAnalytics
    void LevelStart() override;
    void LevelFinish() override;
    void LogEvent(std::string_view name) override;
    void StartPlayTimer() override;
    void StopPlayTimer() override;

    // IScreensAnalytics
    void LevelFailed() override;
    void LevelTry(bool finished) override;
    void CompleteScreenRewardClick(int amount) override;
    void CompleteScreenMultiplierClick(const std::string& multiplier) override;
    void CompleteScreenNextClick() override;
    void CompleteScreenNoThanksClick() override;

  private:
    Container* container_ = nullptr;
    SceneAds* ads_ = nullptr;  // a sibling in the scene, alive as long as this component
};

}  // namespace bh
