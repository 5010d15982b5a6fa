// ParkTrampoline: a trampoline that bounces the bottle. Every contact of the bottle presses its
// spring (local y - 0.1 in 0.1 s, back in 0.2 s), sets the bottle's jumps to 0 and kicks it
// without the kick sound, and plays "mushrooms". It counts no task.
#pragma once

#include "platform/tween.h"
#include "world/objects/RoomProp.h"

namespace bh {

class ParkTrampoline : public RoomProp {
  public:
    ParkTrampoline() : RoomProp("ParkTrampoline") {}

    Handle<GameObject> spring;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    float initialY_ = 0;
    Sequence press_;
};

}  // namespace bh
