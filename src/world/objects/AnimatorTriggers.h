// AnimatorTriggers: what ColliderAnimator and TriggerAnimator share: an animator (on this object
// when none is given) and the names of its triggers to set when the bottle's contact begins
// (`animTrigOnCollide`), when it ends (`animTrigOnLeave`) and when the component is disabled
// (`animTrigOnDisable`). An empty name sets nothing. Which contacts count is each prop's own.
#pragma once

#include <string>

#include "platform/animator.h"
#include "world/objects/RoomProp.h"

namespace bh {

class AnimatorTriggers : public RoomProp {
  public:
    Handle<Animator> animator;  // on this object when empty
    std::string animTrigOnCollide = "onCollide";
    std::string animTrigOnLeave = "onLeave";
    std::string animTrigOnDisable = "onDisable";

    void Awake() override;
    void OnDisable() override;

  protected:
    explicit AnimatorTriggers(const char* kind) : RoomProp(kind) {}
    void Trigger(const std::string& name);
};

}  // namespace bh
