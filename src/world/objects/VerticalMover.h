// VerticalMover: a platform that moves up and down around its parent, as HorizontalMover does
// along x: `localY` swings between minY and maxY and every tween update moves the object's own
// body to the parent's position + (0, localY, 0).
//
// Rules: every enable runs Init then Run; a disable kills the tween. Init takes the object's own
// body and leaves the local position as it is; there is no stray-platform check.
#pragma once

#include "platform/physics.h"
#include "platform/tween.h"
#include "world/objects/GenericInteractive.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class VerticalMover : public GenericInteractive {
  public:
    Handle<Rigidbody> body;
    float minY = -0.5f;
    float maxY = 0.5f;
    float timeAnim = 3;
    float timeAnimRndBias = 0.5f;
    bool reverseMovement = false;
    bool randomTime = true;

    // Run time.
    float localY = 0;
    Tween mover;

    void Construct(Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void Init() override;
    void Run();
    bool GetMoverMovementDirection() const { return reverseMovement; }

  private:
    void MoveBody();
    RoomObjectServices services_;
    Vector3 initialLocalPosition_{};
    Vector3 initialParentPosition_{};
};

}  // namespace bh
