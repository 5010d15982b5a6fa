// WoodAxe: an axe stuck in a block that swings down when the bottle first touches it: its root
// turns to a local y angle of 45 in 1.5 s; it counts "activateObj" and plays "axe_going_down".
#pragma once

#include "world/objects/RoomProp.h"

namespace bh {

class WoodAxe : public RoomProp {
  public:
    WoodAxe() : RoomProp("WoodAxe") {}

    Handle<GameObject> axeRoot;

    void OnCollisionEnter(const Collision& collision) override;

  private:
    bool collided_ = false;
};

}  // namespace bh
