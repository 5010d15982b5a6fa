// ParkLamp: a street lamp of the park that lights while the bottle touches it.
#pragma once

#include "world/objects/RoomProp.h"

namespace bh {

class ParkLamp : public RoomProp {
  public:
    ParkLamp() : RoomProp("ParkLamp") {}

    Handle<GameObject> lampLight;

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
};

}  // namespace bh
