#include "world/objects/CarrierCar.h"

#include "gameplay/BottleControl.h"
#include "platform/engine.h"

namespace bh {

void CarrierCar::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void CarrierCar::Awake() {
    if (!thisTransform) {
        thisTransform = &transform();
    }
}

void CarrierCar::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (!moving) {
        moving = true;
        startTime = static_cast<float>(GetTime().time);
        startPosition = thisTransform->Position();
        const float x = destination ? destination->transform().Position().x : startPosition.x;
        moveTween = GetEngine()
                        .Tweens()
                        .MoveX(*thisTransform, x, duration)
                        .SetEase(Ease::InOutSine)
                        .OnUpdate([this] { currentPosition = thisTransform->Position(); });
        MoveStarted();
    }
    CarryBottle(*thisTransform);
    if (BottleControl* bottle = BottleControl::Instance()) {
        bottle->ResetJumps();
    }
    services_.Play(ContactSound());
}

void CarrierCar::OnCollisionExit(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    ReleaseBottle(*thisTransform);
    BottleLeft();
}

void CarrierCar::OnDisable() {
    Stopping();
    moveTween.Kill();
    for (Tween& t : rotateTweens) {
        t.Kill();
    }
    rotateTweens.clear();
    moving = false;
}

}  // namespace bh
