// CameraRig: the camera seam of the level flow over the scene's cameras: alignments go to the
// follow camera (CameraFollow::Instance), projections to the main camera (Camera::Main).
//
// Rules: every call answers "nothing" (no move, no point) while the scene has no follow camera
// or no active main camera, so a level runs without cameras too.
#pragma once

#include "gameplay/gameplay_seams.h"

namespace bh {

class Camera;
class Scene;

class CameraRig final : public ICameraRig {
  public:
    explicit CameraRig(const Scene& scene) : scene_(scene) {}

    void Align() override;
    void AlignForTowerJump(const Vector3& towerAnchor) override;
    std::optional<Vector3> WorldToScreenPoint(const Vector3& world) const override;
    std::optional<Vector3> ScreenToWorldPoint(const Vector3& screen) const override;
    std::optional<Vector3> CameraPosition() const override;

  private:
    Camera* Main() const;
    const Scene& scene_;
};

}  // namespace bh
