/*
 * Forwards each entry of the bottle to BottleControl's burn call, keeping no state or cooldown of
 * its own.
 */
#include "world/objects/LaserTrigger.h"

#include "gameplay/BottleControl.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

void LaserTrigger::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) {
        return;
    }
    if (BottleControl* bottle = BottleControl::Instance()) {
        bottle->OnTouchedFireGrill();
    }
}

}  // namespace bh
