// RoomToaster: a toaster that shoots two toasts which relaunch the bottle (through the
// ToasterKick on the bottle). Every entry of the bottle into its trigger counts "activateObj"
// and shoots: both toasts stop being kinematic and get an impulse of (0, 5, 0) and a torque
// impulse of (-0.01, 0, 0); one frame later they move to the layer "Default", so they now hit
// the bottle.
//
// Rules: disabling makes the toasts kinematic on "IgnoreCollision" again and cancels a switch to
// "Default" not made yet. While enabled, ResetToaster is a handler of
// GameManager::EndlessReviveAction (removed on disable and destruction): it puts the toasts
// back where they started, kinematic, still, on "IgnoreCollision", and cancels a pending switch.
#pragma once

#include <cstdint>

#include "platform/event.h"
#include "platform/physics.h"
#include "world/objects/RoomProp.h"

namespace bh {

class RoomToaster : public RoomProp {
  public:
    RoomToaster() : RoomProp("RoomToaster") {}

    Handle<Rigidbody> firstToast;
    Handle<Rigidbody> secondToast;
    Handle<GameObject> firstToastTr;
    Handle<GameObject> secondToastTr;

    void ResetToaster();
    bool SwitchPending() const { return switchPending_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    void HoldToasts();

    Vector3 firstToastPos_{}, secondToastPos_{};
    Vector3 firstToastRot_{}, secondToastRot_{};
    bool recorded_ = false;
    bool switchPending_ = false;
    uint64_t switchFrame_ = 0;
    ScopedConnection revive_;
};

}  // namespace bh
