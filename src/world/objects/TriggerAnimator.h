// TriggerAnimator: sets its animator triggers (AnimatorTriggers) when any collider enters
// (`animTrigOnCollide`) or leaves (`animTrigOnLeave`) its trigger.
#pragma once

#include "world/objects/AnimatorTriggers.h"

namespace bh {

class TriggerAnimator : public AnimatorTriggers {
  public:
    TriggerAnimator() : AnimatorTriggers("TriggerAnimator") {}

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace bh
