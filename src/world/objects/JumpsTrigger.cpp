/*
 * Blocks further kicks when the bottle enters during a challenge. Start deactivates the object
 * when there is no challenge, so the entry handler does not check for one.
 */
#include "world/objects/JumpsTrigger.h"

#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

void JumpsTrigger::Start() {
    if (GameManager::ChallengeType == ChallengeType::None) {
        gameObject().SetActive(false);
    }
}

void JumpsTrigger::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) {
        return;
    }
    if (BottleControl* bottle = BottleControl::Instance()) {
        bottle->DisableJumps();
    }
}

}  // namespace bh
