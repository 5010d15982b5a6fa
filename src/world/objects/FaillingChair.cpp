/*
 * Depending on whenToRotate, the start or end of a player contact launches a tween from 0 to 1
 * that turns the body from its current rotation to the target, then hands it over to physics.
 * `inRotate` stays set after the turn, so the chair cannot turn again until OnDisable clears it.
 * Pausing and resuming act on that same tween.
 */
#include "world/objects/FaillingChair.h"

#include "platform/engine.h"

namespace bh {

void FaillingChair::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void FaillingChair::Awake() {
    rBody = GetComponent<Rigidbody>();
}

void FaillingChair::OnCollisionEnter(const Collision& collision) {
    if (whenToRotate != WhenToRotate::OnContactBegin || !IsPlayer(collision)) {
        return;
    }
    DoRotation();
    // OnDisable does not clear this latch, so a re-enabled chair can turn again without being
    // counted twice.
    if (!triggered) {
        triggered = true;
        services_.CountActivatedObject();
    }
}

void FaillingChair::OnCollisionExit(const Collision& collision) {
    if (whenToRotate == WhenToRotate::OnContactEnd && IsPlayer(collision)) {
        DoRotation();
    }
}

void FaillingChair::DoRotation() {
    if (inRotate || !rBody) {
        return;
    }
    inRotate = true;
    const Quaternion from = rBody->Rotation();
    // This is an absolute world rotation, not an amount to add: a chair at 20 degrees about z with
    // a target of 90 turns by 70.
    const Quaternion to = Quaternion::Euler(rotation);
    progress_ = 0;
    tweener =
        GetEngine()
            .Tweens()
            .Value<float>(
                *this, [this] { return progress_; }, [this](float v) { progress_ = v; }, 1.0f, time)
            .SetEase(Ease::InOutSine)
            .OnUpdate([this, from, to] {
                if (Rigidbody* rb = rBody.Get()) {
                    // Both ends are captured at the start, so each step depends on progress alone;
                    // 0.5 is halfway between them.
                    rb->MoveRotation(Quaternion::Slerp(from, to, progress_));
                }
            })
            .OnComplete([this] {
                if (Rigidbody* rb = rBody.Get()) {
                    // A dynamic body is subject to gravity and contacts, so the chair can fall on
                    // from its turned pose.
                    rb->SetIsKinematic(false);
                }
            });
}

void FaillingChair::PauseFallingChair() {
    if (inRotate) {
        tweener.Pause();
    }
}

void FaillingChair::ResumeFallingChair() {
    if (inRotate) {
        tweener.Play();
    }
}

void FaillingChair::OnDisable() {
    tweener.Kill();
    inRotate = false;
    if (Rigidbody* rb = rBody.Get()) {
        // Undoes the switch made on completion, so the next turn again starts with a body that
        // physics does not move.
        rb->SetIsKinematic(true);
    }
}

}  // namespace bh
