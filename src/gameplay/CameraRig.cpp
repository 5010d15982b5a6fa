/*
 * Forwards each call to a camera looked up at that moment; nothing is cached, so a replaced camera
 * is picked up by the next call. The scene is held by reference and must outlive the rig.
 */
#include "gameplay/CameraRig.h"

#include "gameplay/CameraFollow.h"
#include "platform/render.h"

namespace bh {

Camera* CameraRig::Main() const {
    return Camera::Main(scene_);
}

void CameraRig::Align() {
    if (CameraFollow* follow = CameraFollow::Instance()) {
        follow->Align();
    }
}

void CameraRig::AlignForTowerJump(const Vector3& towerAnchor) {
    if (CameraFollow* follow = CameraFollow::Instance()) {
        // The anchor goes in first because AlignForTowerJump takes the rig's x from
        // cameraPosition.
        follow->cameraPosition = towerAnchor;
        follow->AlignForTowerJump();
    }
}

std::optional<Vector3> CameraRig::WorldToScreenPoint(const Vector3& world) const {
    if (Camera* camera = Main()) {
        return camera->WorldToScreenPoint(world);
    }
    return std::nullopt;
}

std::optional<Vector3> CameraRig::ScreenToWorldPoint(const Vector3& screen) const {
    if (Camera* camera = Main()) {
        return camera->ScreenToWorldPoint(screen);
    }
    return std::nullopt;
}

std::optional<Vector3> CameraRig::CameraPosition() const {
    if (Camera* camera = Main()) {
        return camera->transform().Position();
    }
    return std::nullopt;
}

}  // namespace bh
