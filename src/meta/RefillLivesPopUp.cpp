/*
 * Keeps the challenge lives filling up over time and runs the pop-up that offers one more for a
 * rewarded ad. The life count, the countdown to the next life and the time of the last advance
 * live in the challenge service. At start-up the time since that last advance is credited first;
 * only then may the per-frame countdown run, and focus changes count a second later. Every change
 * of the life count goes through HealthCount, which clamps it, handles the reminder and tells the
 * listeners.
 */
#include "meta/RefillLivesPopUp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/game_data_service.h"
#include "gameplay/gameplay_ads.h"
#include "meta/meta_events.h"
#include "notifications/NotificationManager.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

double Seconds(std::chrono::microseconds d) {
    return double(d.count()) / 1'000'000.0;
}

// The heart keeps its own colour; only its opacity says whether lives are coming back.
void SetAlpha(Image* image, float alpha) {
    if (image) {
        Color c = image->GetColor();
        c.a = alpha;
        image->SetColor(c);
    }
}

// The countdown writes its texts every frame: a text that already reads so is left as it is.
void SetText(Text* text, const std::string& value) {
    if (text && text->GetText() != value) {
        text->SetText(value);
    }
}

}  // namespace

// Whole seconds, rounded down, with negative input shown as zero: 125.9 gives "02:05". The minutes
// wrap at 100 to stay two digits wide, so 6125 seconds (102 minutes) also reads "02:05".
std::string RefillLivesPopUp::FormatMinutesSeconds(double seconds) {
    const int total = std::max(0, int(std::floor(seconds)));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", (total / 60) % 100, total % 60);
    return buffer;
}

void RefillLivesPopUp::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
    clock_ = container.TryResolve<IClock>();
    ads_ = container.TryResolve<IGameplayAds>();
    // With the null object in place, the button code can call ads_ without a check. The other two
    // services may stay null and are tested where they are used.
    if (!ads_) {
        ads_ = &IGameplayAds::Null();
    }
}

void RefillLivesPopUp::Awake() {
    instance_ = this;
    // The button handlers capture a handle instead of `this`, so a click that comes when the
    // pop-up is gone does nothing.
    Handle<RefillLivesPopUp> self(this);
    if (refillLivesBackBtn) {
        refillLivesBackBtn->onClick.AddForever([self] {
            if (RefillLivesPopUp* p = self.Get()) {
                p->ToggleRefillLivesPopUp(false);
            }
        });
    }
    if (refillLivesAdBtn) {
        refillLivesAdBtn->onClick.AddForever([self] {
            if (RefillLivesPopUp* p = self.Get()) {
                p->OnRefillLivesBtnClicked();
            }
        });
    }
}

void RefillLivesPopUp::OnDestroy() {
    // Cleared only by its holder: if another pop-up has woken since and taken the slot, that one
    // stays registered.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void RefillLivesPopUp::Start() {
    startUp_ = GetEngine().Async().StartRoutine(*this, StartUp());
}

Task<> RefillLivesPopUp::StartUp() {
    co_await NextFrame();
    // Must come before startUpdate is set. Each counted frame stamps the saved time anew, so a
    // frame that ran earlier would overwrite the moment from which the time away is measured.
    CalculateTimeAfterRestart();
    startUpdate = true;
    co_await Delay(1.0);
    // Focus changes are ignored up to here; by now the credit above has set the lastAdvance_ they
    // measure from.
    startDelay = true;
}

IChallengeService* RefillLivesPopUp::Challenges() const {
    return gameDataService_ ? &gameDataService_->ChallengeService() : nullptr;
}

// Stamps the present as counted, on two clocks: the saved local date serves the next start of the
// process, the monotonic time a return of focus within this one.
void RefillLivesPopUp::MarkAdvanced() {
    if (IChallengeService* cs = Challenges(); cs && clock_) {
        cs->SetChallengeHealthDateTime(DateTime::LocalNow(*clock_));
        lastAdvance_ = clock_->MonotonicNow();
    }
}

