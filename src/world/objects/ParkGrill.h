// ParkGrill: a barbecue that smokes the bottle. Every contact of the bottle shows the bottle's
// smoke, throws the sausages up (a force of (0, 125, 0) and a random torque, each component
// between -1 and 1), counts "activateObj" and plays "bottle_lands_grill"; the end of the contact
// hides the smoke 2 s later.
#pragma once

#include <vector>

#include "platform/physics.h"
#include "world/objects/RoomProp.h"

namespace bh {

class Random;

class ParkGrill : public RoomProp {
  public:
    ParkGrill() : RoomProp("ParkGrill") {}

    std::vector<Handle<Rigidbody>> sausages;

    void Construct(Container& container) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

  private:
    Random* random_ = nullptr;
};

}  // namespace bh
