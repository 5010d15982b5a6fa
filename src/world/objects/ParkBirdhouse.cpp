/*
 * Answers a contact of the player by tweening the bird out, then counting, sounding and reporting
 * it. An empty bird handle skips just the tweens.
 */
#include "world/objects/ParkBirdhouse.h"

#include "platform/tween.h"

namespace bh {

void ParkBirdhouse::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (GameObject* bird = birdTransform.Get()) {
        Tweens().LocalMoveZ(bird->transform(), 0.045f, 0.5f).SetEase(Ease::OutBounce);
        Tweens().Scale(bird->transform(), Vector3{15, 15, 15}, 0.5f).SetEase(Ease::OutBounce);
    }
    CountTask();
    PlaySound("birdhouse_bird");
    Report("activate");
}

}  // namespace bh
