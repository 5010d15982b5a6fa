#include "world/objects/ColliderAnimator.h"

namespace bh {

void ColliderAnimator::Awake() {
    if (!animator) {
        animator = GetComponent<Animator>();
    }
}

void ColliderAnimator::Trigger(const std::string& name) {
    if (Animator* a = animator.Get(); a && !name.empty()) {
        a->SetTrigger(name);
    }
}

void ColliderAnimator::OnDisable() {
    Trigger(animTrigOnDisable);
}

void ColliderAnimator::OnCollisionEnter(const Collision& collision) {
    if (IsPlayer(collision)) {
        Trigger(animTrigOnCollide);
    }
}

void ColliderAnimator::OnCollisionExit(const Collision& collision) {
    if (IsPlayer(collision)) {
        Trigger(animTrigOnLeave);
    }
}

}  // namespace bh
