/*
 * Starts the stove's heating effects on a solid contact and switches the bottle's steam from the
 * trigger callbacks. Door, burner and smoke are each optional: a missing one is skipped and the
 * others still run.
 */
#include "world/objects/KitchenStove.h"

#include "gameplay/BottleControl.h"
#include "platform/tween.h"

namespace bh {

void KitchenStove::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (GameObject* d = door.Get()) {
        Vector3 e = d->transform().EulerAngles();
        // Only x gets a new target; y and z keep the door's current world angles.
        e.x = 90;
        Tweens().Rotate(d->transform(), e, duration).SetEase(Ease::InOutSine);
    }
    if (MeshRenderer* burner = stoveBurner.Get()) {
        const auto& materials = burner->GetMaterials();
        if (materials.size() >= 2) {
            // Index 1 needs at least two materials. The lambdas copy the shared pointer, which
            // keeps the material alive for as long as the tween holds them.
            std::shared_ptr<Material> m = materials[1];
            Tweens().Value<Color>(
                *this, [m] { return m->GetMainColor(); }, [m](Color c) { m->SetMainColor(c); },
                activeBurner, 1.5f);
        }
    }
    if (GameObject* s = smoke.Get()) {
        s->SetActive(true);
    }
}

void KitchenStove::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other)) {
        if (BottleControl* bottle = BottleControl::Instance()) {
            bottle->ShowSteam();
        }
    }
}

void KitchenStove::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) {
        if (BottleControl* bottle = BottleControl::Instance()) {
            bottle->HideSteam();
        }
    }
}

}  // namespace bh
