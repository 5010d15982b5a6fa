// PremiumBottle: the particles of a premium skin play while the bottle flies and stop on the
// ground (checked each frame against BottleControl::Instance).
#pragma once

#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class PremiumBottle : public Component {
  public:
    Handle<ParticleSystem> particles;

    void Update() override;
    void PlayParticles();
    void StopParticles();
};

}  // namespace bh
