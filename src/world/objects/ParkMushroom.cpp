/*
 * Squashes the mushroom's part on the player's contact and relaunches the bottle, measuring from
 * the scale stored in Awake.
 */
#include "world/objects/ParkMushroom.h"

#include "world/objects/PropTweens.h"

namespace bh {

void ParkMushroom::Awake() {
    if (!thisTransform) {
        thisTransform = &gameObject();
    }
    initialZ_ = thisTransform->transform().LocalScale().z;
}

void ParkMushroom::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (GameObject* part = thisTransform.Get()) {
        // A running squash is ended first, and both targets come from initialZ_, so quick contacts
        // never shrink it for good.
        squash_.Kill();
        squash_ = Tweens().CreateSequence(*this);
        squash_.Append(LocalScaleZ(Tweens(), *part, initialZ_ / 1.5f, 0.1f))
            .Append(LocalScaleZ(Tweens(), *part, initialZ_, 0.2f));
    }
    if (Relaunch(false)) {
        Report("relaunch");
    }
    CountTask();
    PlaySound("mushrooms");
}

}  // namespace bh
