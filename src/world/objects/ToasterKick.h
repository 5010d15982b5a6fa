// ToasterKick: the bottle's toast catcher. It sits on a trigger that is part of the bottle's
// body; when an object tagged "Toaster" enters it, the bottle is relaunched with the kick sound.
#pragma once

#include "world/objects/RoomProp.h"

namespace bh {

class ToasterKick : public RoomProp {
  public:
    ToasterKick() : RoomProp("ToasterKick") {}

    Handle<BottleControl> bottle;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bh
