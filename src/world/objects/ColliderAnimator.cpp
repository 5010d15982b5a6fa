/*
 * Lets only the player's collisions through to the base class's Trigger, which copes with a
 * missing animator or an empty name.
 */
#include "world/objects/ColliderAnimator.h"

namespace bh {

void ColliderAnimator::OnCollisionEnter(const Collision& collision) {
    if (IsPlayer(collision)) {
        Trigger(animTrigOnCollide);
    }
}

void ColliderAnimator::OnCollisionExit(const Collision& collision) {
    if (IsPlayer(collision)) {
        Trigger(animTrigOnLeave);
    }
}

}  // namespace bh
