// FaillingChair: a chair that tips over. whenToRotate 0 tips it when the bottle's contact begins
// (the first such contact counts the daily task "activateObj"), 1 when the contact ends (no task).
// Tipping turns the kinematic body to `rotation` (Euler degrees) in `time` seconds with physics
// rotations, the shortest way; then the body becomes dynamic and the chair falls freely.
//
// Rules: it tips once per enable. PauseFallingChair holds a running tip (the double-jump
// tutorial freezes the scene) and does nothing before the chair has started to tip;
// ResumeFallingChair plays it on. A disable kills the tip, makes the body kinematic again and
// lets the chair tip anew.
#pragma once

#include "platform/physics.h"
#include "platform/tween.h"
#include "world/WorldSeams.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class FaillingChair : public Component, public IRoomChair {
  public:
    enum class WhenToRotate { OnContactBegin = 0, OnContactEnd = 1 };

    Vector3 rotation{0, 0, 45};
    float time = 1;
    WhenToRotate whenToRotate = WhenToRotate::OnContactBegin;

    // Run time.
    Handle<Rigidbody> rBody;
    bool inRotate = false;
    bool triggered = false;
    Tween tweener;

    void Construct(Container& container) override;
    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    void DoRotation();
    void PauseFallingChair() override;
    void ResumeFallingChair() override;

  private:
    RoomObjectServices services_;
    float progress_ = 0;
};

}  // namespace bh
