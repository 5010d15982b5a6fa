/*
 * Offers a revive while a countdown runs, and passes to the game-over screen when the offer is
 * declined or runs out. Each show refills the counter and rewrites the texts from the static
 * results that GameManager and GamePlayUI hold for the lost attempt. Update then lowers the
 * counter for as long as the countdown root is active, so hiding that root is what stops it. The
 * revive itself runs from the ad's reward callback, not from the button press.
 */
#include "ui/SecondChanceScreen.h"

#include <algorithm>
#include <cmath>

#include "data/game_data_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "gameplay/gameplay_ads.h"
#include "platform/analytics_sdk.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "ui/GamePlayUI.h"
#include "ui/UIManager.h"
#include "ui/ui_kit.h"

namespace bh {

// The ads seam falls back to its null object, so Update and OnSecondChanceClick use it unchecked.
// The other three may stay null and are tested where they are used.
void SecondChanceScreen::Construct(Container& container) {
    WindowUI::Construct(container);
    gameManager_ = container.TryResolve<GameManager>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    bottle_ = container.TryResolve<BottleControl>();
    ads_ = container.TryResolve<IGameplayAds>();
    if (!ads_) {
        ads_ = &IGameplayAds::Null();
    }
}

void SecondChanceScreen::SecondChanceStart() {
    secondChanceCounter_ = secondChanceTime;
    uikit::SetActive(secondChanceRoot, true);
    uikit::SetActive(noThanksBtn, false);
    if (secondChanceTimeImage) {
        secondChanceTimeImage->SetFillAmount(1);
    }
}

void SecondChanceScreen::OnShowBegin() {
    // The show event of the window base is not raised for this screen.
    SecondChanceStart();
    if (failReasonText) {
        uikit::SetActive(&failReasonText->gameObject(), false);
    }
    if (completePercentText) {
        // The cap keeps a lost attempt from reading as finished: a progress of 100 shows as "99%".
        completePercentText->SetText(
            std::to_string(std::min(GamePlayUI::LevelProgressWhenFailed, 99)) + "%");
        uikit::SetActive(&completePercentText->gameObject(), true);
    }
    if (diamondsValueText && gameDataService_) {
        diamondsValueText->SetText(
            std::to_string(gameDataService_->PlayerProgressService().Gems()));
    }
    // Only an attempt ended by its limit has a limit to name; a fall or a fire has none.
    if (GameManager::ChallengeType != ChallengeType::None && !GameManager::TouchedGround &&
        GamePlayUI::LimitFailed && failReasonText) {
        failReasonText->SetText(GameManager::FailReasonTime ? "OUT OF TIME" : "NO JUMPS LEFT");
        uikit::SetActive(&failReasonText->gameObject(), true);
    }
    // Also clears the "NEW RECORD!" that an earlier endless show may have left in this text.
    if (completedText) {
        completedText->SetText("COMPLETED");
    }
    if (traveledDistanceText) {
        uikit::SetActive(&traveledDistanceText->gameObject(), false);
    }
    uikit::SetActive(personalBestObj, false);
    if (GameManager::CurrentGameMode() == GameMode::Endless) {
        if (completePercentText) {
            uikit::SetActive(&completePercentText->gameObject(), false);
        }
        const float d = bottle_ ? bottle_->TraveledDistance() : 0.0f;
        if (traveledDistanceText) {
            traveledDistanceText->SetText(std::to_string(int(std::floor(d))) + " m");
            uikit::SetActive(&traveledDistanceText->gameObject(), true);
        }
        // Without the data service the record counts as 0, so any positive distance beats it.
        const float record =
            gameDataService_ ? gameDataService_->EndlessMode().EndlessModeRecord() : 0.0f;
        // Compares the exact distances, not the floored texts: 12.9 against a record of 12.4 is a
        // new record although both read "12 m". An equal distance is not a record.
        if (d > record) {
            if (completedText) {
                completedText->SetText("NEW RECORD!");
            }
        } else {
            uikit::SetActive(personalBestObj, true);
            if (personalBestText) {
                personalBestText->SetText(std::to_string(int(std::floor(record))) + " m");
            }
        }
    }
}

void SecondChanceScreen::Update() {
    if (!secondChanceRoot || !secondChanceRoot->ActiveInHierarchy()) {
        return;
    }
    if (ads_->IsRewardedPlaying()) {
        return;  // the countdown stands still for the whole ad
    }
    secondChanceCounter_ -= GetTime().deltaTime;
    // The counter can drop below 0 in its last frame, hence the clamp. With 2.4 s of 3 s left the
    // fill is 0.8 and the text, rounded up, still reads "3"; it reads "0" only once the time is
    // up.
    if (secondChanceTimeImage) {
        secondChanceTimeImage->SetFillAmount(std::max(0.0f, secondChanceCounter_) /
                                             secondChanceTime);
    }
    if (counterText) {
        counterText->SetText(std::to_string(int(std::ceil(std::max(0.0f, secondChanceCounter_)))));
    }
    // With the default times this holds from 3 - 1 = 2 s left downwards.
    if (secondChanceCounter_ <= secondChanceTime - showThanksDelay) {
        uikit::SetActive(noThanksBtn, true);
    }
    if (secondChanceCounter_ <= 0) {
        // Switching the root off makes the check at the top of Update return from the next frame
        // on, so the game-over screen is requested once.
        uikit::SetActive(secondChanceRoot, false);
        uikit::SetActive(noThanksBtn, false);
        UIManager::ShowScreen(EScreenType::GameOverScreen);
    }
}

void SecondChanceScreen::OnNoThanksBtnClick() {
    uikit::SetActive(secondChanceRoot, false);
    uikit::SetActive(noThanksBtn, false);
    UIManager::ShowScreen(EScreenType::GameOverScreen);
}

void SecondChanceScreen::OnSecondChanceClick() {
    UIManager::reviveScreen = false;
    // The reward can arrive after this screen is gone; the handle then gives null and the reward
    // is dropped, where a plain `this` would dangle.
    Handle<SecondChanceScreen> self(this);
    ads_->ShowRewarded(
        [self] {
            if (SecondChanceScreen* s = self.Get()) {
                s->OnReward();
            }
        },
        "level_revive", "core_revive");
}

// The analytics service is looked up per reward and may be missing, which skips only the event.
// Modes that fall to the default case revive without logging an event here.
void SecondChanceScreen::OnReward() {
    if (!gameManager_) {
        return;
    }
    IAnalyticsSdk* analytics = GetScene().GetContainer()
                                   ? GetScene().GetContainer()->TryResolve<IAnalyticsSdk>()
                                   : nullptr;
    switch (GameManager::CurrentGameMode()) {
        case GameMode::TowerJump:
            if (analytics) {
                analytics->LogEvent("rewarded_revive_tower_mode", {});
            }
            gameManager_->TowerJumpRevive();
            break;
        case GameMode::Endless:
            if (analytics) {
                analytics->LogEvent("rewarded_revive_end_mode", {});
            }
            gameManager_->EndlessRevive();
            gameManager_->ReviveUsed = true;
            break;
        default:
            gameManager_->LevelRevive();
            break;
    }
}

}  // namespace bh
