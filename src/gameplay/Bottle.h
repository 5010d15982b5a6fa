// Bottle: the particle and trail effects of a bottle skin model, and the skin's face towards the
// bottle (IBottleSkinModel): effects played and stopped, the burnt tint applied and reset
// through the BottleBlackEffect of the model.
//
// Rules: PlayVFX plays every particle system; StopVFX stops every particle system, then clears
// every trail; DisableVFX switches vfx off (shop previews). RefillEffectLists collects the
// systems and trails under vfx, inactive ones included (what an editor would store).
#pragma once

#include <vector>

#include "gameplay/gameplay_seams.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class Bottle : public Component, public IBottleSkinModel {
  public:
    Handle<GameObject> vfx;
    std::vector<Handle<ParticleSystem>> particleSystems;
    std::vector<Handle<TrailRenderer>> trailRenderers;

    void PlayVFX() { PlayParticalSystems(); }
    void StopVFX();
    void DisableVFX();
    void PlayParticalSystems();
    void StopParticalSystems();
    void ResetTrailRenederers();
    void RefillEffectLists();

    // IBottleSkinModel
    void StopEffects() override { StopVFX(); }
    void PlayEffects() override { PlayVFX(); }
    void ApplyBurntEffect() override;
    void ResetColors() override;
};

}  // namespace bh
