/*
 * Two one-way flags drive the lid: the collision callback sets them, and Update pushes the lid
 * only while the bottle has touched it and the ground has not.
 */
#include "world/objects/GarbageCan.h"

#include "platform/engine.h"

namespace bh {

void GarbageCan::Awake() {
    if (!canCapRigidbody) {
        canCapRigidbody = GetComponent<Rigidbody>();
    }
}

void GarbageCan::Update() {
    if (!playerCollided_ || groundCollided_) {
        return;
    }
    if (Rigidbody* cap = canCapRigidbody.Get()) {
        Vector3 v = cap->Velocity();
        // Only x is replaced, so falling stays with the physics; a frame of 0.02 s gives an x
        // velocity of 2.
        v.x = GetTime().deltaTime * 100.0f;
        cap->SetVelocity(v);
    }
}

void GarbageCan::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) {
        return;
    }
    // Ground contact counts even before the bottle's; a later hit then still plays the sound but
    // starts no slide.
    if (collision.gameObject->Layer() == Layers::Ground) {
        groundCollided_ = true;
    }
    if (!playerCollided_ && IsPlayer(collision)) {
        playerCollided_ = true;
        PlaySound("garbage_can");
        Report("activate");
    }
}

}  // namespace bh
