/*
 * Decides which window is on screen and follows the game's state with the menu, the HUD and the
 * level-end windows. ShowScreen takes a window from the screens_ cache, creating it on first use,
 * and pushes it on stack_, whose last entry is the one in view; GoBack takes it off and shows the
 * one below. The HUD, the waiting window and the rate-us window are kept outside the stack. State
 * changes enter through OnGameControlStateChange, which clears old windows before it opens new
 * ones. Calls made through instance_ have no effect on windows until Awake has set it.
 */
#include "ui/UIManager.h"

#include "data/game_data_service.h"
#include "gameplay/GamePlayControl.h"
#include "gameplay/LevelProgressControl.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/GamePlayUI.h"
#include "ui/MainMenuUI.h"
#include "ui/NicknamePopUp.h"
#include "ui/WindowUI.h"
#include "world/WorldControl.h"

namespace bh {

// Must run before Awake, which subscribes through these pointers. A service that is not registered
// stays null and its part is left out.
void UIManager::Construct(Container& container) {
    container_ = &container;
    gameManager_ = container.TryResolve<GameManager>();
    gamePlay_ = container.TryResolve<GamePlayControl>();
    world_ = container.TryResolve<WorldControl>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    progress_ = container.TryResolve<LevelProgressControl>();
    events_ = container.TryResolve<EventLog>();
}

void UIManager::Awake() {
    if (instance_) {
        return;  // a second manager stays inert
    }
    instance_ = this;
    reviveScreen = false;
    if (gameManager_) {
        connections_ += gameManager_->StateChangeAsObservable().Subscribe(
            [this](const GameManager::StateChange& c) { OnGameControlStateChange(c); });
    }
    if (gameDataService_) {
        auto& progress = gameDataService_->PlayerProgressService();
        // Read before subscribing, so the first "gems" event has a true old value: from 40, a gain
        // of 100 writes old 40 and new 140, and 140 becomes the next old value.
        lastGems_ = progress.Gems();
        connections_ += progress.OnChangeGems().Add([this](int) {
            const int now = gameDataService_->PlayerProgressService().Gems();
            if (events_) {
                events_->Write("gems", {{"old", lastGems_}, {"new", now}});
            }
            lastGems_ = now;
        });
    }
    if (auto* events = gameObject().GetComponent<EventSystem>()) {
        connections_ += events->onBack.Add([this] { OnBackKey(); });
    }
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    // Guards the division. The ratio is height over width, so 1080 by 1920 gives about 1.78;
    // without the casts the integer division would give 1.
    if (screen.width > 0) {
        aspectRatio_ = float(screen.height) / float(screen.width);
    }
}

void UIManager::OnDestroy() {
    connections_.Clear();
    levelEndTimer_.Stop();
    // Only the registered manager clears the pointer, so destroying a second, inert one leaves the
    // first in charge.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

// --- windows ----------------------------------------------------------------------------------

WindowUI* UIManager::Create(EScreenType type, Transform* parent, bool inject) {
    const std::string name = ScreenTemplateName(type);
    // A type without a layout gives null, and the callers test for it.
    if (!container_ || !container_->HasTemplate(name)) {
        return nullptr;
    }
    // The plain (not injected) creation still goes through the template: the container is the
    // only place the layouts are kept; the overlay's components need no services.
    (void)inject;
    GameObject* object = container_->Instantiate(name, parent);
    if (!object) {
        return nullptr;
    }
    WindowUI* window = object->GetComponent<WindowUI>();
    if (window) {
        window->screenType = type;
    }
    return window;
}

WindowUI* UIManager::GetScreen(EScreenType type) {
    UIManager* m = instance_;
    if (!m) {
        return nullptr;
    }
    // Each type is created once and then reused with its state. A failed creation is not stored,
    // so the next call tries again.
    if (auto it = m->screens_.find(type); it != m->screens_.end()) {
        return it->second;
    }
    WindowUI* window = m->Create(type, m->screensRoot, true);
    if (window) {
        m->screens_[type] = window;
    }
    return window;
}

WindowUI* UIManager::ShowScreen(EScreenType type) {
    // Showing any other window ends the revive offer. The second-chance window is excepted because
    // LevelFinishShow has just set the flag for it.
    if (type != EScreenType::SecondChanceScreen) {
        reviveScreen = false;
    }
    UIManager* m = instance_;
    if (m) {
        m->CallOnBeforeScreenShow(type);
    }
    WindowUI* window = m ? GetScreen(type) : nullptr;
    // Returns before the stack is touched, so a window that cannot be made leaves the present one
    // on screen.
    if (!window) {
        Log::Error("Error! UIManager returning null for {} with reviveScreen {}.",
                   ScreenTypeName(type), reviveScreen ? "True" : "False");
        return nullptr;
    }
    // The covered window is hidden but stays in the stack, which is how GoBack can bring it back.
    if (!m->stack_.empty()) {
        m->stack_.back()->Hide();
    }
    if (type == EScreenType::MainMenuScreen) {
        m->GamePlayHUDHide();
    }
    m->stack_.push_back(window);
    window->Show();
    return window;
}

void UIManager::GoBack() {
    UIManager* m = instance_;
    if (!m || m->stack_.empty()) {
        return;
    }
    WindowUI* top = m->stack_.back();
    top->Hide();
    auto it = std::find(m->stack_.begin(), m->stack_.end(), top);
    m->stack_.erase(it);
    // With the menu and the shop stacked, the shop is hidden and removed and the menu is shown
    // again. After the last window nothing takes its place.
    if (!m->stack_.empty()) {
        m->stack_.back()->Show();
    }
}

void UIManager::HideAllScreens() {
    UIManager* m = instance_;
    if (!m || m->stack_.empty()) {
        return;
    }
    // Only the top window is in view, as ShowScreen hides the one it covers, so hiding that one is
    // enough before the stack is emptied.
    m->stack_.back()->Hide();
    EmptyStack();
}

void UIManager::EmptyStack() {
    if (instance_) {
        instance_->stack_.clear();
    }
}

void UIManager::HideScreen(EScreenType type) {
    UIManager* m = instance_;
    if (!m) {
        return;
    }
    for (auto it = m->stack_.begin(); it != m->stack_.end(); ++it) {
        if ((*it)->ScreenType() == type) {
            // Copied before the erase, which makes the iterator invalid; for the same reason the
            // loop ends at the first match. Unlike GoBack, this does not show the window
            // underneath.
            WindowUI* w = *it;
            m->stack_.erase(it);
            w->Hide();
            return;
        }
    }
}

void UIManager::ShowWaitingScreen() {
    UIManager* m = instance_;
    if (!m) {
        return;
    }
    // Kept apart from screens_ and stack_: showing it does not hide the window below, and
    // HideAllScreens leaves it alone.
    if (!m->waiting_) {
        m->waiting_ = m->Create(EScreenType::WaitingScreen, m->waitingRoot, false);
    }
    if (m->waiting_) {
        m->waiting_->Show();
    }
}

void UIManager::HideWaitingScreen() {
    if (instance_ && instance_->waiting_) {
        instance_->waiting_->Hide();
    }
}

void UIManager::ShowRateUs() {
    if (!rateUs_) {
        rateUs_ = Create(EScreenType::RateUsScreen, waitingRoot, true);
    }
    if (rateUs_) {
        rateUs_->Show();
    }
}

// --- the HUD ------------------------------------------------------------------------------------

void UIManager::GamePlayHUDShow() {
    // Created at the first play and reused for later levels.
    if (!hud_) {
        WindowUI* w = Create(EScreenType::Gameplay, hudRoot, true);
        hud_ = dynamic_cast<GamePlayUI*>(w);
    }
    if (hud_) {
        hud_->Show();
    }
}

void UIManager::GamePlayHUDHide() {
    if (hud_) {
        hud_->Hide();
    }
}

void UIManager::ForceHideAll() {
    if (hud_) {
        hud_->ForceHide();
    }
    // Looks in the cache and does not call GetScreen, which would create the window just to hide
    // it.
    if (auto it = screens_.find(EScreenType::GameOverScreen); it != screens_.end()) {
        it->second->ForceHide();
    }
}

// --- the game's state ---------------------------------------------------------------------------

void UIManager::OnGameControlStateChange(const GameManager::StateChange& change) {
    using S = GameManager::State;
    // Cleaning up by the old state comes before the switch on the new one; the other way round,
    // the menu just pushed would be hidden again. Leaving GamePlay clears nothing here, so the HUD
    // stays until the finish is left or the menu opens.
    if (change.oldState == S::MainMenu) {
        HideAllScreens();
    } else if (change.oldState == S::GameFinish) {
        GamePlayHUDHide();
        HideAllScreens();
    }
    // A new attempt or a return to the menu drops an end window that is still waiting for its
    // delay, so it cannot open over the new state.
    if (change.newState == S::GamePlay || change.newState == S::MainMenu) {
        ReArmLevelEnd();
    }
    switch (change.newState) {
        case S::GameFinish:
            LevelFinishShow();
            break;
        case S::GamePlay:
            GamePlayHUDShow();
            break;
        case S::MainMenu:
            ShowScreen(EScreenType::MainMenuScreen);
            break;
    }
}

void UIManager::ReArmLevelEnd() {
    levelEndRouted_ = false;
    levelEndTimer_.Stop();
}

void UIManager::LevelFinishShow() {
    const float progress = progress_   ? progress_->CurrentProgressNormalized
                           : gamePlay_ ? gamePlay_->ProgressControl().CurrentProgressNormalized
                                       : 0.0f;
    // The cast cuts off the fraction: 0.579 becomes 57. It is set before the test below, so a
    // repeated call still refreshes it.
    GamePlayUI::LevelProgressWhenFailed = int(progress * 100.0f);
    const bool won = gamePlay_ && gamePlay_->IsWon();
    if (levelEndRouted_) {
        return;  // this attempt's end screen is already on its way
    }
    // Set before the outcome is chosen, so whichever branch follows, an attempt is paid and routed
    // once until ReArmLevelEnd.
    levelEndRouted_ = true;
    if (GamePlayUI::ToggleChallengeTimerAction.HasListeners()) {
        GamePlayUI::ToggleChallengeTimerAction.Invoke(false, won);
    }
    if (!won) {
        // With this flag on, a loss queues no window from here.
        if (GameManager::GameOverScreenEnabled) {
            return;
        }
        const bool multiplayer = world_ && world_->CurrentWorld() == WorldType::Multiplayer;
        // A revive is offered outside multiplayer only. While an offer is open another loss adds
        // nothing; HideReviveScreen clears the flag, so a later loss can offer one again.
        if (gameManager_ && gameManager_->NeedRevive() && !multiplayer) {
            if (reviveScreen) {
                return;
            }
            reviveScreen = true;
            ShowLevelEnd(EScreenType::SecondChanceScreen);
            return;
        }
    }
    if (won && gameManager_ && gameDataService_) {
        // Paid at the finish, in the frame that saves the level's progress: a quit or a focus
        // loss before the game-over window opens must not keep the level and lose its gems.
        const int gems = gameManager_->GemsReward();
        // Written ahead of AddGems, so the reward comes before the "gems" event that the new
        // balance leads to.
        if (events_) {
            events_->Write("reward", {{"kind", "level"}, {"gems", gems}});
        }
        gameDataService_->PlayerProgressService().AddGems(gems);
    }
    ShowLevelEnd(EScreenType::GameOverScreen);
}

void UIManager::ShowLevelEnd(EScreenType type) {
    // One end window can be pending at a time: a later request replaces the earlier one and starts
    // the delay afresh.
    levelEndTimer_.Stop();
    levelEndTimer_ =
        GetEngine().Async().Timer(*this, kLevelEndDelay, [this, type] { ShowScreen(type); });
}

void UIManager::HideReviveScreen() {
    reviveScreen = false;
    if (auto it = screens_.find(EScreenType::SecondChanceScreen); it != screens_.end()) {
        it->second->ForceHide();
    }
    // The revived attempt goes on to an end of its own, which LevelFinishShow would ignore if it
    // were not armed again.
    ReArmLevelEnd();
}

void UIManager::OnBackKey() {
    // An open menu panel takes the key first: when ClosePanel returns true, the window stack is
    // left as it is.
    if (MainMenuUI* menu = MainMenuUI::Instance(); menu && menu->IsShown() && menu->ClosePanel()) {
        return;
    }
    // The last window is kept, so the back key cannot leave the player with an empty screen.
    if (stack_.size() > 1) {
        GoBack();
    }
}

// --- seams --------------------------------------------------------------------------------------

void UIManager::ToggleEndlessLobby(bool on) {
    // Acts only on a menu that exists. A call made earlier is dropped, not remembered; the other
    // menu calls below work the same way.
    if (MainMenuUI* menu = MainMenuUI::Instance()) {
        menu->ToggleEndlessLobby(on);
    }
}

void UIManager::ToggleNicknamePopUp(bool on) {
    if (NicknamePopUp* popup = NicknamePopUp::Instance()) {
        popup->ToggleNicknamePopUp(on);
    }
}

void UIManager::ToggleSettingsButton(bool on) {
    if (MainMenuUI* menu = MainMenuUI::Instance()) {
        menu->ToggleSettingsBtn(on);
    }
}

void UIManager::ToggleChallengesButton(bool on) {
    if (MainMenuUI* menu = MainMenuUI::Instance()) {
        menu->ToggleChallengesBtn(on);
    }
}

void UIManager::ToggleVipModeButton(bool on) {
    if (MainMenuUI* menu = MainMenuUI::Instance()) {
        menu->ToggleVipModeButton(on);
    }
}

void UIManager::ToggleGameModes(bool on) {
    if (MainMenuUI* menu = MainMenuUI::Instance()) {
        menu->ToggleGameModes(on);
    }
}

void UIManager::OpenTowerJumpLevels() {
    if (MainMenuUI* menu = MainMenuUI::Instance()) {
        menu->OpenTowerJumpLevels();
    }
}

void UIManager::ToggleChallengeTimer(bool on, bool isWin) {
    // Goes through the shared action and not through hud_, so whoever listens gets it, whether or
    // not this manager has created the HUD.
    GamePlayUI::ToggleChallengeTimerAction.Invoke(on, isWin);
}

void UIManager::ChallengeJump() {
    GamePlayUI::ChallengeJump.Invoke();
}

void UIManager::SetChallengesUI() {
    // Does nothing before the first GamePlayHUDShow, which is what creates the HUD.
    if (hud_) {
        hud_->SetChallengesUI();
    }
}

void UIManager::UpdateTowerJumpStars() {
    if (hud_) {
        hud_->UpdateTowerJumpStars();
    }
}

}  // namespace bh
