// TriggerAnimator: sets animator triggers when any collider enters (`animTrigOnCollide`) or
// leaves (`animTrigOnLeave`) its trigger, and `animTrigOnDisable` when it is disabled.
#pragma once

#include <string>

#include "platform/animator.h"
#include "world/objects/RoomProp.h"

namespace bh {

class TriggerAnimator : public RoomProp {
  public:
    TriggerAnimator() : RoomProp("TriggerAnimator") {}

    Handle<Animator> animator;  // on this object when empty
    std::string animTrigOnCollide = "onCollide";
    std::string animTrigOnLeave = "onLeave";
    std::string animTrigOnDisable = "onDisable";

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    void Trigger(const std::string& name);
};

}  // namespace bh
