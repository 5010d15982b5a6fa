/*
 * Tips the barrow once: a tween runs a progress value from 0 to 1, each step slerps the body from
 * its rotation at the contact to the target, and completion hands the body to the physics.
 */
#include "world/objects/WheelBarrow.h"

#include <memory>

namespace bh {

void WheelBarrow::Awake() {
    if (!thisRigidbody) {
        thisRigidbody = GetComponent<Rigidbody>();
    }
}

void WheelBarrow::OnCollisionEnter(const Collision& collision) {
    if (collided_ || !IsPlayer(collision)) {
        return;
    }
    Rigidbody* body = thisRigidbody.Get();
    if (!body) {
        return;
    }
    // Set only after the body check, so a contact that finds no body does not use up the single
    // tip.
    collided_ = true;
    Report("break");
    const Quaternion from = body->Rotation();
    const Quaternion to = Quaternion::Euler({rotation, -90, 0});
    // Shared by the getter and the setter, so the progress outlives this call.
    auto t = std::make_shared<float>(0.0f);
    Handle<Rigidbody> h = body;
    tween_ = Tweens()
                 .Value<float>(
                     *this, [t] { return *t; },
                     [t, h, from, to](float v) {
                         *t = v;
                         // Tested at every step, because the body can go away while the tween
                         // runs.
                         if (h) {
                             h->MoveRotation(Quaternion::Slerp(from, to, v));
                         }
                     },
                     1.0f, time)
                 .OnComplete([h] {
                     if (h) {
                         h->SetIsKinematic(false);
                     }
                 });
}

}  // namespace bh
