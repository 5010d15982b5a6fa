/*
 * The toasts are either held (kinematic, ignoring collisions) or launched. OnTriggerEnter launches
 * them, Update completes the launch with the layer change, and HoldToasts takes them back to held
 * for both a disable and a revive. Start has to record the poses before ResetToaster can restore
 * them.
 */
#include "world/objects/RoomToaster.h"

#include "gameplay/GameManager.h"
#include "platform/engine.h"

namespace bh {

void RoomToaster::Awake() {
    // The body's own object fills an empty handle. This must precede Start, which reads the poses
    // through these handles.
    if (!firstToastTr && firstToast) {
        firstToastTr = &firstToast->gameObject();
    }
    if (!secondToastTr && secondToast) {
        secondToastTr = &secondToast->gameObject();
    }
}

void RoomToaster::Start() {
    if (GameObject* t = firstToastTr.Get()) {
        firstToastPos_ = t->transform().LocalPosition();
        firstToastRot_ = t->transform().LocalEulerAngles();
    }
    if (GameObject* t = secondToastTr.Get()) {
        secondToastPos_ = t->transform().LocalPosition();
        secondToastRot_ = t->transform().LocalEulerAngles();
    }
    recorded_ = true;
}

void RoomToaster::OnEnable() {
    // The handler captures this, so the connection is dropped on disable; each enable makes a new
    // one.
    revive_ = GameManager::EndlessReviveAction().Add([this] { ResetToaster(); });
}

void RoomToaster::OnDisable() {
    revive_.Disconnect();
    HoldToasts();
}

void RoomToaster::HoldToasts() {
    // Left set, the flag would make a later Update put the held toasts on the Default layer.
    switchPending_ = false;
    for (const Handle<Rigidbody>& h : {firstToast, secondToast}) {
        if (Rigidbody* toast = h.Get()) {
            toast->SetIsKinematic(true);
            toast->gameObject().SetLayer(Layers::IgnoreCollision);
        }
    }
}

void RoomToaster::ResetToaster() {
    HoldToasts();
    for (const Handle<Rigidbody>& h : {firstToast, secondToast}) {
        if (Rigidbody* toast = h.Get()) {
            toast->SetVelocity(Vector3::Zero());
            toast->SetAngularVelocity(Vector3::Zero());
        }
    }
    // A revive between OnEnable and Start finds the saved poses still zero; restoring them would
    // send the toasts to their parent's origin.
    if (!recorded_) {
        return;
    }
    if (GameObject* t = firstToastTr.Get()) {
        t->transform().SetLocalPosition(firstToastPos_);
        t->transform().SetLocalEulerAngles(firstToastRot_);
    }
    if (GameObject* t = secondToastTr.Get()) {
        t->transform().SetLocalPosition(secondToastPos_);
        t->transform().SetLocalEulerAngles(secondToastRot_);
    }
}

void RoomToaster::Update() {
    // The comparison is >=, so the switch still happens if the exact frame was missed.
    if (switchPending_ && GetTime().frameCount >= switchFrame_) {
        switchPending_ = false;
        for (const Handle<Rigidbody>& h : {firstToast, secondToast}) {
            if (Rigidbody* toast = h.Get()) {
                toast->gameObject().SetLayer(Layers::Default);
            }
        }
    }
}

void RoomToaster::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) {
        return;
    }
    CountTask();
    for (const Handle<Rigidbody>& h : {firstToast, secondToast}) {
        if (Rigidbody* toast = h.Get()) {
            // Comes before the impulses because a kinematic body does not respond to forces.
            toast->SetIsKinematic(false);
            toast->AddForce({0, 5, 0}, ForceMode::Impulse);
            toast->AddTorque({-0.01f, 0, 0}, ForceMode::Impulse);
        }
    }
    switchPending_ = true;
    // An entry in frame 100 stores 101, so an Update still to come in frame 100 leaves the layer
    // alone. Another entry before the switch pushes it back again.
    switchFrame_ = GetTime().frameCount + 1;
    Report("activate");
}

}  // namespace bh
