/*
 * Turns one challenge's data and its saved results into what a card shows, and passes its clicks
 * on. Construct has to supply the services before SetParameters, which stores the data, adds the
 * card to the screen's normal or hard list and runs the first refresh. Later refreshes run from
 * UpdateBestResult through UpdateIsUnlocked to EnableRestartBtn, which picks the visible widgets
 * from isUnlocked and hasBestResult. Start and restart clicks go to the screen, which decides
 * whether the level may begin.
 */
#include "meta/Challenge.h"

#include <cmath>
#include <cstdio>

#include "data/game_data_service.h"
#include "data/reward_service.h"
#include "gameplay/gameplay_ads.h"
#include "meta/ChallengesUI.h"
#include "meta/meta_events.h"
#include "platform/container.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

void SetShown(const Component* c, bool on) {
    if (c) {
        uikit::SetActive(&c->gameObject(), on);
    }
}

}  // namespace

std::string Challenge::FormatTime(float seconds) {
    // Rounding to whole hundredths comes before the split, so a carry reaches every part: 59.999 s
    // becomes 6000 hundredths and reads "01:00:00", not "00:59:100". Negative times count as zero,
    // and minutes wrap after 99.
    const long long hundredths = std::llround(std::max(0.0f, seconds) * 100.0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", (hundredths / 6000) % 100,
                  (hundredths / 100) % 60, hundredths % 100);
    return buffer;
}

void Challenge::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
    rewardService_ = container.TryResolve<IRewardService>();
}

void Challenge::Awake() {
    // The click handlers hold a handle, not this, so a click after the card is gone finds nothing
    // and does nothing.
    Handle<Challenge> self(this);
    auto start = [self] {
        if (Challenge* c = self.Get()) {
            c->OnStartBtnClicked();
        }
    };
    if (startBtn) {
        startBtn->onClick.AddForever(start);
    }
    if (restartBtn) {
        restartBtn->onClick.AddForever(start);
    }
    if (unlockNowBtn) {
        unlockNowBtn->onClick.AddForever([self] {
            if (Challenge* c = self.Get()) {
                c->OnUnlockNowBtnClicked();
            }
        });
    }
}

void Challenge::SetParameters(const ChallengeData& data, ChallengesUI& screen) {
    challengeData = data;
    challengesUI = &screen;
    SetTextParameters();
}

// Adds the card to a list of the screen without looking for duplicates, so it should run once per
// card. The order of these calls also sets the card numbers that LoadChallenges gives out later.
void Challenge::SetTextParameters() {
    if (!gameDataService_ || !challengesUI) {
        return;
    }
    IChallengeService& cs = gameDataService_->ChallengeService();
    std::string reach;
    if (challengeData.hard) {
        // Ids up to 4 name a normal challenge and 5 to 8 a hard one, counted from 1 again: unlock
        // id 6 gives 6 - 4 = 2 and the text "Complete hard 2".
        unlockId = cs.GetHardChallengeUnlockLevel(challengeData.challengeId);
        if (unlockId <= 4) {
            reach = "Complete normal " + std::to_string(unlockId);
        } else {
            completeHardLevelToUnlock = true;
            const int n = unlockId >= 5 && unlockId <= 8 ? unlockId - 4 : 0;
            reach = "Complete hard " + std::to_string(n);
        }
        challengesUI->hardChallenges.push_back(this);
    } else {
        reach = "Reach level " +
                std::to_string(cs.GetNormalChallengeUnlockLevel(challengeData.challengeId));
        challengesUI->normalChallenges.push_back(this);
    }
    if (reachLevelText) {
        reachLevelText->SetText(reach);
    }
    UpdateIsUnlocked();
    UpdateBestResult();
}

void Challenge::SetNumber(int n) {
    challengeNumber = n;
    if (challengeIndexText) {
        challengeIndexText->SetText("CHALLENGE #" + std::to_string(n));
    }
}

// Works out whether the card is open from progress, the service's record, a best result or an
// earlier failure, and one of these is enough. An open card is reported back to the service on
// each call, so this is not a pure read.
void Challenge::UpdateIsUnlocked() {
    if (!gameDataService_ || !challengesUI) {
        return;
    }
    IChallengeService& cs = gameDataService_->ChallengeService();
    const int id = challengeData.challengeId;
    bool primary = false;
    if (challengeData.hard) {
        // Looks only at cards already in the screen's lists, so the card that unlocks this one
        // must be registered and have its result loaded first.
        primary = challengesUI->HasBestResult(unlockId);
    } else {
        // Progress counts from 0 while levels are shown from 1: an unlock level of 8 is met at a
        // total progress of 7.
        primary = gameDataService_->PlayerProgressService().TotalProgress() >=
                  cs.GetNormalChallengeUnlockLevel(id) - 1;
    }
    const std::vector<int32_t>& failed = cs.FailedChallenges();
    const bool failedOnce = std::find(failed.begin(), failed.end(), id) != failed.end();
    isUnlocked = primary || cs.IsChallengeUnlocked(id) || hasBestResult || failedOnce;
    if (isUnlocked) {
        cs.UnlockChallenge(id);
    }
    SetShown(reachLevelText, !isUnlocked);
    SetShown(unlockNowBtn, !isUnlocked);
    EnableRestartBtn();
    if (isUnlocked && !cs.IsChallengeNotified(id) && !cs.IsChallengePlayed(id)) {
        cs.UnlockChallenge(id);
        challengesUI->NewChallengeUnlocked(!challengeData.hard);
    }
}

