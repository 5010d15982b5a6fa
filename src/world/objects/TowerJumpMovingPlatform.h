// TowerJumpMovingPlatform: a platform of a tower that moves across its edges. At start two copies
// of its look (`fakePlatform`, the object drawing it) are made under the look's parent, moved by
// -6.5 and +6.5 along their own x axis and switched on, so a platform crossing one edge of the
// tower is also drawn at the other edge. The copies are drawn only: they have no colliders.
//
// Rules: when no look is given, the first object drawing under the platform at start is taken
// (the room dressing adds it when the room appears).
#pragma once

#include "platform/scene.h"

namespace bh {

class HorizontalMover;
class RoomDef;

class TowerJumpMovingPlatform : public Component {
  public:
    static constexpr float kTowerWidth = 6.5f;

    Handle<GameObject> fakePlatform;
    Handle<HorizontalMover> mover;  // not read
    Handle<RoomDef> room;           // not read

    void Start() override;
    // One copy of the look each, kTowerWidth to the left or right.
    GameObject* CreateLeftPlatform();
    GameObject* CreateRightPlatform();

    const Handle<GameObject>& LeftCopy() const { return left_; }
    const Handle<GameObject>& RightCopy() const { return right_; }

  private:
    GameObject* Look();
    GameObject* Copy(float offset);
    Handle<GameObject> left_, right_;
};

}  // namespace bh
