// FireHydrant: a hydrant whose water throws the bottle up again. Every entry of the bottle into
// its trigger switches the water on, relaunches the bottle with the kick sound, brings each
// water system's simulation speed to 1 in 0.5 s, counts "activateObj" and plays "hydrant".
#pragma once

#include <vector>

#include "platform/render.h"
#include "world/objects/RoomProp.h"

namespace bh {

class FireHydrant : public RoomProp {
  public:
    FireHydrant() : RoomProp("FireHydrant") {}

    Handle<GameObject> waterParticles;
    std::vector<Handle<ParticleSystem>> allParticles;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bh
