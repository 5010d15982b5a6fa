// ParkBirdhouse: a birdhouse whose bird comes out. Every contact of the bottle moves the bird to
// local z 0.045 and scales it to (15, 15, 15), both in 0.5 s with the out-bounce ease, counts
// "activateObj" and plays "birdhouse_bird".
#pragma once

#include "world/objects/RoomProp.h"

namespace bh {

class ParkBirdhouse : public RoomProp {
  public:
    ParkBirdhouse() : RoomProp("ParkBirdhouse") {}

    Handle<GameObject> birdTransform;

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace bh
