// PaintingInteractive: a painting the bottle passes into; on entry of its trigger its own
// collider switches on (ActivateCollider), so the painting is solid from then on.
#pragma once

#include "platform/physics.h"
#include "world/objects/RoomProp.h"

namespace bh {

class PaintingInteractive : public RoomProp {
  public:
    PaintingInteractive() : RoomProp("PaintingInteractive") {}

    Handle<Collider> collider;

    void ActivateCollider();
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bh
