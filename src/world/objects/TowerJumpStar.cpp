/*
 * The pick-up is a one-way switch held in `triggered`, while the running total is a static of
 * GameManager shared by the stars.
 */
#include "world/objects/TowerJumpStar.h"

#include "gameplay/GameManager.h"
#include "gameplay/gameplay_seams.h"
#include "platform/container.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

void TowerJumpStar::Construct(Container& container) {
    hud_ = container.TryResolve<IGameplayHud>();
}

void TowerJumpStar::OnTriggerEnter(Collider& other) {
    if (triggered || !IsPlayer(other)) {
        return;
    }
    triggered = true;
    if (root) {
        root->SetActive(false);
    }
    if (vfx) {
        vfx->SetActive(true);
    }
    // Counted before the HUD is told, so the refresh can include this star; without a HUD it still
    // counts.
    GameManager::TowerJumpStars += 1;
    if (hud_) {
        hud_->UpdateTowerJumpStars();
    }
}

}  // namespace bh
