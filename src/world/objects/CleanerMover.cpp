/*
 * Sets the hand's width from the world progress before the base class's Init runs, and recognises
 * the bottle by a component on the touching object itself.
 */
#include "world/objects/CleanerMover.h"

#include "gameplay/BottleControl.h"
#include "world/WorldControl.h"

namespace bh {

void CleanerMover::Init() {
    if (cleanerHand) {
        const WorldControl* world = WorldControl::Instance();
        // Without a world builder the level counts as 0, which leaves the scale as it is.
        const int level = world ? world->CurrentWorldProgressLevel() : 0;
        Vector3 s = cleanerHand->transform().LocalScale();
        // The higher threshold is tested first: level 45 fails it and gets 1.5, while level 60
        // gets 1.0.
        if (level >= 60) {
            s.x = 1.0f;
        } else if (level >= 40) {
            s.x = 1.5f;
        }
        cleanerHand->transform().SetLocalScale(s);
    }
    TwoLegMover::Init();
}

bool CleanerMover::IsBottleContact(const Collision& c) const {
    return c.gameObject && c.gameObject->GetComponent<BottleControl>() != nullptr;
}

Task<> CleanerMover::ReenableColliders() {
    co_await Delay(1.0);
    for (auto& c : colliders) {
        if (BoxCollider* box = c.Get()) {
            box->SetEnabled(true);
        }
    }
}

}  // namespace bh
