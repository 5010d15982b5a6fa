/*
 * Feeds the object's height to the watch; a negative step shows the target, a positive one hides
 * it.
 */
#include "gameplay/VfxToggleActiveOnStop.h"

namespace bh::Vfx {

void ToggleActiveOnStop::Update() {
    const int change = watch_.Step(transform().Position().y);
    GameObject* target = _target.Get();
    if (change != 0 && target) {
        target->SetActive(change < 0);
    }
}

}  // namespace bh::Vfx
