// TwoLegMover: the motion shared by the lawn mower and the vacuum cleaner. From its current local
// x it drives to maxX in firstPathTime; from there it swings between maxX and minX, secondPathTime
// per leg (in-out sine, forever). Every tween update moves the object's own body to the parent's
// position + (localX, 0, 0). The first contact of the bottle plays the machine's sound at it.
//
// Rules: every enable runs Init (which starts the first leg); a disable kills the motion.
#pragma once

#include "platform/physics.h"
#include "platform/tween.h"
#include "world/objects/GenericInteractive.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class TwoLegMover : public GenericInteractive {
  public:
    Handle<Rigidbody> body;
    float minX = -0.5f;
    float maxX = 0.5f;
    float firstPathTime = 2;
    float secondPathTime = 4;
    Mode mode = Mode::HorizontalMove;

    // Run time.
    float localX = 0;
    Tween mover;
    bool collided = false;

    void Construct(Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void Init() override;

  protected:
    // True for the contacts that count as the bottle's.
    virtual bool IsBottleContact(const Collision& c) const { return IsPlayer(c); }
    virtual const char* ContactSound() const = 0;
    void OnCollisionEnter(const Collision& collision) override;
    RoomObjectServices services_;

  private:
    void MoveBody();
    Tween Leg(float end, float duration);
};

}  // namespace bh
