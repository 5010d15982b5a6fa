/*
 * Turns the grill's own clock into flame numbers and a burning window, and burns the bottle once
 * both the window and the presence flag are set. The trigger callbacks only record whether the
 * bottle is inside; Update decides the burn, so a bottle already waiting there is burnt when the
 * window opens.
 */
#include "world/objects/FireGrill.h"

#include <algorithm>
#include <cmath>

#include "gameplay/BottleControl.h"
#include "platform/engine.h"

namespace bh {

float FireGrill::WindowCloses() const {
    // Without a flame, or with a lifetime of 0.5 s or less, the result is 0.5 and the window stays
    // empty.
    const float lifetime = flame ? flame->Def().startLifetime : kWindowOpensAfter;
    return std::clamp(lifetime, kWindowOpensAfter, kCycleSeconds);
}

void FireGrill::Start() {
    if (ParticleSystem* f = flame.Get()) {
        f->Stop(true);
    }
}

void FireGrill::Update() {
    clock_ += GetTime().deltaTime;
    const double t = clock_ - startDelay;
    if (t >= 0) {
        // With startDelay 1 and clock_ 7.2, t is 6.2, cycle 2 and phase 0.2: the third flame is
        // playing, its window still shut.
        const long cycle = long(std::floor(t / kCycleSeconds));
        if (cycle != cycle_) {
            cycle_ = cycle;
            if (ParticleSystem* f = flame.Get()) {
                f->Play();
            }
            PlaySoundAtProp("grill_flame");
        }
        const double phase = t - double(cycle) * kCycleSeconds;
        // A window cleared by a burn stays shut until the next flame.
        isTriggerActive_ =
            phase >= kWindowOpensAfter && phase < WindowCloses() && cycle != clearedCycle_;
    }
    if (playerEnteredTrigger_ && isTriggerActive_) {
        // The presence flag is used up too, so a bottle that stays inside is not burnt by later
        // flames until it enters again.
        playerEnteredTrigger_ = false;
        isTriggerActive_ = false;
        clearedCycle_ = cycle_;
        if (BottleControl* bottle = BottleControl::Instance(); bottle && !bottle->IsDead()) {
            bottle->OnTouchedFireGrill();
            Report("burn");
        }
    }
}

void FireGrill::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other)) {
        playerEnteredTrigger_ = true;
    }
}

void FireGrill::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) {
        playerEnteredTrigger_ = false;
    }
}

}  // namespace bh
