/*
 * Ties a particle system to the bottle's contact; with an empty particles handle all three
 * handlers do nothing.
 */
#include "world/objects/WaterCooler.h"

namespace bh {

void WaterCooler::OnEnable() {
    if (ParticleSystem* p = particles.Get()) {
        p->Stop();
    }
}

void WaterCooler::OnCollisionEnter(const Collision& collision) {
    // The handle is tested first, so IsPlayer is not called without particles.
    if (ParticleSystem* p = particles.Get(); p && IsPlayer(collision)) {
        p->Play();
    }
}

void WaterCooler::OnCollisionExit(const Collision& collision) {
    if (ParticleSystem* p = particles.Get(); p && IsPlayer(collision)) {
        p->Stop();
    }
}

}  // namespace bh
