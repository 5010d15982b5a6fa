// AxisMover: the motion HorizontalMover and VerticalMover share, along the axis each is built
// with. A value tween swings the mover's offset between its two ends (in-out sine, yoyo,
// forever); every update moves the object's own body to the parent's position + the offset along
// the axis with a physics move, so the bottle standing on it is carried. The ends and the offset
// are the movers' own fields (minX, maxX, localX; minY, maxY, localY).
//
// Rules: every enable runs Init then Run (the second run replaces the first tween); a disable
// kills the tween. A run lasts timeAnim + u per leg, u drawn once per run from
// [-timeAnimRndBias, timeAnimRndBias] (0 when randomTime is off).
#pragma once

#include "platform/physics.h"
#include "platform/tween.h"
#include "world/objects/GenericInteractive.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class AxisMover : public GenericInteractive {
  public:
    Handle<Rigidbody> body;
    float timeAnim = 3;
    float timeAnimRndBias;
    bool reverseMovement = false;
    bool randomTime = true;

    // Run time.
    Tween mover;

    void Construct(Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void Run();
    bool GetMoverMovementDirection() const { return reverseMovement; }

  protected:
    AxisMover(Axis axis, float timeAnimRndBias);

    virtual float Low() const = 0;
    virtual float High() const = 0;
    virtual float& Offset() = 0;

    // Keeps where the mover and its parent stand when it is set up.
    void RememberStart();
    Vector3 initialLocalPosition_{};
    Vector3 initialParentPosition_{};

  private:
    void MoveBody();
    Axis axis_;
    RoomObjectServices services_;
};

}  // namespace bh
