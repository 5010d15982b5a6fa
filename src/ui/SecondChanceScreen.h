// SecondChanceScreen: the revive offer after a lost attempt: a short countdown during which a
// rewarded ad continues the level from the last checkpoint (a challenge from its spawn point).
//
// Rules:
//  - Every show restarts the countdown (3 s); the decline button appears after 1 s; at 0 the
//    game-over screen takes its place. While a rewarded ad plays the countdown stands still.
//  - Revive asks the ads seam for a rewarded ad ("level_revive", "core_revive"); without one
//    nothing else happens and the countdown goes on. The reward revives by mode: tower jump,
//    endless (then marks the revive used), otherwise the regular or challenge revive.
//  - The texts: the progress of the attempt (at most 99 %), the limit that failed a challenge
//    (only when the attempt ended by that limit, not by a fall), the endless distance and best.
#pragma once

#include "ui/WindowUI.h"

namespace bh {

class BottleControl;
class GameManager;
class IGameDataService;
class IGameplayAds;
class Image;
class Text;

class SecondChanceScreen : public WindowUI {
  public:
    static constexpr float kDefaultSecondChanceTime = 3.0f;
    static constexpr float kDefaultShowThanksDelay = 1.0f;

    Text* traveledDistanceText = nullptr;
    Text* personalBestText = nullptr;
    GameObject* personalBestObj = nullptr;
    Text* completedText = nullptr;
    GameObject* noThanksBtn = nullptr;
    Text* diamondsValueText = nullptr;
    Text* completePercentText = nullptr;
    Text* failReasonText = nullptr;
    GameObject* secondChanceRoot = nullptr;
    Image* secondChanceTimeImage = nullptr;
    Text* counterText = nullptr;
    float secondChanceTime = kDefaultSecondChanceTime;
    float showThanksDelay = kDefaultShowThanksDelay;

    void Construct(Container& container) override;
    void Update() override;

    void OnSecondChanceClick();
    void OnNoThanksBtnClick();
    float SecondChanceCounter() const { return secondChanceCounter_; }

  protected:
    void OnShowBegin() override;

  private:
    void SecondChanceStart();
    void OnReward();

    GameManager* gameManager_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    IGameplayAds* ads_ = nullptr;
    BottleControl* bottle_ = nullptr;
    float secondChanceCounter_ = 0;
};

}  // namespace bh
