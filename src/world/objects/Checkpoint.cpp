/*
 * Passes the player's entry on to the assigned animator or one found on this object at Awake;
 * without either, nothing happens.
 */
#include "world/objects/Checkpoint.h"

#include "world/objects/RoomObjectSupport.h"

namespace bh {

void Checkpoint::Awake() {
    if (!thisAnimator) {
        thisAnimator = GetComponent<Animator>();
    }
}

void Checkpoint::OnTriggerEnter(Collider& other) {
    if (Animator* a = thisAnimator.Get(); a && IsPlayer(other)) {
        a->SetTrigger("Use");
    }
}

}  // namespace bh
