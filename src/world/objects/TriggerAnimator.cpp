#include "world/objects/TriggerAnimator.h"

namespace bh {

void TriggerAnimator::Awake() {
    if (!animator) {
        animator = GetComponent<Animator>();
    }
}

void TriggerAnimator::Trigger(const std::string& name) {
    if (Animator* a = animator.Get(); a && !name.empty()) {
        a->SetTrigger(name);
    }
}

void TriggerAnimator::OnDisable() {
    Trigger(animTrigOnDisable);
}

void TriggerAnimator::OnTriggerEnter(Collider&) {
    Trigger(animTrigOnCollide);
}

void TriggerAnimator::OnTriggerExit(Collider&) {
    Trigger(animTrigOnLeave);
}

}  // namespace bh
