// KitchenStove: a stove that heats up under the bottle. Every contact of the bottle opens the
// oven door (its world x angle to 90 in `duration` s, in-out sine), turns the burner's second
// material to `activeBurner` in 1.5 s and shows the smoke. Its trigger (on the same object)
// shows the bottle's steam on entry and hides it on exit.
#pragma once

#include "platform/math.h"
#include "platform/render.h"
#include "world/objects/RoomProp.h"

namespace bh {

class KitchenStove : public RoomProp {
  public:
    KitchenStove() : RoomProp("KitchenStove") {}

    Handle<GameObject> door;
    float duration = 1;
    Handle<MeshRenderer> stoveBurner;
    Color activeBurner = Color(1.0f, 0.35f, 0.1f, 1);
    Handle<GameObject> smoke;

    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace bh
