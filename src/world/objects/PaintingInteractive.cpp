/*
 * Switches on the collider held in the handle when something enters the trigger, whatever enters.
 */
#include "world/objects/PaintingInteractive.h"

namespace bh {

void PaintingInteractive::ActivateCollider() {
    if (Collider* c = collider.Get()) {
        c->SetEnabled(true);
    }
}

void PaintingInteractive::OnTriggerEnter(Collider&) {
    ActivateCollider();
}

}  // namespace bh
