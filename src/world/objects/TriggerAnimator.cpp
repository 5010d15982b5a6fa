/*
 * Both callbacks ignore the collider and pass their own setting to the inherited Trigger.
 */
#include "world/objects/TriggerAnimator.h"

namespace bh {

void TriggerAnimator::OnTriggerEnter(Collider&) {
    Trigger(animTrigOnCollide);
}

void TriggerAnimator::OnTriggerExit(Collider&) {
    Trigger(animTrigOnLeave);
}

}  // namespace bh
