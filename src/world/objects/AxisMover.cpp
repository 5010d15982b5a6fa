/*
 * Enabling starts an endless tween that writes the subclass's offset, and the tween's update
 * callback turns that offset into a physics move. The offset is put at its starting end before the
 * tween is made, because the tween gets its start value through the getter. Killing the tween is
 * what stops the motion.
 */
#include "world/objects/AxisMover.h"

#include "platform/engine.h"

namespace bh {

AxisMover::AxisMover(Axis axis, float bias) : timeAnimRndBias(bias), axis_(axis) {}

void AxisMover::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void AxisMover::OnEnable() {
    Init();
    Run();
}

void AxisMover::OnDisable() {
    mover.Kill();
}

void AxisMover::RememberStart() {
    initialLocalPosition_ = transform().LocalPosition();
    initialParentPosition_ = transform().Parent() ? transform().Parent()->Position() : Vector3{};
}

void AxisMover::Run() {
    mover.Kill();
    Offset() = reverseMovement ? High() : Low();
    const float end = reverseMovement ? Low() : High();
    if (!randomTime) {
        timeAnimRndBias = 0;
    }
    // With timeAnim 3 and a bias of 0.5, a leg lasts between 2.5 and 3.5 s.
    const float u = services_.Range(-timeAnimRndBias, timeAnimRndBias);
    mover = GetEngine()
                .Tweens()
                .Value<float>(
                    *this, [this] { return Offset(); }, [this](float v) { Offset() = v; }, end,
                    timeAnim + u)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo)
                .OnUpdate([this] { MoveBody(); });
}

void AxisMover::MoveBody() {
    if (Rigidbody* rb = body.Get()) {
        // Read anew at each update, so the object follows a moving parent. The other two axes take
        // the parent's position unchanged: a parent at (4, 2, 0) and an X offset of 1.5 give (5.5,
        // 2, 0).
        Vector3 origin = transform().Parent() ? transform().Parent()->Position() : Vector3{};
        Vector3 along{};
        (axis_ == Axis::X ? along.x : axis_ == Axis::Y ? along.y : along.z) = Offset();
        rb->MovePosition(origin + along);
    }
}

}  // namespace bh
