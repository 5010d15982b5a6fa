/*
 * Passes effect requests to the particle systems and trails held in two lists of handles, and
 * colour requests to a BottleBlackEffect on the same object. Handles that no longer resolve are
 * skipped, and a model without that component ignores colour requests.
 */
#include "gameplay/Bottle.h"

#include "gameplay/BottleBlackEffect.h"

namespace bh {

void Bottle::StopVFX() {
    StopParticalSystems();
    ResetTrailRenederers();
}

void Bottle::DisableVFX() {
    // Switches off the effects' root object and leaves both lists as they are.
    if (GameObject* go = vfx.Get()) {
        go->SetActive(false);
    }
}

void Bottle::PlayParticalSystems() {
    for (auto& system : particleSystems) {
        if (ParticleSystem* ps = system.Get()) {
            ps->Play();
        }
    }
}

void Bottle::StopParticalSystems() {
    for (auto& system : particleSystems) {
        if (ParticleSystem* ps = system.Get()) {
            ps->Stop();
        }
    }
}

void Bottle::ResetTrailRenederers() {
    for (auto& trail : trailRenderers) {
        if (TrailRenderer* t = trail.Get()) {
            t->Clear();
        }
    }
}

void Bottle::RefillEffectLists() {
    // Emptied first, so a repeated call adds no duplicates and a missing vfx leaves both lists
    // empty.
    particleSystems.clear();
    trailRenderers.clear();
    GameObject* root = vfx.Get();
    if (!root) {
        return;
    }
    for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>(true)) {
        particleSystems.emplace_back(ps);
    }
    for (TrailRenderer* t : root->GetComponentsInChildren<TrailRenderer>(true)) {
        trailRenderers.emplace_back(t);
    }
}

void Bottle::ApplyBurntEffect() {
    if (auto* effect = gameObject().GetComponent<BottleBlackEffect>()) {
        effect->ApplyEffect();
    }
}

void Bottle::ResetColors() {
    if (auto* effect = gameObject().GetComponent<BottleBlackEffect>()) {
        effect->ResetColors();
    }
}

}  // namespace bh
