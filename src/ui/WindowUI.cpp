/*
 * Runs the shared show and hide sequence of a window: switching its content object, firing the
 * begin hooks, setting the animator triggers, fading the content in and logging the change.
 * Derived windows act through OnAwake, OnShowBegin and OnHideBegin. The component must sit outside
 * rootView, or hiding the content would switch the component's own object off too.
 */
#include "ui/WindowUI.h"

#include "platform/animator.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/UIManager.h"

namespace bh {

int WindowUI::ShowId() {
    static const int id = Animator::StringToHash("show");
    return id;
}

int WindowUI::HideId() {
    static const int id = Animator::StringToHash("hide");
    return id;
}

void WindowUI::Construct(Container& container) {
    events_ = container.TryResolve<EventLog>();
}

void WindowUI::Awake() {
    if (rootView) {
        rootView->SetActive(false);
    }
    OnAwake();
}

void WindowUI::WriteScreenEvent(const char* action) {
    if (events_) {
        events_->Write("screen",
                       {{"screen", std::string(ScreenTypeName(screenType))}, {"action", action}});
    }
}

void WindowUI::Show() {
    if (rootView) {
        rootView->SetActive(true);
        PlayShowAnimation();
    }
    OnShowBegin();
    if (Animator* animator = animatorUI.Get()) {
        animator->SetTrigger(ShowId());
        animator->Advance(GetTime().deltaTime);
    }
    WriteScreenEvent("shown");
}

void WindowUI::PlayShowAnimation() {
    // "show": the content fades in while it settles from a slightly smaller size.
    CanvasGroup* group = rootView->GetComponent<CanvasGroup>();
    // Without a CanvasGroup there is nothing to fade, so the window appears at once at full size.
    if (!group || !animateShow) {
        return;
    }
    TweenManager& tweens = GetEngine().Tweens();
    // A second Show during the fade would otherwise leave two tweens writing the same alpha and
    // scale.
    tweens.KillTweensOf(Owner(*rootView));
    group->SetAlpha(0);
    rootView->transform().SetLocalScale({kShowStartScale, kShowStartScale, 1});
    tweens.Scale(rootView->transform(), 1.0f, kShowSeconds).SetEase(Ease::OutBack);
    // The tween can outlive the group, so both callbacks go through the handle and do nothing once
    // it is gone.
    Handle<CanvasGroup> h(group);
    tweens
        .Fade(
            Owner(*rootView), [h] { return h.Get() ? h.Get()->Alpha() : 1.0f; },
            [h](float a) {
                if (CanvasGroup* g = h.Get()) {
                    g->SetAlpha(a);
                }
            },
            1.0f, kShowSeconds)
        .SetEase(Ease::OutQuad);
}

void WindowUI::Hide() {
    // Read before rootView goes off; hiding a window that is already hidden then logs nothing.
    const bool wasShown = IsShown();
    OnHideBegin();
    if (Animator* animator = animatorUI.Get()) {
        animator->SetTrigger(HideId());
    }
    if (rootView) {
        rootView->SetActive(false);
    }
    if (wasShown) {
        WriteScreenEvent("hidden");
    }
}

void WindowUI::ForceHide() {
    if (rootView) {
        rootView->SetActive(false);
    }
}

void WindowUI::GoBack() {
    UIManager::GoBack();
}

}  // namespace bh
