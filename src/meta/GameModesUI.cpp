/*
 * Switches one panel between the mode cards and the tower-jump level list, and pays the all-stars
 * reward from the list. Toggle refreshes the cards' locks and then schedules the actual show or
 * hide, while towerJumpLevelsOpened decides whether a close leaves the list or the whole panel.
 * The list and its reward block are redrawn from the stored results by
 * SetParametersForTowerJumpLevels, so a claim writes its flag first and redraws afterwards. The
 * layout must have set the widget pointers before Awake, which binds the buttons once.
 */
#include "meta/GameModesUI.h"

#include "data/bottle_service.h"
#include "data/game_data_service.h"
#include "data/player_progress_service.h"
#include "gameplay/gameplay_seams.h"
#include "meta/GameModeItem.h"
#include "meta/TowerJumpLevelItem.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/RateUsScreen.h"
#include "ui/ShopBottleItemView.h"
#include "ui/ui_kit.h"

namespace bh {

void GameModesUI::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
    screens_ = container.TryResolve<IGameplayScreens>();
}

void GameModesUI::Awake() {
    instance_ = this;
    // The click handlers look the panel up through this handle and do nothing when it yields null,
    // so they don't depend on a raw pointer kept by the button.
    Handle<GameModesUI> self(this);
    auto bind = [&](Button* b, auto fn) {
        if (b) {
            b->onClick.AddForever([self, fn] {
                if (GameModesUI* s = self.Get()) {
                    fn(*s);
                }
            });
        }
    };
    bind(closeBtn, [](GameModesUI& s) { s.Close(); });
    bind(claimRewardBtn, [](GameModesUI& s) { s.OnClaimRewardBtnClick(); });
    bind(tapToContinueBtn, [](GameModesUI& s) { s.OnTapToContinueClick(); });
    if (claimBtnRect) {
        ShakeOptions shake;
        shake.strength = {0, 0, 5};
        shake.vibrato = 10;
        shake.randomness = 90;
        shake.fadeOut = true;
        claimShake_ = GetEngine().Tweens().ShakeRotation(*claimBtnRect, 1.0f, shake).SetLoops(-1);
        // It shakes while the panel is open (a closed panel needs no frames of layout).
        claimShake_.Pause();
    }
    // This handler captures the raw pointer and the event is static, so OnDestroy has to
    // disconnect it.
    rateUsConn_ =
        RateUsScreen::StateChanged.Add([this](bool shown) { OnRateUsScreenStateChanged(shown); });
}

