// ColliderAnimator: sets its animator triggers (AnimatorTriggers) on the contacts of the bottle:
// `animTrigOnCollide` when a contact begins, `animTrigOnLeave` when it ends.
#pragma once

#include "world/objects/AnimatorTriggers.h"

namespace bh {

class ColliderAnimator : public AnimatorTriggers {
  public:
    ColliderAnimator() : AnimatorTriggers("ColliderAnimator") {}

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
};

}  // namespace bh
