/*
 * A player contact starts a tilt tween whose value reaches the body as a physics rotation, and the
 * completion callback then latches the shelf as broken. The active tween itself blocks further
 * contacts during the tilt; `triggered` takes over once it has ended. Enabling and disabling both
 * go through the same reset of the pose.
 */
#include "world/objects/BreakRightMover.h"

#include "platform/engine.h"
#include "world/objects/Books.h"

namespace bh {

void BreakRightMover::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void BreakRightMover::Init() {
    tweenRot = Tween();
}

void BreakRightMover::OnEnable() {
    Init();
    if (!body) {
        body = GetComponent<Rigidbody>();
    }
    Upright();
}

// Sets the body as well as the transform, so physics does not keep the tilted rotation.
void BreakRightMover::Upright() {
    transform().SetLocalRotation(Quaternion::Identity());
    if (Rigidbody* rb = body.Get()) {
        rb->SetRotation(transform().Rotation());
    }
}

void BreakRightMover::OnDisable() {
    // A tilt stopped half-way must not go on turning a shelf that is off, nor the next one.
    tweenRot.Kill();
    tweenRot = Tween();
    triggered = false;
    Upright();
}

void BreakRightMover::OnDestroy() {
    tweenRot.Kill();
}

void BreakRightMover::Update() {
    // OnDisable leaves this flag set, so a shelf that has broken once is not pinned again after a
    // re-enable.
    if (!prefabWrongPositionFix) {
        transform().SetLocalPosition(prefabPosition);
    }
}

void BreakRightMover::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision) || tweenRot.IsActive() || triggered) {
        return;
    }
    if (Books* books = booksShelf.Get()) {
        books->UnfreezeBooks();
    }
    services_.Play("wood_shelf_02");
    // The tween starts from the current value, and an earlier tilt left it at angleTurn; without
    // the reset a second break would have nothing to turn.
    angle = 0;
    prefabWrongPositionFix = true;
    services_.CountActivatedObject();
    tweenRot = GetEngine()
                   .Tweens()
                   .Value<float>(
                       *this, [this] { return angle; }, [this](float v) { angle = v; }, angleTurn,
                       timeAnim)
                   .SetEase(Ease::OutSine)
                   .OnUpdate([this] {
                       if (Rigidbody* rb = body.Get()) {
                           // The angle is relative to the parent, but MoveRotation takes a world
                           // rotation. A parent turned 90 degrees about z and an angle of -30 give
                           // 60.
                           Quaternion base = transform().Parent() ? transform().Parent()->Rotation()
                                                                  : Quaternion::Identity();
                           rb->MoveRotation(base * Quaternion::Euler({0, 0, angle}));
                       }
                   })
                   .OnComplete([this] {
                       tweenRot = Tween();
                       triggered = true;
                   });
}

}  // namespace bh
