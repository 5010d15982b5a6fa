// BreakRightMover: a shelf that breaks when the bottle lands on it. The first contact (while no
// tilt runs and it has not broken since its last enable) drops its books, plays "wood_shelf_02",
// counts the daily task "activateObj" and tilts the body about z from 0 to angleTurn degrees in
// timeAnim seconds (out sine) with physics rotations. Until that first contact the shelf is held
// at prefabPosition.
//
// Rules: a disable (and the shelf's destruction) kills a running tilt, clears `triggered` and
// turns the shelf back upright, so after a re-enable it breaks again on the next contact.
#pragma once

#include "platform/physics.h"
#include "platform/tween.h"
#include "world/objects/GenericInteractive.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class Books;

class BreakRightMover : public GenericInteractive {
  public:
    Handle<Books> booksShelf;
    Handle<GameObject> parent;  // not read
    Handle<Rigidbody> body;
    float angleTurn = -30;
    float timeAnim = 3;
    Vector3 prefabPosition{};

    // Run time.
    float angle = 0;
    Tween tweenRot;
    bool triggered = false;
    bool prefabWrongPositionFix = false;

    void Construct(Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Init() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    void Upright();
    RoomObjectServices services_;
};

}  // namespace bh
