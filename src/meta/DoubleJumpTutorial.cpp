/*
 * Shows and hides the second-kick hint in answer to a static event that its callers raise without
 * knowing the overlay. The subscription and the pulse tween both live from enable to disable.
 * ToggleTutorial places the overlay, switches the mask and the hand, and plays or pauses that one
 * tween.
 */
#include "meta/DoubleJumpTutorial.h"

#include "gameplay/BottleControl.h"
#include "gameplay/gameplay_seams.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"
#include "world/WorldControl.h"

namespace bh {

// On failure the rectangle keeps its position. With a scale of 2, the screen point (600, 800)
// becomes (300, 400).
bool PlaceOnWorldPoint(RectTransform& rect, const ICameraRig* camera, const Vector3& world) {
    if (!camera) {
        return false;
    }
    const std::optional<Vector3> screen = camera->WorldToScreenPoint(world);
    if (!screen) {
        return false;
    }
    const Canvas* canvas = rect.gameObject().GetComponentInParent<Canvas>();
    float scale = canvas ? canvas->ScaleFactor() : 0.0f;
    // Without a canvas, or with one whose scale is not positive, the factor is computed from the
    // screen size instead.
    if (scale <= 0) {
        const ScreenInfo& info = rect.GetEngine().GetInput().Screen();
        scale = Canvas::ComputeScaleFactor(float(info.width), float(info.height), 0.5f);
    }
    if (scale <= 0) {
        return false;
    }
    rect.SetAnchoredPosition({screen->x / scale, screen->y / scale});
    return true;
}

void DoubleJumpTutorial::Construct(Container& container) {
    camera_ = container.TryResolve<ICameraRig>();
}

void DoubleJumpTutorial::OnEnable() {
    subscription_ = showDoubleJumpTutorial_.Add([this](bool show) { ToggleTutorial(show); });
    StartPulse();
}

void DoubleJumpTutorial::OnDisable() {
    // The callback holds a raw this, so it must be disconnected before the component goes.
    subscription_.Disconnect();
    StopPulse();
}

void DoubleJumpTutorial::OnDestroy() {
    subscription_.Disconnect();
    StopPulse();
}

void DoubleJumpTutorial::StartPulse() {
    StopPulse();
    if (!handRect) {
        return;
    }
    // A killed pulse can leave the hand anywhere between 1 and 1.1, and the new swing has to start
    // from 1.
    handRect->SetLocalScale({1, 1, 1});
    pulse_ = GetEngine()
                 .Tweens()
                 .Scale(*handRect, kPulseScale, kPulseSeconds)
                 .SetLoops(-1, LoopType::Yoyo);
    // It moves only while the hand is shown (a hidden hand needs no frames of layout).
    if (!IsShown()) {
        pulse_.Pause();
    }
}

void DoubleJumpTutorial::StopPulse() {
    pulse_.Kill();
    pulse_ = Tween();
}

void DoubleJumpTutorial::ToggleTutorial(bool show) {
    if (show) {
        // With no bottle or no projection the overlay still appears, at its last position.
        if (BottleControl* bottle = BottleControl::Instance(); bottle && rectTransform) {
            PlaceOnWorldPoint(*rectTransform, camera_, bottle->transform().Position());
        }
    } else if (WorldControl* world = WorldControl::Instance()) {
        world->ResumeChairs();
    }
    uikit::SetActive(softMaskObj, show);
    uikit::SetActive(handObj, show);
    if (show) {
        pulse_.Play();
    } else {
        // Paused, not killed, so the next show can play the same tween again.
        pulse_.Pause();
    }
}

bool DoubleJumpTutorial::IsShown() const {
    return handObj && handObj->ActiveSelf();
}

}  // namespace bh
