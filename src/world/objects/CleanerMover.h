// CleanerMover: a vacuum cleaner that drives to and fro (TwoLegMover). Init first sizes its hand
// by the world progress: x scale 1.0 from level 60 on, 1.5 from 40 to 59, as placed below 40.
// Its first contact with anything that carries the bottle's control plays "vacuum_edited" at it.
// ReenableColliders (wait 1 s, then switch every collider of `colliders` on) is never started.
#pragma once

#include <vector>

#include "platform/async.h"
#include "world/objects/TwoLegMover.h"

namespace bh {

class CleanerMover : public TwoLegMover {
  public:
    Handle<GameObject> cleanerHand;
    std::vector<Handle<BoxCollider>> colliders;

    void Init() override;
    Task<> ReenableColliders();

  protected:
    bool IsBottleContact(const Collision& c) const override;
    const char* ContactSound() const override { return "vacuum_edited"; }
};

}  // namespace bh