// The sum is clamped to 0..kMaxLives, so a gain at full lives changes nothing. Listeners are told
// on every call, even when delta is 0 or the clamp swallowed it.
void RefillLivesPopUp::HealthCount(int delta) {
    IChallengeService* cs = Challenges();
    if (!cs) {
        return;
    }
    cs->SetChallengeHealth(std::clamp(cs->ChallengeHealth() + delta, 0, kMaxLives));
    const int lives = cs->ChallengeHealth();
    if (lives <= 1 && gameDataService_) {
        INotificationService& notes = gameDataService_->NotificationService();
        // The flag alternates among calls that leave at most one life: one schedules the reminder
        // and sets it, the next schedules nothing and clears it.
        if (!notes.SkipHealthRestoreNotification()) {
            if (NotificationManager* m = NotificationManager::Instance(); m && clock_) {
                const auto wait =
                    std::chrono::seconds(int64_t(kMaxLives - lives) * int64_t(kLifeSeconds));
                m->PrepareHealthRestoredNotification(DateTime::FromLocal(clock_->LocalNow() + wait),
                                                     "health_restored");
            }
            notes.SetSkipHealthRestoreNotification(true);
        } else {
            notes.SetSkipHealthRestoreNotification(false);
        }
    }
    MetaEvents::LivesChanged().Invoke(lives);
}

void RefillLivesPopUp::Update() {
    if (!startUpdate) {
        return;
    }
    // Unscaled time keeps the lives coming back at the same pace when the game's time scale is
    // changed or zero.
    UpdateHealthTimer(GetTime().unscaledDeltaTime);
    timer += GetTime().unscaledDeltaTime;
    if (timer >= kButtonRefresh) {
        timer = 0;
        RefreshButtons();
    }
}

// The ad can be taken only when one is loaded and a life is missing. Update polls this every
// kButtonRefresh seconds, since both conditions can change while the pop-up is open.
void RefillLivesPopUp::RefreshButtons() {
    IChallengeService* cs = Challenges();
    const bool offer = ads_->IsRewardedLoaded() && cs && cs->ChallengeHealth() < kMaxLives;
    if (refillLivesAdBtn) {
        refillLivesAdBtn->SetInteractable(offer);
    }
    SetAlpha(buttonHeartImage, offer ? 1.0f : kDimmedAlpha);
}

void RefillLivesPopUp::UpdateHealthTimer(float frameSeconds) {
    IChallengeService* cs = Challenges();
    if (!cs) {
        return;
    }
    if (cs->ChallengeHealth() >= kMaxLives) {
        SetText(healthTimerText, "FULL");
        SetText(refillLivesTimer, "FULL");
        // Held at a full period while nothing is missing, so the first life lost starts a whole
        // countdown.
        cs->SetChallengeHealthTimer(kLifeSeconds);
        TimeSpan = kLifeSeconds;
    } else if (cs->ChallengeHealthTimer() <= 0) {
        // Reached one frame after the countdown ran out: the life is added and a full period
        // begins, without carrying over the fraction by which the last frame overshot.
        HealthCount(+1);
        cs->SetChallengeHealthTimer(kLifeSeconds);
    } else {
        cs->SetChallengeHealthTimer(cs->ChallengeHealthTimer() - frameSeconds);
        TimeSpan = std::max(0.0f, cs->ChallengeHealthTimer());
        // The countdown shows whole seconds: its texts are formatted again only when that
        // second changes.
        const int seconds = std::max(0, int(std::floor(TimeSpan)));
        // The empty string marks that nothing has been formatted yet, so the first pass builds the
        // texts whatever shownSeconds_ holds.
        if (shownTimer_.empty() || seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            shownTimer_ = FormatMinutesSeconds(TimeSpan);
            shownRefillTimer_ = "+1 in " + shownTimer_;
        }
        SetText(healthTimerText, shownTimer_);
        SetText(refillLivesTimer, shownRefillTimer_);
    }
    SetAlpha(heartImage, cs->ChallengeHealth() < kMaxLives ? 1.0f : kDimmedAlpha);
    if (shownCount_.empty() || cs->ChallengeHealth() != shownLives_) {
        shownLives_ = cs->ChallengeHealth();
        shownCount_ = "0" + std::to_string(shownLives_);
    }
    SetText(healthCountText, shownCount_);
    MarkAdvanced();
}

// Credits a stretch of time in one go. With 100 s on the countdown, 30 s away add no life and
// leave 70 s; 100 s plus two periods plus 40 s away add one life, then two more, and leave a
// period less 40 s. Returns false, touching nothing, when the lives are already full.
bool RefillLivesPopUp::TryAddHealth(double elapsedSeconds, double& leftoverSeconds) {
    IChallengeService* cs = Challenges();
    leftoverSeconds = 0;
    if (!cs || cs->ChallengeHealth() >= kMaxLives) {
        return false;
    }
    // Time never runs backwards for the lives: a clock set back credits nothing.
    double s = std::max(0.0, elapsedSeconds);
    const float countdown = cs->ChallengeHealthTimer();
    bool credited = false;
    if (countdown < s) {
        HealthCount(+1);
        s -= countdown;
        credited = true;
    }
    const double whole = std::floor(s / kLifeSeconds);
    // Limited while still a double, because a very long absence could give a count that does not
    // fit an int.
    HealthCount(int(std::min(whole, double(kMaxLives))));
    leftoverSeconds = s - kLifeSeconds * whole;
    // If the lives came out full, the next UpdateHealthTimer replaces this value with a whole
    // period.
    cs->SetChallengeHealthTimer(float((credited ? kLifeSeconds : countdown) - leftoverSeconds));
    return true;
}

