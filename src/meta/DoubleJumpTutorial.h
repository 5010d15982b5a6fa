// DoubleJumpTutorial: the overlay that teaches the second kick: at a tutorial spot the scene
// freezes, the screen darkens around the bottle and a pulsing hand points at it until the player
// taps.
//
// Owns: its subscription to ShowDoubleJumpTutorial (taken when enabled, dropped when disabled or
// destroyed) and the hand's pulse (restarted, never stacked, at every enable).
// Rules:
//  - ShowDoubleJumpTutorial(true) (the tutorial freeze trigger) moves the overlay onto the
//    bottle's screen point (in canvas units: pixels divided by the canvas scale factor) and shows
//    the mask and the hand; ShowDoubleJumpTutorial(false) (every kick) hides them and lets the
//    frozen room objects move again.
//  - The overlay takes no taps: the tap that answers it reaches the level.
//  - Main thread only.
#pragma once

#include "platform/event.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace bh {

class Canvas;
class ICameraRig;
class RectTransform;

class DoubleJumpTutorial : public Component {
  public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.75f;

    // Widgets, set by the layout.
    RectTransform* rectTransform = nullptr;
    GameObject* softMaskObj = nullptr;
    GameObject* handObj = nullptr;
    Transform* handRect = nullptr;

    // Raised by the tutorial freeze trigger (true) and by every kick (false).
    static Event<bool>& ShowDoubleJumpTutorial() { return showDoubleJumpTutorial_; }

    void Construct(Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ToggleTutorial(bool show);
    bool IsShown() const;
    // The pulse tween running on the hand (for tests: one at a time).
    const Tween& Pulse() const { return pulse_; }

  private:
    void StartPulse();
    void StopPulse();

    ICameraRig* camera_ = nullptr;
    ScopedConnection subscription_;
    Tween pulse_;

    static inline Event<bool> showDoubleJumpTutorial_;
};

// Places `rect` (anchored at its parent's bottom-left corner) on the screen point of a world
// position, in canvas units; false when no camera can project it.
bool PlaceOnWorldPoint(RectTransform& rect, const ICameraRig* camera, const Vector3& world);

}  // namespace bh
