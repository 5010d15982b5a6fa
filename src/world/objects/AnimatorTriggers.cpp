/*
 * Looks up the animator once at Awake when none was assigned and sends every trigger through one
 * guarded call, so a missing animator is skipped.
 */
#include "world/objects/AnimatorTriggers.h"

namespace bh {

void AnimatorTriggers::Awake() {
    if (!animator) {
        animator = GetComponent<Animator>();
    }
}

void AnimatorTriggers::Trigger(const std::string& name) {
    if (Animator* a = animator.Get(); a && !name.empty()) {
        a->SetTrigger(name);
    }
}

void AnimatorTriggers::OnDisable() {
    Trigger(animTrigOnDisable);
}

}  // namespace bh
