// CameraFollow: moves the camera rig with the bottle, sideways in the side-scrolling modes and
// upwards only in tower-jump levels, and adds up how far the camera travelled (the parallax
// reads it).
//
// Owns: the rig's position (the object it sits on) and the travelled distance.
// Rules:
//  - Align and AlignForTowerJump put the rig at the fixed height kHeight and take the game mode
//    that selects the follow rule; a mode change without a new alignment keeps the old rule.
//  - The follow runs after every frame's updates (LateUpdate). Tower jump: the camera only
//    rises, and stops once it is above the current finish volume.
//  - TotalTraveled is never reset. Instance is the last one created or enabled (cleared when it
//    is destroyed). Without a tracking object the live bottle is followed.
#pragma once

#include "data/game_types.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace bh {

class CameraFollow : public Component {
  public:
    static constexpr float kHeight = 4.4f;

    Handle<GameObject> trackingObject;
    Vector2 sourceAspect{1080, 1920};
    Vector3 offset{0, 0, 0};
    bool offsetByAspect = false;
    Vector3 lastPosition{};
    GameMode currentGameMode = GameMode::Normal;
    // The tower-jump anchor (WorldControl's camera point, set by the tower-jump preparation).
    Vector3 cameraPosition{};

    static CameraFollow* Instance() { return instance_; }
    float TotalTraveled() const { return totalTraveled_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Align();
    void AlignForTowerJump();
    void SetTowerJumpCameraPosition(const Vector3& position) { cameraPosition = position; }

  private:
    Transform* Target() const;

    float totalTraveled_ = 0;
    static inline CameraFollow* instance_ = nullptr;
};

}  // namespace bh
