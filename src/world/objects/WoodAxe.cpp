/*
 * Runs the axe's one-time reaction; collided_ is not cleared here, so later contacts do nothing.
 */
#include "world/objects/WoodAxe.h"

#include "world/objects/PropTweens.h"

namespace bh {

void WoodAxe::OnCollisionEnter(const Collision& collision) {
    if (collided_ || !IsPlayer(collision)) {
        return;
    }
    collided_ = true;
    // Without a root only the swing is skipped; the task, sound and report still follow.
    if (GameObject* root = axeRoot.Get()) {
        LocalAngle(Tweens(), *root, 1, 45, 1.5f);
    }
    CountTask();
    PlaySound("axe_going_down");
    Report("activate");
}

}  // namespace bh
