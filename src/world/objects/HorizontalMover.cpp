#include "world/objects/HorizontalMover.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace bh {

void HorizontalMover::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void HorizontalMover::OnEnable() {
    Init();
    Run();
}

void HorizontalMover::OnDisable() {
    mover.Kill();
}

void HorizontalMover::Init() {
    initialLocalPosition_ = transform().LocalPosition();
    initialParentPosition_ = transform().Parent() ? transform().Parent()->Position() : Vector3{};
    Run();
    transform().SetLocalPosition({0, 0, 0});
}

void HorizontalMover::Run() {
    mover.Kill();
    localX = reverseMovement ? maxX : minX;
    const float end = reverseMovement ? minX : maxX;
    if (!randomTime) {
        timeAnimRndBias = 0;
    }
    const float u = services_.Range(-timeAnimRndBias, timeAnimRndBias);
    mover = GetEngine()
                .Tweens()
                .Value<float>(
                    *this, [this] { return localX; }, [this](float v) { localX = v; }, end,
                    timeAnim + u)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo)
                .OnUpdate([this] { MoveBody(); });
}

void HorizontalMover::MoveBody() {
    if (Rigidbody* rb = body.Get()) {
        Vector3 origin = transform().Parent() ? transform().Parent()->Position() : Vector3{};
        rb->MovePosition(origin + Vector3{localX, 0, 0});
    }
}

void HorizontalMover::Update() {
    if (transform().LocalPosition().x > 10) {
        Log::Info("Teleport  platform");
        transform().SetLocalPosition({0, 0, 0});
    }
}

}  // namespace bh
