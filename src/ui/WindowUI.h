// WindowUI: the base of every full-screen window (the screens of the stack, the HUD, the waiting
// overlay, the rate-us window).
//
// Owns: its content object (rootView), switched on by Show and off by Hide and ForceHide, and
// the optional animator that plays the "show" and "hide" triggers.
// Rules: a window starts hidden (its creation switches rootView off, then OnAwake runs). Show
// switches rootView on, runs OnShowBegin and, with an animator, sets "show" and advances it by
// the frame time at once; Hide runs OnHideBegin, sets "hide" and switches rootView off in the
// same step; ForceHide only switches it off. Show, and Hide of a shown window, are written to the
// event log as "screen" with the window's type. Windows are created once and never destroyed by the
// game.
#pragma once

#include "platform/event.h"
#include "platform/scene.h"
#include "ui/screen_type.h"

namespace bh {

class Animator;
class EventLog;

class WindowUI : public Component {
  public:
    EScreenType screenType = EScreenType::MainMenuScreen;
    GameObject* rootView = nullptr;
    Handle<Animator> animatorUI;
    Event<> hideBegin;
    Event<> showBegin;
    // Shows fade the content in (with a CanvasGroup on rootView) and settle it from 94 % size.
    bool animateShow = true;
    static constexpr float kShowSeconds = 0.2f;
    static constexpr float kShowStartScale = 0.94f;

    EScreenType ScreenType() const { return screenType; }
    bool IsShown() const { return rootView && rootView->ActiveSelf(); }

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override { OnStart(); }

    virtual void Show();
    virtual void Hide();
    virtual void ForceHide();
    virtual void GoBack();

    static int ShowId();
    static int HideId();

  protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnHideBegin() { hideBegin.Invoke(); }
    virtual void OnShowBegin() { showBegin.Invoke(); }
    void WriteScreenEvent(const char* action);
    void PlayShowAnimation();

    EventLog* events_ = nullptr;
};

}  // namespace bh
