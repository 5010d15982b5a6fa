/*
 * Runs a menu card that stays locked until its game mode is earned. Start launches a routine that
 * waits for the remote configuration, then either unlocks at once or reads the required level and
 * compares it with the player's progress. CheckIsUnlocked can also be called from outside and does
 * nothing before the fetch. Both paths end in UnlockGameMode, which updates the widgets and tells
 * the mode service.
 */
#include "meta/GameModeItem.h"

#include "data/game_data_service.h"
#include "data/player_progress_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/gameplay_seams.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"
#include "ui/ui_seams.h"

namespace bh {

void GameModeItem::Construct(Container& container) {
    gameManager_ = container.TryResolve<GameManager>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    prefs_ = container.TryResolve<IPreferenceStore>();
    services_ = container.TryResolve<IScreensServices>();
    // The null object keeps services_ usable without checks; the other pointers may stay null and
    // are tested at each use.
    if (!services_) {
        services_ = &IScreensServices::Null();
    }
    screens_ = container.TryResolve<IGameplayScreens>();
}

void GameModeItem::Awake() {
    if (playBtn) {
        // The listener is added for good, so it reaches the card through a handle and does nothing
        // once the card is gone.
        Handle<GameModeItem> self(this);
        playBtn->onClick.AddForever([self] {
            if (GameModeItem* s = self.Get()) {
                s->OnPlayBtnClicked();
            }
        });
    }
}

void GameModeItem::Start() {
    remoteWait_ = GetEngine().Async().StartRoutine(*this, WaitForRemoteConfiguration());
}

std::string GameModeItem::UnlockText(int level) {
    return "REACH LEVEL " + std::to_string(level) + " TO UNLOCK";
}

Task<> GameModeItem::WaitForRemoteConfiguration() {
    // The routine belongs to this card and ends with it.
    IScreensServices* services = services_;
    co_await WaitUntil([services] { return services->RemoteConfigFetched(); });
    // A mode that is already unlocked skips the level test, whatever level is configured.
    if (gameDataService_ &&
        gameDataService_->GameModesService().IsModeUnlocked(gameModeData.gameMode)) {
        UnlockGameMode();
        co_return;
    }
    ReadUnlockLevel();
    CheckIsUnlocked();
}

void GameModeItem::ReadUnlockLevel() {
    const char* key = gameModeData.gameMode == GameMode::TowerJump ? "tower_jump_unlock"
                      : gameModeData.gameMode == GameMode::Endless ? "endless_unlock"
                                                                   : nullptr;
    // A mode without a key keeps its present unlockLevel and text.
    if (!key) {
        return;
    }
    // A missing store or key gives 0, which a player with no progress (level 1) already meets.
    unlockLevel = prefs_ ? prefs_->GetInt(key, 0) : 0;
    if (unlockLevelText) {
        unlockLevelText->SetText(UnlockText(unlockLevel));
    }
}

void GameModeItem::CheckIsUnlocked() {
    if (!services_->RemoteConfigFetched() || !gameDataService_) {
        return;
    }
    // The menu may check a card before the card's own start read its unlock level.
    if (!unlocked_) {
        ReadUnlockLevel();
    }
    // The player's level is one above the total progress: with unlockLevel 10, a progress of 9
    // unlocks and 8 does not. The saturated add keeps a huge progress from wrapping to a negative
    // level.
    const int level = AddSaturated(gameDataService_->PlayerProgressService().TotalProgress(), 1);
    if (gameDataService_->GameModesService().IsModeUnlocked(gameModeData.gameMode) ||
        level >= unlockLevel) {
        UnlockGameMode();
    }
}

// May run again on later checks; it sets the same widget states each time, and nothing here locks
// the card again.
void GameModeItem::UnlockGameMode() {
    unlocked_ = true;
    uikit::SetActive(gameModeImage, true);
    if (unlockLevelText) {
        unlockLevelText->gameObject().SetActive(false);
    }
    uikit::SetActive(lockImage, false);
    if (backImage) {
        backImage->SetColor(unlockedColor);
    }
    if (playBtn) {
        playBtn->SetInteractable(true);
    }
    if (gameDataService_) {
        gameDataService_->GameModesService().UnlockGameMod(gameModeData.gameMode);
    }
}

// Does not test the lock itself; UnlockGameMode is what makes the button interactable.
void GameModeItem::OnPlayBtnClicked() {
    if (gameManager_) {
        gameManager_->PrepareModeScene(gameModeData.gameMode);
    }
    if (screens_) {
        screens_->ToggleSettingsButton(true);
    }
}

}  // namespace bh
