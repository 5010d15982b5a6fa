// ColliderAnimator: sets animator triggers on the contacts of the bottle: `animTrigOnCollide`
// when a contact begins, `animTrigOnLeave` when it ends and `animTrigOnDisable` when the
// component is disabled.
#pragma once

#include <string>

#include "platform/animator.h"
#include "world/objects/RoomProp.h"

namespace bh {

class ColliderAnimator : public RoomProp {
  public:
    ColliderAnimator() : RoomProp("ColliderAnimator") {}

    Handle<Animator> animator;  // on this object when empty
    std::string animTrigOnCollide = "onCollide";
    std::string animTrigOnLeave = "onLeave";
    std::string animTrigOnDisable = "onDisable";

    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

  private:
    void Trigger(const std::string& name);
};

}  // namespace bh