void RefillLivesPopUp::CalculateTimeAfterRestart() {
    IChallengeService* cs = Challenges();
    if (!cs || !clock_) {
        return;
    }
    // Measured in UTC, so a daylight-saving change in between gives or takes nothing.
    const UtcTime last = clock_->ToUtc(cs->ChallengeHealthDateTime().AsLocalTime());
    const double elapsed = Seconds(clock_->UtcNow() - last);
    double leftover = 0;
    if (TryAddHealth(elapsed, leftover) && cs->ChallengeHealth() <= 1) {
        // The reminder goes to the moment the lives are full again.
        if (NotificationManager* m = NotificationManager::Instance()) {
            // The running countdown brings the next life, and each life missing after that takes a
            // full period: with one life and 100 s left, 100 s plus kMaxLives - 2 periods.
            const double remaining = std::max(0.0f, cs->ChallengeHealthTimer()) +
                                     double(kMaxLives - 1 - cs->ChallengeHealth()) * kLifeSeconds;
            m->PrepareHealthRestoredNotification(
                DateTime::FromLocal(clock_->LocalNow() +
                                    std::chrono::microseconds(int64_t(remaining * 1e6))),
                "health_restored");
        }
    }
    // Stamped only after the elapsed time has been read and credited, so the same stretch is not
    // counted twice.
    MarkAdvanced();
}

void RefillLivesPopUp::OnApplicationFocus(bool hasFocus) {
    if (!startDelay || !clock_) {
        return;
    }
    if (!hasFocus) {
        timeWhenApplicationPaused = DateTime::LocalNow(*clock_);
        return;
    }
    // Counted from the last advance of the countdown by the monotonic clock: frames that ran
    // while the focus was away already counted, and a changed wall clock gives nothing.
    const double elapsed = Seconds(clock_->MonotonicNow() - lastAdvance_);
    double leftover = 0;
    if (TryAddHealth(elapsed, leftover)) {
        Log::Info("TimePassed: {}", FormatMinutesSeconds(elapsed));
    }
    MarkAdvanced();
}

void RefillLivesPopUp::ToggleRefillLivesPopUp(bool on) {
    if (!on) {
        uikit::SetActive(refillLivesPopUp, false);
        return;
    }
    TweenManager& tweens = GetEngine().Tweens();
    // The dim starts transparent and the panel at zero size before the pop-up is activated, so it
    // never shows a frame at its final look ahead of the opening animation. Closing has no
    // animation.
    if (refillLivesBackgroundImage) {
        Image* dim = refillLivesBackgroundImage;
        Color c = dim->GetColor();
        c.a = 0;
        dim->SetColor(c);
        tweens.Fade(
            Owner(*dim), [dim] { return dim->GetColor().a; },
            [dim](float a) {
                Color k = dim->GetColor();
                k.a = a;
                dim->SetColor(k);
            },
            kDimAlpha, kOpenSeconds);
    }
    if (refillLivesMainBackground) {
        refillLivesMainBackground->SetLocalScale({0, 0, 1});
        tweens.Scale(*refillLivesMainBackground, 1.0f, kOpenSeconds);
    }
    uikit::SetActive(refillLivesPopUp, true);
    // Sets the button at once instead of leaving it as it was until the next periodic refresh.
    RefreshButtons();
}

bool RefillLivesPopUp::IsShown() const {
    return refillLivesPopUp && refillLivesPopUp->ActiveSelf();
}

void RefillLivesPopUp::OnRefillLivesBtnClicked() {
    Handle<RefillLivesPopUp> self(this);
    ads_->ShowRewarded(
        [self] {
            // The life is given only from this callback and only if the pop-up still exists then.
            // The countdown is left alone, so progress towards the next life is kept.
            if (RefillLivesPopUp* p = self.Get()) {
                p->HealthCount(+1);
                MetaEvents::LogAnalytics(*p, "rewarded_life_challenge", {});
            }
        },
        "challenge_get_health", "chall_life");
}

}  // namespace bh