// Builds the result text from whichever records are above zero: 75.25 s with 12 jumps reads "BEST:
// 01:15:25/12", and 12 jumps alone read "BEST JUMPS: 12". With neither, the card shows its reward
// instead.
void Challenge::UpdateBestResult() {
    if (!gameDataService_) {
        return;
    }
    IChallengeService& cs = gameDataService_->ChallengeService();
    const int id = challengeData.challengeId;
    const float t = cs.GetBestTimeChallengeResult(id);
    const int j = cs.GetBestJumpChallengeResult(id);
    std::string best;
    if (t > 0 && j <= 0) {
        best = "BEST: " + FormatTime(t);
    } else if (t > 0) {
        best = "BEST: " + FormatTime(t) + "/" + std::to_string(j);
    } else if (j > 0) {
        best = "BEST JUMPS: " + std::to_string(j);
    }
    if (!best.empty()) {
        hasBestResult = true;
        if (bestResultText) {
            bestResultText->SetText(best);
        }
    } else if (challengeRewardText && rewardService_) {
        challengeRewardText->SetText(
            "+" + std::to_string(rewardService_->GetChallengeReward(challengeData.hard)));
    }
    // Must follow the change to hasBestResult above: a best result opens the card by itself and
    // also decides between the start and restart buttons.
    UpdateIsUnlocked();
    const std::vector<int32_t>& failed = cs.FailedChallenges();
    const bool failedOnce = std::find(failed.begin(), failed.end(), id) != failed.end();
    // A best result outranks a failure, so the fail mark goes away once the challenge has been
    // beaten.
    if (failImage) {
        uikit::SetActive(&failImage->gameObject(), !hasBestResult && failedOnce);
    }
}

void Challenge::EnableRestartBtn() {
    // A closed card cannot be started: neither of its buttons shows.
    SetShown(startBtn, isUnlocked && !hasBestResult);
    SetShown(restartBtn, isUnlocked && hasBestResult);
    SetShown(challengeRewardText, isUnlocked && !hasBestResult);
    SetShown(bestResultText, isUnlocked && hasBestResult);
}

// Changes only the colour. The buttons stay clickable, so a tap without lives still reaches
// TryStartLevel, which brings up the lives popup.
void Challenge::UpdateButton(bool playable) {
    if (startBtn) {
        if (auto* image = startBtn->gameObject().GetComponent<Image>()) {
            image->SetColor(playable ? defaultStartBtnColor : nonInteractableBtnColor);
        }
    }
    if (restartBtn) {
        if (auto* image = restartBtn->gameObject().GetComponent<Image>()) {
            image->SetColor(playable ? defaultRestartBtnColor : nonInteractableBtnColor);
        }
    }
}

void Challenge::OnStartBtnClicked() {
    if (challengesUI) {
        challengesUI->TryStartLevel(challengeData, challengeNumber);
    }
}

void Challenge::SetUnlockNowInteractable(bool on) {
    if (unlockNowBtn) {
        unlockNowBtn->SetInteractable(on);
    }
}

void Challenge::OnUnlockNowBtnClicked() {
    if (!challengesUI) {
        return;
    }
    Handle<Challenge> self(this);
    // The reward may arrive after the card has been destroyed, so the callback looks it up again
    // through the handle. When no ad is shown the card stays as it was.
    challengesUI->Ads().ShowRewarded(
        [self] {
            Challenge* c = self.Get();
            if (!c || !c->gameDataService_) {
                return;
            }
            // The unlock is recorded first because UpdateIsUnlocked reads it back from the service
            // to open the card.
            c->gameDataService_->ChallengeService().UnlockChallenge(c->challengeData.challengeId);
            c->UpdateIsUnlocked();
            c->UpdateBestResult();
            MetaEvents::LogAnalytics(*c, "rewarded_challenge_unlock", {});
        },
        "challenge_unlock", "chall_unlock");
}

}  // namespace bh
