// UIManager: the screen stack, the HUD outside it, the waiting overlay outside both, and the
// turning of the game's state changes into screen changes.
//
// Owns: one window per EScreenType, created on first use from the container's template named
// ScreenTemplateName(type) under screensRoot and never destroyed; the stack of shown windows
// (bottom first, the last is the visible one); the HUD (template "Screen/Gameplay" under
// hudRoot); the waiting overlay (under waitingRoot, never on the stack); the rate-us window
// (shown directly, never on the stack); the delayed level-end screen.
// Rules:
//  - ShowScreen hides the top window and pushes the new one (no test whether it is already on
//    the stack); the main menu also hides the HUD. GoBack hides and pops the top and shows the
//    new top. HideAllScreens hides the top and empties the stack.
//  - State changes: leaving MainMenu hides all screens; leaving GameFinish hides the HUD and all
//    screens; GameFinish routes the level end; GamePlay shows the HUD; MainMenu shows the menu.
//  - The end of one attempt is routed once: a limit failure, a later crash and the GameFinish
//    entry together lead to one second-chance or game-over screen. Entering GamePlay or
//    MainMenu (every preparation and revive) and HideReviveScreen re-arm it and drop a level-end
//    screen still waiting for its delay.
//  - A won level adds GemsReward to the gems at the level end, in the frame its progress is
//    counted ("reward" in the event log), and the game-over window opens 0.5 s later; every
//    change of the gem total is written as "gems" {old, new}.
//  - It is the gameplay's screens and HUD seam. Instance is the live manager. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/gameplay_seams.h"
#include "platform/async.h"
#include "platform/event.h"
#include "platform/scene.h"
#include "ui/screen_type.h"

namespace bh {

class EventLog;
class GamePlayControl;
class GamePlayUI;
class IGameDataService;
class LevelProgressControl;
class WindowUI;
class WorldControl;

class UIManager : public Component, public IGameplayScreens, public IGameplayHud {
  public:
    static constexpr float kLevelEndDelay = 0.5f;
    static constexpr float kScreenAspectRatioLimit = 1.88f;

    Transform* screensRoot = nullptr;
    Transform* hudRoot = nullptr;
    Transform* waitingRoot = nullptr;

    static UIManager* Instance() { return instance_; }
    // A second chance is pending or shown.
    static inline bool reviveScreen = false;
    // Raised by ShowScreen before a window is looked up, with its type.
    Event<EScreenType> OnBeforeScreenShow;
    void CallOnBeforeScreenShow(EScreenType type) { OnBeforeScreenShow.Invoke(type); }

    void Construct(Container& container) override;
    void Awake() override;
    void OnDestroy() override;

    static WindowUI* ShowScreen(EScreenType type);
    static void GoBack();
    static void HideAllScreens();
    static void EmptyStack();
    static void HideScreen(EScreenType type);
    static WindowUI* GetScreen(EScreenType type);
    static void ShowWaitingScreen();
    static void HideWaitingScreen();

    WindowUI* TopScreen() const { return stack_.empty() ? nullptr : stack_.back(); }
    const std::vector<WindowUI*>& Stack() const { return stack_; }
    float CurrentAspectRatio() const { return aspectRatio_; }
    bool IsNarrowScreen() const { return aspectRatio_ > kScreenAspectRatioLimit; }
    LevelProgressControl* ProgressControl() const { return progress_; }
    GamePlayControl* GamePlay() const { return gamePlay_; }

    void LevelFinishShow();
    void ShowRateUs() override;
    void HideReviveScreen() override;
    GamePlayUI* GetGamePlayHUD() const { return hud_; }
    void GamePlayHUDShow();
    void GamePlayHUDHide();
    void ForceHideAll();
    void OnGameControlStateChange(const GameManager::StateChange& change);

    // IGameplayScreens: forwarded to the main menu when it exists.
    void ToggleEndlessLobby(bool on) override;
    void ToggleSettingsButton(bool on) override;
    void ToggleChallengesButton(bool on) override;
    void ToggleVipModeButton(bool on) override;
    void ToggleGameModes(bool on) override;
    void OpenTowerJumpLevels() override;
    void ToggleNicknamePopUp(bool on) override;
    // IGameplayHud: the HUD's hooks.
    void ToggleChallengeTimer(bool on, bool isWin) override;
    void ChallengeJump() override;
    void SetChallengesUI() override;
    void UpdateTowerJumpStars() override;

    // Back key: closes what the main menu has open, else pops the stack while more than one
    // window is on it (the bottom window stays: the game is never left without a screen).
    void OnBackKey();

  private:
    WindowUI* Create(EScreenType type, Transform* parent, bool inject);
    void ShowLevelEnd(EScreenType type);
    void ReArmLevelEnd();

    Container* container_ = nullptr;
    GameManager* gameManager_ = nullptr;
    GamePlayControl* gamePlay_ = nullptr;
    WorldControl* world_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    LevelProgressControl* progress_ = nullptr;
    EventLog* events_ = nullptr;
    std::map<EScreenType, WindowUI*> screens_;
    std::vector<WindowUI*> stack_;
    GamePlayUI* hud_ = nullptr;
    WindowUI* waiting_ = nullptr;
    WindowUI* rateUs_ = nullptr;
    float aspectRatio_ = 1.33f;
    bool levelEndRouted_ = false;
    int lastGems_ = 0;
    TimerHandle levelEndTimer_;
    ConnectionBag connections_;

    static inline UIManager* instance_ = nullptr;
};

}  // namespace bh
