/*
 * Drives a body along x by tweening localX in two stages: a single leg to maxX, whose completion
 * starts an endless yoyo towards minX and back. Both stages share localX and mover, and each tween
 * update hands the new value to the body through MoveBody.
 */
#include "world/objects/TwoLegMover.h"

#include "platform/engine.h"

namespace bh {

void TwoLegMover::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void TwoLegMover::OnEnable() {
    Init();
}

void TwoLegMover::OnDisable() {
    mover.Kill();
}

Tween TwoLegMover::Leg(float end, float duration) {
    return GetEngine()
        .Tweens()
        .Value<float>(
            *this, [this] { return localX; }, [this](float v) { localX = v; }, end, duration)
        .SetEase(Ease::InOutSine)
        .OnUpdate([this] { MoveBody(); });
}

void TwoLegMover::Init() {
    body = GetComponent<Rigidbody>();
    // Kills the earlier tween first, so that a repeated Init does not leave two tweens writing
    // localX.
    mover.Kill();
    localX = transform().LocalPosition().x;
    mover = Leg(maxX, firstPathTime).OnComplete([this] {
        localX = transform().LocalPosition().x;
        mover = Leg(minX, secondPathTime).SetLoops(-1, LoopType::Yoyo);
    });
}

void TwoLegMover::MoveBody() {
    if (Rigidbody* rb = body.Get()) {
        // Only the parent's position is added, not its rotation or scale; without a parent the
        // origin is zero and localX acts as a world x.
        Vector3 origin = transform().Parent() ? transform().Parent()->Position() : Vector3{};
        rb->MovePosition(origin + Vector3{localX, 0, 0});
    }
}

void TwoLegMover::OnCollisionEnter(const Collision& collision) {
    if (!collided && IsBottleContact(collision)) {
        collided = true;
        services_.PlayAt(ContactSound(), gameObject());
    }
}

}  // namespace bh
