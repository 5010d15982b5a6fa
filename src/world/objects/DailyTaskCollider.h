// DailyTaskCollider: a piece of furniture that counts the daily task "activateObj" the first time
// the bottle touches it in a build of its room.
#pragma once

#include "platform/scene.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class DailyTaskCollider : public Component {
  public:
    bool triggered = false;

    void Construct(Container& container) override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    RoomObjectServices services_;
};

}  // namespace bh
