// DeskFanBlow: a desk fan that blows the bottle forward. Its trigger catches the bottle; while
// it tracks it, every physics step pushes the bottle along +x with an acceleration of
// blowPower x k (mass-independent), k = 1 - (bottle x - fan x) / maxDistance: strongest at the
// fan, nothing maxDistance to its right. A k below 0 ends the tracking; a k above 1 (the bottle
// left of the fan) is held at 1, so the push is never stronger than at the fan itself. Leaving
// the trigger ends the tracking too. While the game runs, "ventilator" plays at the fan once.
#pragma once

#include "platform/physics.h"
#include "platform/render.h"
#include "world/objects/RoomProp.h"

namespace bh {

class DeskFanBlow : public RoomProp {
  public:
    DeskFanBlow() : RoomProp("DeskFanBlow") {}

    float maxDistance = 2;
    float blowPower = 10;
    Handle<ParticleSystem> windBlowParticles;

    // The push factor for a bottle at x (before the clamp to 1; below 0 ends the tracking).
    float PushFactor(float bottleX) const;
    bool Tracking() const { return trackingBottle_ && bodyBottle_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    Handle<GameObject> trackingBottle_;
    Handle<Rigidbody> bodyBottle_;
    bool soundPlaying_ = false;
};

}  // namespace bh