void GameModesUI::Start() {
    // The comparison is strict: a screen 2350 high keeps the layout's position, one of 2351 moves
    // the button to y = -90. The x coordinate is kept.
    if (backBtnRect && float(GetEngine().GetInput().Screen().height) > kTallScreenHeight) {
        Vector2 pos = backBtnRect->AnchoredPosition();
        pos.y = kTallScreenBackY;
        backBtnRect->SetAnchoredPosition(pos);
    }
    // The reward's bottle is the UniqueSkin1 model turning in its place, drawn by the screens'
    // UI camera like the shop's tiles; without a model the drawn bottle stays.
    for (const RewardBottlePlace& p : rewardBottles) {
        if (!p.place) {
            continue;
        }
        GameObject& holder =
            uikit::Box(GetScene(), "Model", &p.place->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
        // A place with scale 0.5 gets 360 * 0.5 = 180 canvas units per model unit.
        const float s = kModelUnits * p.scale;
        holder.transform().SetLocalScale({s, s, s});
        if (ShopBottleItemView::CreateSkinModel(GetScene(), bottlesSettings,
                                                EBottleType::UniqueSkin1, holder.transform())) {
            // The drawn picture is hidden only after the model was created, so a failed creation
            // leaves the picture in view.
            if (Transform* picture = p.place->transform().Find("Picture")) {
                picture->gameObject().SetActive(false);
            }
        }
    }
}

void GameModesUI::OnDestroy() {
    rateUsConn_.Disconnect();
    toggle_.Stop();
    // A newer panel may already have taken the slot in its Awake; only the current owner clears
    // it.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

// --- opening and closing ----------------------------------------------------------------------

void GameModesUI::Toggle(bool open) {
    if (open) {
        for (GameModeItem* card : gamemodes) {
            if (card) {
                card->CheckIsUnlocked();
            }
        }
    } else {
        // Leaving the list here makes the next opening start on the mode cards. The hide below
        // also covers a close made while the list was not open.
        if (towerJumpLevelsOpened) {
            CloseTowerJumpLevels();
        }
        HideRewardBlock();
    }
    // The flag changes at once while root follows on the timer, so IsOpen and CloseTop answer for
    // the state last asked for, not for what is drawn this frame.
    open_ = open;
    // A pending switch is dropped before the new one is set, so an open followed at once by a
    // close ends closed and applies only the second.
    toggle_.Stop();
    Handle<GameObject> panel(root);
    // The timer belongs to this panel and dies with it.
    toggle_ = GetEngine().Async().Timer(*this, 0, [this, panel, open] {
        uikit::SetActive(panel.Get(), open);
        if (open) {
            claimShake_.Play();
        } else {
            claimShake_.Pause();
        }
    });
}

bool GameModesUI::IsOpen() const {
    return open_;
}

// Uses up one Back press and tells whether it did. With the reward window up over the level list,
// the first press dismisses the window, the second leaves the list and the third closes the panel.
bool GameModesUI::CloseTop() {
    if (!open_) {
        return false;
    }
    if (rewardUI && rewardUI->ActiveSelf()) {
        OnTapToContinueClick();
        return true;
    }
    Close();
    return true;
}

void GameModesUI::Close() {
    if (towerJumpLevelsOpened) {
        CloseTowerJumpLevels();
        // The panel stays open after leaving the list; it takes another call to reach
        // Toggle(false) and bring the settings button back.
        return;
    }
    Toggle(false);
    if (screens_) {
        screens_->ToggleSettingsButton(true);
    }
}

void GameModesUI::OpenTowerJumpLevels() {
    towerJumpLevelsOpened = true;
    uikit::SetActive(towerJumpLevelsObj, true);
    uikit::SetActive(towerJumpTopPanel, true);
    uikit::SetActive(towerJumpReward, true);
    // The mode cards and their scroll area give way to the list. CloseTowerJumpLevels reverses
    // these switches, so an object added to one method belongs in the other too.
    uikit::SetActive(gameModesObj, false);
    SetParametersForTowerJumpLevels();
    uikit::SetActive(scrollRectObj, false);
}

void GameModesUI::CloseTowerJumpLevels() {
    towerJumpLevelsOpened = false;
    uikit::SetActive(towerJumpLevelsObj, false);
    uikit::SetActive(towerJumpTopPanel, false);
    uikit::SetActive(towerJumpReward, false);
    HideRewardBlock();
    uikit::SetActive(gameModesObj, true);
    uikit::SetActive(scrollRectObj, true);
    if (screens_) {
        screens_->ToggleVipModeButton(true);
    }
}

void GameModesUI::HideRewardBlock() {
    uikit::SetActive(towerJumpRewardObj, false);
    uikit::SetActive(towerJumpRewardReadyObj, false);
    uikit::SetActive(towerJumpRewardClaimedObj, false);
}

// --- the level list ---------------------------------------------------------------------------

int GameModesUI::CollectedStars() const {
    if (!gameDataService_) {
        return 0;
    }
    // The results of the listed levels; a level never finished (a gap) counts 0.
    ITowerJumpMode& tower = gameDataService_->TowerJumpMode();
    int sum = 0;
    // Levels count from 1 while the vector counts from 0. The loop goes by the vector's size and
    // not by its pointers, so a null card's level still counts, in step with TotalStars.
    for (int i = 1; i <= int(towerJumpLevels.size()); ++i) {
        sum = AddSaturated(sum, tower.GetTowerJumpLevelResult(i));
    }
    return sum;
}

void GameModesUI::SetParametersForTowerJumpLevels() {
    for (size_t i = 0; i < towerJumpLevels.size(); ++i) {
        if (towerJumpLevels[i]) {
            towerJumpLevels[i]->SetParameters(int(i) + 1);
        }
    }
    const int collected = CollectedStars();
    const int total = TotalStars();
    if (collectedStarsText) {
        collectedStarsText->SetText(std::to_string(collected) + "/" + std::to_string(total));
    }
    const bool claimed =
        gameDataService_ && gameDataService_->TowerJumpMode().TowerJumpRewardClaimed();
    // With 10 cards the total is 30: 29 stars keep the waiting face, 30 show the claim face, or
    // the claimed face once the flag is stored.
    if (collected >= total) {
        uikit::SetActive(towerJumpRewardObj, false);
        uikit::SetActive(towerJumpRewardReadyObj, !claimed);
        uikit::SetActive(towerJumpRewardClaimedObj, claimed);
    } else {
        // Closing the list hides the block's faces; below the total it shows what waits.
        uikit::SetActive(towerJumpRewardObj, true);
        uikit::SetActive(towerJumpRewardReadyObj, false);
        uikit::SetActive(towerJumpRewardClaimedObj, false);
    }
}

bool GameModesUI::IsPreviousLevelCompleted(int levelIndex) const {
    // Level 5 asks for the result of level 4 and needs more than 0. Without game data the answer
    // is false.
    return gameDataService_ &&
           gameDataService_->TowerJumpMode().GetTowerJumpLevelResult(levelIndex - 1) > 0;
}

TowerJumpLevelItem* GameModesUI::GetLastAvailableLevel() const {
    TowerJumpLevelItem* last = nullptr;
    for (TowerJumpLevelItem* card : towerJumpLevels) {
        // The scan does not stop at a locked card: with cards 1, 2 and 5 unlocked it returns card
        // 5.
        if (card && card->isUnlocked) {
            last = card;
        }
    }
    return last;
}

void GameModesUI::LastPlayableLevelAnimation() {
    if (TowerJumpLevelItem* card = GetLastAvailableLevel()) {
        card->PlayBtnAnimation();
    }
}

// --- the all-stars reward ---------------------------------------------------------------------

void GameModesUI::OnClaimRewardBtnClick() {
    // The stored flag is the guard against a second payment: a repeated click skips the grants and
    // only redraws the block.
    if (gameDataService_ && !gameDataService_->TowerJumpMode().TowerJumpRewardClaimed()) {
        gameDataService_->BottleService().SetIsUnlockedBottle(EBottleType::UniqueSkin1, true,
                                                              "UniqueSkin1", "Tower_Jump_Reward");
        gameDataService_->PlayerProgressService().AddGems(kRewardGems);
        uikit::SetActive(rewardUI, true);
        // The block's model would draw over the window's dim.
        uikit::SetActive(towerJumpRewardBottle, false);
        // The flag has to be stored before the refresh below, which reads it to change from the
        // claim face to the claimed face.
        gameDataService_->TowerJumpMode().SetTowerJumpRewardClaimed(true);
    }
    SetParametersForTowerJumpLevels();
}

void GameModesUI::OnTapToContinueClick() {
    uikit::SetActive(rewardUI, false);
    // The bottle stays hidden if the rate-us window is still up; its own closing event then brings
    // the bottle back.
    uikit::SetActive(towerJumpRewardBottle, !rateUsShown_);
}

void GameModesUI::OnRateUsScreenStateChanged(bool shown) {
    rateUsShown_ = shown;
    uikit::SetActive(towerJumpRewardBottle, !shown);
}

}  // namespace bh
