/*
 * Waking caches the transform, and Start hands it to a single tween that then loops on its own.
 */
#include "world/objects/RotatingShelf.h"

#include "platform/engine.h"

namespace bh {

void RotatingShelf::Awake() {
    tr = &transform();
}

void RotatingShelf::Start() {
    // FastBeyond360 lets the angle run through the whole 360 degrees; the shortest way to that
    // angle would be no turn.
    const Vector3 end{0, 0, rotateBackward ? 360.0f : -360.0f};
    turn_ = GetEngine()
                .Tweens()
                .LocalRotate(*tr, end, rotationSpeed, RotateMode::FastBeyond360)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart);
}

}  // namespace bh
