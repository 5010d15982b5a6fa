// TriggerSound: plays `soundOnTrigger` on every entry of its trigger.
#pragma once

#include <string>

#include "world/objects/RoomProp.h"

namespace bh {

class TriggerSound : public RoomProp {
  public:
    TriggerSound() : RoomProp("TriggerSound") {}

    std::string soundOnTrigger;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bh
