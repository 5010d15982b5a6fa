// HorizontalMover: a platform that slides back and forth along x around its parent. A value
// tween swings `localX` between the ends (in-out sine, yoyo, forever); every update moves the
// body to the parent's position + (localX, 0, 0) with a physics move, so the bottle standing on
// it is carried.
//
// Rules: every enable runs Init then Run (the second run replaces the first tween); a disable
// kills the tween. A run lasts timeAnim + u per leg, u drawn once per run from
// [-timeAnimRndBias, timeAnimRndBias] (0 when randomTime is off). A local x beyond 10 is a
// stray platform: it is logged and put back at its parent.
#pragma once

#include "platform/physics.h"
#include "platform/tween.h"
#include "world/objects/GenericInteractive.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class HorizontalMover : public GenericInteractive {
  public:
    Handle<Rigidbody> body;
    float minX = -0.5f;
    float maxX = 0.5f;
    float timeAnim = 3;
    float timeAnimRndBias = 1;
    bool reverseMovement = false;
    bool randomTime = true;
    Mode mode = Mode::HorizontalMove;

    // Run time.
    float localX = 0;
    Tween mover;

    void Construct(Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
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
