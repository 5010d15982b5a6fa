// LaserTrigger: a laser beam that burns the bottle: every entry of the bottle calls
// BottleControl::OnTouchedFireGrill (a dead bottle ignores it).
#pragma once

#include "platform/scene.h"

namespace bh {

class LaserTrigger : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bh
