// GamePlayUI: the gameplay HUD (outside the screen stack): level numbers over the progress bar,
// the challenge or boss-level timer and jump counter, the endless distance and hearts, the
// tower-jump stars; and the enforcement of the challenge and boss-level limits.
//
// Rules:
//  - Shown on every entry into GamePlay (SetChallengesUI zeroes the counters each time); the
//    timer runs from ToggleChallengeTimerAction(true, ...) until (false, ...) or a limit failure.
//  - The limits are inclusive: a jump limit of 5 fails on the 6th jump, a time limit in the first
//    frame the elapsed time reaches it. A limit failure clears Playing, reports a challenge as
//    failed, routes the level end through the screen manager, and is reported once.
//  - LimitFailed tells the end screens that this attempt ended by a limit (and which one through
//    GameManager::FailReasonTime); a crash leaves it false, so a fall shows no limit reason.
//  - The static hooks are process-wide; the HUD's subscriptions end with it.
#pragma once

#include <string>
#include <vector>

#include "platform/event.h"
#include "ui/WindowUI.h"

namespace bh {

class BottleControl;
class GameManager;
class IGameDataService;
class Image;
class Text;
class UIManager;

// "mm:ss:ff": minutes within the hour, seconds and hundredths (truncated), two digits each.
std::string FormatChallengeTime(float seconds);

// A row of three stars lit up to a count (white with the "Star" sprite, unlit in grey).
struct StarRow {
    std::vector<Image*> stars;
    void Light(int count);
};

class GamePlayUI : public WindowUI {
  public:
    // Widgets, set by the layout.
    Text* labelA = nullptr;
    Text* labelB = nullptr;
    GameObject* towerJumpIcon = nullptr;
    Image* progressFill = nullptr;
    GameObject* challengesUIObj = nullptr;
    Text* currentTimeText = nullptr;
    Text* targetTimeText = nullptr;
    Text* jumpsText = nullptr;
    Text* challengeIdText = nullptr;
    Text* endlessDistanceText = nullptr;
    GameObject* levelNumber = nullptr;
    Text* levelNumberText = nullptr;
    GameObject* challengeIcon = nullptr;
    GameObject* progressBlockObj = nullptr;
    GameObject* challengesTimer = nullptr;
    GameObject* challengesJumps = nullptr;
    GameObject* endlessDistanceCounter = nullptr;
    GameObject* endlessHealthRow = nullptr;
    std::vector<Image*> hearts;
    GameObject* towerJumpStarsRow = nullptr;
    StarRow towerJumpStars;
    std::vector<GameObject*> UIToggleObjects;
    bool timerEnabled = false;

    static inline float challengeTimer = 0;
    static inline int challengeJumps = 0;
    static inline int bossLevelJumps = 0;
    static inline int LevelProgressWhenFailed = 0;
    static inline bool LimitFailed = false;
    static inline Event<bool, bool> ToggleChallengeTimerAction;
    static inline Event<> ChallengeJump;
    static GamePlayUI* Instance() { return instance_; }
    static void ResetStatics();

    void Construct(Container& container) override;
    void OnDestroy() override;
    void Update() override;

    void SetChallengesUI();
    void SetBossLevelUI();
    void UpdateTowerJumpStars();
    void LevelStart();
    void SetHealth();
    void SetZeroHealth();
    void ToggleUI(bool on);

  protected:
    void OnAwake() override;
    void OnShowBegin() override;

  private:
    void UpdateChallengeTimer(float dt);
    void UpdateEndlessDistance();
    void UpdateChallengeJumps();
    void ToggleChallengeTimer(bool on, bool isWin);
    void ChallengeFailed();

    GameManager* gameManager_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    BottleControl* bottle_ = nullptr;
    ScopedConnection timerConn_;
    ScopedConnection jumpConn_;
    static inline GamePlayUI* instance_ = nullptr;
};

}  // namespace bh
