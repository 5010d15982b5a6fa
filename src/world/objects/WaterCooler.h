// WaterCooler: a cooler that bubbles while the bottle stands on it: its particles play on a
// contact of the bottle and stop at the end of the contact and whenever it is enabled.
#pragma once

#include "platform/render.h"
#include "world/objects/RoomProp.h"

namespace bh {

class WaterCooler : public RoomProp {
  public:
    WaterCooler() : RoomProp("WaterCooler") {}

    Handle<ParticleSystem> particles;

    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
};

}  // namespace bh
