/*
 * Folds the canopy once, through a delayed tween that drives SetBlendWeight.
 */
#include "world/objects/ParkParasol.h"

#include "platform/tween.h"

namespace bh {

void ParkParasol::SetBlendWeight(float weight) {
    weight_ = weight;
    if (GameObject* canopy = skinnedRenderer.Get()) {
        Vector3 s = canopy->transform().LocalScale();
        // Weight 92 gives 1 - 0.85 * 0.92 = 0.218 across; the height stays as it was.
        const float across = 1.0f - 0.85f * weight / 100.0f;
        canopy->transform().SetLocalScale({across, s.y, across});
    }
}

void ParkParasol::OnCollisionEnter(const Collision& collision) {
    if (collided_ || !IsPlayer(collision)) {
        return;
    }
    collided_ = true;
    CountTask();
    Report("activate");
    Tweens()
        .Value<float>(
            *this, [this] { return weight_; }, [this](float v) { SetBlendWeight(v); }, 92.0f, 0.5f)
        .SetDelay(0.3f)
        .OnStart([this] {
            // Switched off at the tween's start, not at the contact, so the canopy still carries
            // the bottle during the 0.3 s delay.
            if (Collider* c = thisMeshCollider.Get()) {
                c->SetEnabled(false);
            }
            PlaySound("parasol");
        });
}

}  // namespace bh
