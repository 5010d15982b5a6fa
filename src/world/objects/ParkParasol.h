// ParkParasol: a parasol that folds under the bottle. On the first contact of the bottle it
// counts "activateObj"; 0.3 s later the fold starts (the blend weight goes to 92 in 0.5 s): at
// that moment its collider switches off and "parasol" plays. Our parasol has no blend shapes:
// the weight folds the canopy, scaling it from 1 across (weight 0) to 0.15 (weight 100).
#pragma once

#include "platform/physics.h"
#include "world/objects/RoomProp.h"

namespace bh {

class ParkParasol : public RoomProp {
  public:
    ParkParasol() : RoomProp("ParkParasol") {}

    Handle<GameObject> skinnedRenderer;  // the canopy
    Handle<Collider> thisMeshCollider;

    float BlendWeight() const { return weight_; }
    void SetBlendWeight(float weight);

    void OnCollisionEnter(const Collision& collision) override;

  private:
    bool collided_ = false;
    float weight_ = 0;
};

}  // namespace bh
