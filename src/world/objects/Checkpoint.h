// Checkpoint: the checkpoint marker under a room's spawn point. When the bottle enters it, its
// animator gets the trigger "Use".
#pragma once

#include "platform/animator.h"
#include "platform/scene.h"

namespace bh {

class Checkpoint : public Component {
  public:
    Handle<Animator> thisAnimator;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bh
