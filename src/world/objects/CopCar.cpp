#include "world/objects/CopCar.h"

#include "gameplay/BottleControl.h"
#include "platform/engine.h"

namespace bh {

namespace {
void Show(const Handle<GameObject>& go, bool on) {
    if (go) {
        go->SetActive(on);
    }
}
}  // namespace

void CopCar::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void CopCar::Awake() {
    if (!thisTransform) {
        thisTransform = &transform();
    }
}

void CopCar::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (!moving) {
        Show(redLight, true);
        moving = true;
        startTime = static_cast<float>(GetTime().time);
        startPosition = thisTransform->Position();
        const float x = destination ? destination->transform().Position().x : startPosition.x;
        moveTween = GetEngine()
                        .Tweens()
                        .MoveX(*thisTransform, x, duration)
                        .SetEase(Ease::InOutSine)
                        .OnUpdate([this] { currentPosition = thisTransform->Position(); });
        StartRoutine(*this, Lights(this));
    }
    CarryBottle(*thisTransform);
    if (BottleControl* bottle = BottleControl::Instance()) {
        bottle->ResetJumps();
    }
    services_.Play("police_car");
}

void CopCar::OnCollisionExit(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    ReleaseBottle(*thisTransform);
    lightsOn = false;
}

// Stops with the car (the routine dies with its component), so `self` is alive at each resume.
Task<> CopCar::Lights(CopCar* self) {
    self->lightsOn = true;
    while (self->lightsOn) {
        Show(self->redLight, true);
        Show(self->blueLight, false);
        co_await Delay(0.2);
        Show(self->redLight, false);
        Show(self->blueLight, true);
        co_await Delay(0.2);
    }
}

void CopCar::OnDisable() {
    lightsOn = false;
    moveTween.Kill();
    for (Tween& t : rotateTweens) {
        t.Kill();
    }
    rotateTweens.clear();
    moving = false;
}

}  // namespace bh
