/*
 * The walls of a pair pass the bottle to each other, with no used flag, so crossings can repeat in
 * both directions.
 */
#include "world/objects/TowerJumpWalls.h"

#include "gameplay/BottleControl.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

void TowerJumpWalls::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) {
        return;
    }
    TowerJumpWalls* target = otherWall.Get();
    BottleControl* bottle = BottleControl::Instance();
    if (!target || !target->teleportTr || !bottle) {
        return;
    }
    // The flag describes the wall that was entered, not the one arrived at.
    bottle->TeleportBottleTowerJump(target->teleportTr->transform(), leftWall);
}

}  // namespace bh
