/*
 * Drives a particle system from the bottle's state by polling; a manual PlayParticles or
 * StopParticles lasts only until an Update that finds a bottle in the opposite state.
 */
#include "gameplay/PremiumBottle.h"

#include "gameplay/BottleControl.h"

namespace bh {

void PremiumBottle::Update() {
    ParticleSystem* ps = particles.Get();
    const BottleControl* bottle = BottleControl::Instance();
    if (!ps || !bottle) {
        return;
    }
    if (bottle->IsInAir()) {
        // Checking IsPlaying first avoids calling Play again on every frame of a flight.
        if (!ps->IsPlaying()) {
            ps->Play();
        }
    } else if (ps->IsPlaying()) {
        ps->Stop();
    }
}

void PremiumBottle::PlayParticles() {
    if (ParticleSystem* ps = particles.Get()) {
        ps->Play();
    }
}

void PremiumBottle::StopParticles() {
    if (ParticleSystem* ps = particles.Get()) {
        ps->Stop();
    }
}

}  // namespace bh
