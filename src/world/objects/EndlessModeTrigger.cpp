/*
 * The latch is set before the world builder is looked up, so the first player entry uses it up
 * either way.
 */
#include "world/objects/EndlessModeTrigger.h"

#include "platform/physics.h"
#include "world/WorldControl.h"

namespace bh {

void EndlessModeTrigger::OnTriggerEnter(Collider& other) {
    if (triggered || !other.gameObject().CompareTag("Player")) {
        return;
    }
    triggered = true;
    if (WorldControl* world = WorldControl::Instance()) {
        world->EndlessTrigger();
    }
}

}  // namespace bh
