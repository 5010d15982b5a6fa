/*
 * Presses the spring on the player's contact and relaunches the bottle, around the rest height
 * stored in Awake.
 */
#include "world/objects/ParkTrampoline.h"

namespace bh {

void ParkTrampoline::Awake() {
    if (GameObject* s = spring.Get()) {
        initialY_ = s->transform().LocalPosition().y;
    }
}

void ParkTrampoline::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (GameObject* s = spring.Get()) {
        // Ending the old press and aiming at initialY_ keeps repeated contacts from lowering the
        // spring step by step.
        press_.Kill();
        press_ = Tweens().CreateSequence(*this);
        press_.Append(Tweens().LocalMoveY(s->transform(), initialY_ - 0.1f, 0.1f))
            .Append(Tweens().LocalMoveY(s->transform(), initialY_, 0.2f));
    }
    if (Relaunch(false)) {
        Report("relaunch");
    }
    PlaySound("mushrooms");
}

}  // namespace bh
