// JumpsTrigger: the jump-limit trigger of challenge rooms. Outside a challenge its object switches
// itself off at start; in a challenge the bottle entering it cannot be kicked again until it
// lands (BottleControl::DisableJumps).
#pragma once

#include "platform/scene.h"

namespace bh {

class JumpsTrigger : public Component {
  public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bh
