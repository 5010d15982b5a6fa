/*
 * Switches the light object with the player's contact: on at its start, off at its end, untouched
 * when unset.
 */
#include "world/objects/ParkLamp.h"

namespace bh {

void ParkLamp::OnCollisionEnter(const Collision& collision) {
    if (IsPlayer(collision) && lampLight) {
        lampLight->SetActive(true);
    }
}

void ParkLamp::OnCollisionExit(const Collision& collision) {
    if (IsPlayer(collision) && lampLight) {
        lampLight->SetActive(false);
    }
}

}  // namespace bh
