// ParkMushroom: a mushroom that bounces the bottle. Every contact of the bottle squashes it (its
// z scale to the initial one / 1.5 in 0.1 s, then back in 0.2 s), sets the bottle's jumps to 0
// and kicks it without the kick sound, counts "activateObj" and plays "mushrooms".
#pragma once

#include "platform/tween.h"
#include "world/objects/RoomProp.h"

namespace bh {

class ParkMushroom : public RoomProp {
  public:
    ParkMushroom() : RoomProp("ParkMushroom") {}

    Handle<GameObject> thisTransform;  // the part that squashes (this object when empty)

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    float initialZ_ = 1;
    Sequence squash_;
};

}  // namespace bh
