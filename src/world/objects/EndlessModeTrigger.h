// EndlessModeTrigger: the trigger that grows an endless run. The first entry of an object tagged
// "Player" asks the world builder for the next room (WorldControl::EndlessTrigger, which also
// drops the oldest room once nine are alive); later entries do nothing. Outside the endless mode
// the world builder switches the trigger's object off when its room is placed.
#pragma once

#include "platform/scene.h"

namespace bh {

class EndlessModeTrigger : public Component {
  public:
    bool triggered = false;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bh
