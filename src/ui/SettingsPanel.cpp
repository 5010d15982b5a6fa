/*
 * Opens and closes a row of buttons by tweening the background's width and popping the buttons one
 * after another. ChangeSate picks the direction, and the callback at the end of each sequence
 * clears isTweening_, which lets the next change in. The width tweens and sequences belong to this
 * component, so killing its tweens also cancels a pending change of state. While the panel is
 * visible, Update keeps asking whether the consent platform's button is needed.
 */
#include "ui/SettingsPanel.h"

#include "data/game_data_service.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"
#include "ui/ui_seams.h"

namespace bh {

namespace {

constexpr float kButtonTime = 0.15f;
// Delay in seconds between the starts of neighbouring buttons.
constexpr float kStep = 0.05f;
constexpr float kRated5StarsNarrowing = 110;
constexpr float kCmpCheckPeriod = 0.5f;

void SetScale(GameObject* o, float s) {
    if (o) {
        o->transform().SetLocalScale({s, s, 1});
    }
}

}  // namespace

// A missing data service counts as "not rated" in Show; the screen services get a null object
// because Update calls them unchecked.
void SettingsPanel::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
    services_ = container.TryResolve<IScreensServices>();
    if (!services_) {
        services_ = &IScreensServices::Null();
    }
}

void SettingsPanel::Start() {
    uikit::SetActive(vibroButton, false);
}

// Entries may be null, so callers check each one. The vibration button is left out and is never
// scaled.
std::vector<GameObject*> SettingsPanel::Buttons() const {
    return {soundButton, manageConsentButton, cmpButton, rateUsButton};
}

void SettingsPanel::ChangeSate() {
    if (isTweening_) {
        return;
    }
    // isShow_ can be relied on here because no change is under way: Show sets it when its sequence
    // ends, Hide clears it at once.
    if (isShow_) {
        Hide();
    } else {
        Show();
    }
}

void SettingsPanel::Show() {
    const bool rated = gameDataService_ && gameDataService_->GameSettingsService().Rated5Stars();
    uikit::SetActive(manageConsentButton, true);
    uikit::SetActive(vibroButton, false);
    // Gives 390 or 500, and after a five-star rating 280 or 390.
    panelWidth = cmpButton && cmpButton->ActiveSelf() ? 500.0f : 390.0f;
    if (rated) {
        panelWidth -= kRated5StarsNarrowing;
    }
    isTweening_ = true;
    uikit::SetActive(panel, true);
    if (settingsBg) {
        settingsBg->SetWidth(kClosedWidth);
    }
    for (GameObject* b : Buttons()) {
        SetScale(b, 0);
    }
    TweenManager& tweens = GetEngine().Tweens();
    // Ends older width tweens and sequences, which would otherwise work against the ones started
    // below.
    tweens.KillTweensOf(Owner(*this));
    if (RectTransform* bg = settingsBg) {
        // The tween holds a handle, so a background destroyed midway reads as width 0 and is not
        // written to.
        Handle<RectTransform> h(bg);
        tweens
            .Width(
                Owner(*this), [h] { return h.Get() ? h.Get()->SizeDelta().x : 0.0f; },
                [h](float w) {
                    if (h.Get()) {
                        h.Get()->SetWidth(w);
                    }
                },
                panelWidth, kTimeToShowPanel)
            .SetEase(Ease::InOutBack);
    }
    auto pop = [&](GameObject* b, float delay) {
        if (b && b->ActiveSelf()) {
            tweens.Scale(b->transform(), 1.0f, kButtonTime)
                .SetEase(Ease::InOutBack)
                .SetDelay(delay);
        }
    };
    // Pops start at 0.03 s for sound, 0.13 for manage consent, 0.18 for the consent platform and
    // 0.23 for rate us. The panel counts as shown at 0.08 + 0.15 = 0.23 s.
    float t = 0.03f;
    pop(soundButton, t);
    t += kStep;
    tweens.CreateSequence(Owner(*this)).AppendInterval(t + kButtonTime).AppendCallback([this] {
        isShow_ = true;
        isTweening_ = false;
    });
    t += kStep;
    pop(manageConsentButton, t);
    t += kStep;
    pop(cmpButton, t);
    t += kStep;
    if (!rated) {
        pop(rateUsButton, t);
    }
}

void SettingsPanel::Hide() {
    isShow_ = false;
    isTweening_ = true;
    TweenManager& tweens = GetEngine().Tweens();
    tweens.KillTweensOf(Owner(*this));
    auto shrink = [&](GameObject* b, float delay) {
        if (b) {
            tweens.Scale(b->transform(), 0.0f, kButtonTime).SetEase(Ease::InBack).SetDelay(delay);
        }
    };
    // Rate us and the consent platform shrink from 0.05 s, manage consent from 0.10. The width
    // closes from 0.20 to 0.35 s, and only then is the panel switched off, so the closing stays
    // visible.
    float t = kStep;
    shrink(rateUsButton, t);
    shrink(cmpButton, t);
    t += kStep;
    shrink(manageConsentButton, t);
    t += 0.10f;
    Handle<RectTransform> h(settingsBg);
    tweens.CreateSequence(Owner(*this))
        .AppendInterval(t)
        .Append(tweens.Width(
            Owner(*this), [h] { return h.Get() ? h.Get()->SizeDelta().x : 0.0f; },
            [h](float w) {
                if (h.Get()) {
                    h.Get()->SetWidth(w);
                }
            },
            kClosedWidth, kTimeToShowPanel))
        .AppendCallback([this] {
            uikit::SetActive(panel, false);
            isShow_ = false;
            isTweening_ = false;
        });
    t += kStep;
    shrink(soundButton, t);
}

// Killing the panel's tweens also drops the callbacks that would have settled the flags, so both
// are set by hand. The buttons' tweens are killed under their own owners; left running, they would
// overwrite the zero scales set at the end.
void SettingsPanel::ForceHide() {
    GetEngine().Tweens().KillTweensOf(Owner(*this));
    for (GameObject* b : Buttons()) {
        if (b) {
            GetEngine().Tweens().KillTweensOf(Owner(*b));
        }
    }
    isShow_ = false;
    isTweening_ = false;
    if (settingsBg) {
        settingsBg->SetWidth(kClosedWidth);
    }
    for (GameObject* b : Buttons()) {
        SetScale(b, 0);
    }
}

void SettingsPanel::Update() {
    if (!panel || !panel->ActiveInHierarchy()) {
        return;
    }
    // Time adds up only while the panel is visible and carries over between openings, so the first
    // check after opening can come sooner than half a second.
    timer_ += GetTime().deltaTime;
    if (timer_ > kCmpCheckPeriod) {
        timer_ = 0;
        // The consent platform's button is shown exactly while that platform asks for it.
        uikit::SetActive(cmpButton, services_->NeedShowCmpButton());
    }
}

}  // namespace bh
