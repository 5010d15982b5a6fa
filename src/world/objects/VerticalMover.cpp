#include "world/objects/VerticalMover.h"

#include "platform/engine.h"

namespace bh {

void VerticalMover::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void VerticalMover::OnEnable() {
    Init();
    Run();
}

void VerticalMover::OnDisable() {
    mover.Kill();
}

void VerticalMover::Init() {
    body = GetComponent<Rigidbody>();
    initialLocalPosition_ = transform().LocalPosition();
    initialParentPosition_ = transform().Parent() ? transform().Parent()->Position() : Vector3{};
    Run();
}

void VerticalMover::Run() {
    mover.Kill();
    localY = reverseMovement ? maxY : minY;
    const float end = reverseMovement ? minY : maxY;
    if (!randomTime) {
        timeAnimRndBias = 0;
    }
    const float u = services_.Range(-timeAnimRndBias, timeAnimRndBias);
    mover = GetEngine()
                .Tweens()
                .Value<float>(
                    *this, [this] { return localY; }, [this](float v) { localY = v; }, end,
                    timeAnim + u)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo)
                .OnUpdate([this] { MoveBody(); });
}

void VerticalMover::MoveBody() {
    if (Rigidbody* rb = body.Get()) {
        Vector3 origin = transform().Parent() ? transform().Parent()->Position() : Vector3{};
        rb->MovePosition(origin + Vector3{0, localY, 0});
    }
}

}  // namespace bh
