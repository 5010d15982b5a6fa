/*
 * Plays the emitter on contact and gives the timer a handle to it, which is checked again when the
 * time is up.
 */
#include "world/objects/CandyMachine.h"

#include "platform/async.h"
#include "platform/engine.h"

namespace bh {

void CandyMachine::OnCollisionEnter(const Collision&) {
    ParticleSystem* p = emitter.Get();
    if (!p) {
        return;
    }
    p->Play();
    Handle<ParticleSystem> h = p;
    // Dividing by 1000.0 keeps fractions of a second: 2500 ms becomes 2.5.
    GetEngine().Async().Timer(*this, timeToTurnOn / 1000.0, [h] {
        if (ParticleSystem* system = h.Get()) {
            system->Stop();
        }
    });
}

}  // namespace bh
