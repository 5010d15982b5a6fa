#include "ui/WindowUI.h"

#include "platform/animator.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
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
    }
    OnShowBegin();
    if (Animator* animator = animatorUI.Get()) {
        animator->SetTrigger(ShowId());
        animator->Advance(GetTime().deltaTime);
    }
    WriteScreenEvent("shown");
}

void WindowUI::Hide() {
    OnHideBegin();
    if (Animator* animator = animatorUI.Get()) {
        animator->SetTrigger(HideId());
    }
    if (rootView) {
        rootView->SetActive(false);
    }
    WriteScreenEvent("hidden");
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
