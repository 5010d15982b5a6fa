/*
 * Runs the whole reaction inside the entry callback and keeps no "already used" flag, so a
 * repeated entry goes through every step again.
 */
#include "world/objects/FireHydrant.h"

#include "platform/tween.h"

namespace bh {

void FireHydrant::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) {
        return;
    }
    if (GameObject* water = waterParticles.Get()) {
        water->SetActive(true);
    }
    Relaunch(true);
    for (const Handle<ParticleSystem>& handle : allParticles) {
        if (ParticleSystem* system = handle.Get()) {
            // The tween's callbacks hold a handle, not the raw pointer, because the particle
            // system may be gone before the 0.5 s are over; the getter then answers 1 and the
            // setter does nothing.
            Handle<ParticleSystem> h = system;
            Tweens().Value<float>(
                *system, [h] { return h ? h->SimulationSpeed() : 1.0f; },
                [h](float v) {
                    if (h) {
                        h->SetSimulationSpeed(v);
                    }
                },
                1.0f, 0.5f);
        }
    }
    CountTask();
    PlaySound("hydrant");
    Report("relaunch");
}

}  // namespace bh
