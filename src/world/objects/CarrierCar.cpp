/*
 * StartDrive sets `moving`, so later contacts skip the launch and only board the bottle, reset its
 * jumps and play the sound. The flag stays set when the drive ends; OnDisable clears it after
 * killing the tweens.
 */
#include "world/objects/CarrierCar.h"

#include "gameplay/BottleControl.h"

namespace bh {

void CarrierCar::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (!moving) {
        moveTween = StartDrive();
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
