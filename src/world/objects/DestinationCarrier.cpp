/*
 * Records the start of a drive and builds its tween, which the caller must keep if it wants to
 * stop the drive early. Awake supplies the object's own transform when none was set, and
 * StartDrive relies on it.
 */
#include "world/objects/DestinationCarrier.h"

#include "platform/engine.h"

namespace bh {

void DestinationCarrier::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void DestinationCarrier::Awake() {
    if (!thisTransform) {
        thisTransform = &transform();
    }
}

Tween DestinationCarrier::StartDrive() {
    moving = true;
    startTime = static_cast<float>(GetTime().time);
    startPosition = thisTransform->Position();
    // Without a destination the target is the current x, so the tween still runs for its full
    // duration.
    const float x = destination ? destination->transform().Position().x : startPosition.x;
    return GetEngine()
        .Tweens()
        .MoveX(*thisTransform, x, duration)
        .SetEase(Ease::InOutSine)
        .OnUpdate([this] { currentPosition = thisTransform->Position(); });
}

}  // namespace bh
