/*
 * A pair works one way: waking the entrance marks the exit used and copies its arrival point, and
 * the entrance marks itself used when it moves the bottle.
 */
#include "world/objects/Teleport.h"

#include "gameplay/BottleControl.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace bh {

void Teleport::Awake() {
    if (Teleport* partner = anotherTeleport.Get()) {
        // Written straight into the partner, whose own Awake does not clear it, so the order in
        // which the two wake does not matter.
        partner->teleported_ = true;
        targetTr_ = partner->teleportTr;
    }
}

GameObject* Teleport::GetAnotherTeleport() {
    teleported_ = true;
    return teleportTr.Get();
}

void Teleport::OnTriggerEnter(Collider& other) {
    if (teleported_ || !IsPlayer(other)) {
        return;
    }
    GameObject* target = targetTr_.Get();
    // This path leaves `teleported_` false, so later entries come here again and `reported_` keeps
    // the log to one line.
    if (!target) {
        if (!reported_) {
            reported_ = true;
            Log::Error("teleport '{}' has no target: the bottle stays where it is",
                       gameObject().Name());
        }
        return;
    }
    BottleControl* bottle = BottleControl::Instance();
    if (!bottle) {
        return;
    }
    teleported_ = true;
    bottle->TeleportBottleToLocation(target->transform().Position());
    Report("teleport");
}

}  // namespace bh
