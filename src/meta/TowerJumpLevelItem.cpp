/*
 * Fills one level card and starts its level when play is pressed. SetParameters runs first, since
 * the unlock check and the click both use the level index it stores. UnlockLevel then sets the
 * flag that decides which way a click goes. Services, menu and widgets may each be absent, and the
 * step that needs one is then skipped.
 */
#include "meta/TowerJumpLevelItem.h"

#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/gameplay_seams.h"
#include "meta/GameModesUI.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

void TowerJumpLevelItem::Construct(Container& container) {
    gameManager_ = container.TryResolve<GameManager>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    screens_ = container.TryResolve<IGameplayScreens>();
}

void TowerJumpLevelItem::Awake() {
    if (playBtn) {
        // The listener is not removed when the card goes away, so it looks the card up at each
        // click and does nothing once it is gone.
        Handle<TowerJumpLevelItem> self(this);
        playBtn->onClick.AddForever([self] {
            if (TowerJumpLevelItem* s = self.Get()) {
                s->OnPlayBtnClicked();
            }
        });
    }
}

std::string TowerJumpLevelItem::LevelLabel(int index) {
    return std::string(index <= 9 ? "LEVEL 0" : "LEVEL ") + std::to_string(index);
}

void TowerJumpLevelItem::SetParameters(int index) {
    levelIndex = index;
    if (levelText) {
        levelText->SetText(LevelLabel(index));
    }
    const int earned =
        gameDataService_ ? gameDataService_->TowerJumpMode().GetTowerJumpLevelResult(index) : 0;
    if (earned > 0) {
        stars.UpdateStars(earned);
    }
    CheckIsUnlocked();
}

void TowerJumpLevelItem::CheckIsUnlocked() {
    // Level 1 is tested first and so opens even without a menu; the other levels stay as they are
    // when there is no menu to ask.
    if (levelIndex == 1 || (gameModesUI && gameModesUI->IsPreviousLevelCompleted(levelIndex))) {
        UnlockLevel();
    }
}

void TowerJumpLevelItem::UnlockLevel() {
    if (backgroundImage) {
        backgroundImage->SetColor(unlockedLevelColor);
    }
    uikit::SetActive(lockImage, false);
    if (playBtnImage) {
        playBtnImage->SetColor(unlockedLevelBtnColor);
    }
    uikit::SetActive(starsObj, true);
    isUnlocked = true;
}

void TowerJumpLevelItem::PlayBtnAnimation() {
    if (!playBtnRect) {
        return;
    }
    TweenManager& tweens = GetEngine().Tweens();
    // A second tap can land while the last shake is still running. Ending that shake and setting
    // the rotation back to zero starts the new one from upright, so no tilt is left behind or
    // added up.
    tweens.KillTweensOf(Owner(playBtnRect->gameObject()));
    playBtnRect->SetLocalEulerAngles({0, 0, 0});
    ShakeOptions shake;
    shake.strength = {0, 0, kShakeStrength};
    shake.vibrato = 10;
    shake.randomness = 90;
    shake.fadeOut = true;
    tweens.ShakeRotation(*playBtnRect, kShakeSeconds, shake);
}

void TowerJumpLevelItem::OnPlayBtnClicked() {
    if (!isUnlocked) {
        if (gameModesUI) {
            gameModesUI->LastPlayableLevelAnimation();
        }
        return;
    }
    if (gameManager_) {
        gameManager_->PrepareSceneForTowerJump(towerJumpData, levelIndex);
    }
    if (gameModesUI) {
        gameModesUI->Toggle(false);
    }
    if (screens_) {
        screens_->ToggleSettingsButton(true);
        screens_->ToggleChallengesButton(false);
    }
}

}  // namespace bh
