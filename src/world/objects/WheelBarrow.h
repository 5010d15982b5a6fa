// WheelBarrow: a barrow that tips over under the bottle. On the first contact of the bottle its
// body turns (a physics rotation, the shortest way) to the angles (rotation, -90, 0) in `time`
// seconds, then stops being kinematic and falls freely.
#pragma once

#include "platform/physics.h"
#include "platform/tween.h"
#include "world/objects/RoomProp.h"

namespace bh {

class WheelBarrow : public RoomProp {
  public:
    WheelBarrow() : RoomProp("WheelBarrow") {}

    Handle<Rigidbody> thisRigidbody;  // its own body when empty
    float rotation = 45;
    float time = 1;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    bool collided_ = false;
    Tween tween_;
};

}  // namespace bh
