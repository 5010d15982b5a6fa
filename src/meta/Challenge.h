// Challenge: one card of the challenges screen: whether its challenge is open and how to open it
// (reach a level, complete another challenge, or an unlock-now rewarded ad), the best result or
// the gem reward, the fail mark, and the start (or restart) button.
//
// Rules:
//  - A normal card opens when the level shown to the player (total progress + 1) reaches its
//    unlock level; a hard card when the challenge its unlock id names has a best result. Any
//    card is open once unlocked by ad, played, failed or with a best result.
//  - A closed card shows its reach text and the unlock-now button; its start and restart buttons
//    are hidden, and the screen refuses to start it.
//  - hasBestResult never goes back to false. Main thread only.
#pragma once

#include <string>

#include "data/config_assets.h"
#include "platform/scene.h"

namespace bh {

class Button;
class ChallengesUI;
class IGameDataService;
class IRewardService;
class Image;
class Text;

class Challenge : public Component {
  public:
    // Widgets, set by the layout.
    Text* challengeIndexText = nullptr;
    Button* startBtn = nullptr;
    Button* restartBtn = nullptr;
    Button* unlockNowBtn = nullptr;
    Text* bestResultText = nullptr;
    Text* challengeRewardText = nullptr;
    Text* reachLevelText = nullptr;
    Image* failImage = nullptr;
    Color defaultStartBtnColor{0.22f, 0.78f, 0.36f, 1};
    Color defaultRestartBtnColor{0.22f, 0.52f, 0.95f, 1};
    Color nonInteractableBtnColor{0.42f, 0.45f, 0.52f, 1};

    ChallengesUI* challengesUI = nullptr;
    ChallengeData challengeData;
    int challengeNumber = 0;
    bool hasBestResult = false;
    bool completeHardLevelToUnlock = false;
    bool isUnlocked = false;
    int unlockId = 0;  // a hard card's unlock entry

    void Construct(Container& container) override;
    void Awake() override;

    void SetParameters(const ChallengeData& data, ChallengesUI& screen);
    void SetNumber(int n);
    void UpdateIsUnlocked();
    void UpdateBestResult();
    void UpdateButton(bool playable);
    void OnStartBtnClicked();
    void OnUnlockNowBtnClicked();
    void SetUnlockNowInteractable(bool on);

    // "01:15:25" for 75.25 s: minutes, seconds and hundredths.
    static std::string FormatTime(float seconds);

  private:
    void SetTextParameters();
    void EnableRestartBtn();

    IGameDataService* gameDataService_ = nullptr;
    IRewardService* rewardService_ = nullptr;
};

}  // namespace bh
