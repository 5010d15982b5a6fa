/*
 * Swaps two drum objects and carries or releases the bottle as its contact begins and ends; the
 * two handlers mirror each other and pass the same transform.
 */
#include "world/objects/WashingMachine.h"

#include "world/objects/RoomObjectSupport.h"

namespace bh {

void WashingMachine::Awake() {
    // A transform set beforehand is kept; otherwise the object's own is used, since both handlers
    // dereference the pointer.
    if (!thisTransform) {
        thisTransform = &transform();
    }
}

void WashingMachine::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (washingOff) {
        washingOff->SetActive(false);
    }
    if (washingOn) {
        washingOn->SetActive(true);
    }
    CarryBottle(*thisTransform);
}

void WashingMachine::OnCollisionExit(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (washingOff) {
        washingOff->SetActive(true);
    }
    if (washingOn) {
        washingOn->SetActive(false);
    }
    ReleaseBottle(*thisTransform);
}

}  // namespace bh
