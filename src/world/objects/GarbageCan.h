// GarbageCan: a can whose lid slides off under the bottle. The component sits on the lid: the
// first contact of the bottle plays "garbage_can" and starts the slide; a contact with anything
// on the layer "Ground" ends it. While sliding, every frame the lid's x velocity is set to the
// frame time x 100.
#pragma once

#include "platform/physics.h"
#include "world/objects/RoomProp.h"

namespace bh {

class GarbageCan : public RoomProp {
  public:
    GarbageCan() : RoomProp("GarbageCan") {}

    Handle<Rigidbody> canCapRigidbody;  // the lid's body (its own when empty)

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    bool PlayerCollided() const { return playerCollided_; }
    bool GroundCollided() const { return groundCollided_; }

  private:
    bool playerCollided_ = false;
    bool groundCollided_ = false;
};

}  // namespace bh
