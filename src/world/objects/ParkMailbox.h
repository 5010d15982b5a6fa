// ParkMailbox: a mailbox that opens and drops its letters. Every contact of the bottle turns the
// door to a local x angle of 60 and the flag to 90 (1.5 s each); 0.2 s later every letter's body
// stops being kinematic, so the letters fall. It counts "activateObj" and plays "mailbox".
#pragma once

#include <vector>

#include "platform/async.h"
#include "platform/physics.h"
#include "world/objects/RoomProp.h"

namespace bh {

class ParkMailbox : public RoomProp {
  public:
    ParkMailbox() : RoomProp("ParkMailbox") {}

    Handle<GameObject> doorTr;
    Handle<GameObject> flagTr;
    std::vector<Handle<Rigidbody>> letters;

    void OnCollisionEnter(const Collision& collision) override;

  private:
    TimerHandle drop_;
};

}  // namespace bh
