// BlobShadow: a soft dark spot under the bottle on whatever lies straight below it (a piece of
// furniture or the floor), smaller and fainter the higher the bottle flies, so the player can
// judge where it will land.
//
// Rules: the shadow is this object's own mesh, placed in LateUpdate after the frame's physics.
// It casts its ray only when a renderer draws the scene: headless runs skip it and keep no
// shadow state, so their event logs stay as they were. The ray starts just under the target's
// colliders, so it never hits the bottle itself; triggers are ignored. Nothing below within
// maxDistance hides the spot.
#pragma once

#include <memory>

#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class BlobShadow : public Component {
  public:
    Handle<GameObject> target;
    float radius = 0.3f;       // at the ground
    float maxDistance = 6.0f;  // the spot fades out over this height
    float opacity = 0.55f;

    void Awake() override;
    void LateUpdate() override;

  private:
    MeshRenderer* renderer_ = nullptr;
    std::shared_ptr<Material> material_;
};

}  // namespace bh
