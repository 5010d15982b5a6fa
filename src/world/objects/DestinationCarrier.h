// DestinationCarrier: what the objects share that carry the bottle off to a destination once it
// comes aboard (the police car and the monster truck through CarrierCar, the skateboard): their
// fields and the drive, which moves the object's world x to the destination's x in `duration`
// seconds (in-out sine; y and z kept; at its start when there is no destination). When the drive
// starts, how the bottle boards and leaves, and what stops the drive are each object's own.
#pragma once

#include "platform/scene.h"
#include "platform/tween.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class DestinationCarrier : public Component {
  public:
    Transform* thisTransform = nullptr;
    Handle<GameObject> destination;
    float duration = 3;

    // Run time.
    bool moving = false;
    float startTime = 0;
    Vector3 startPosition{};
    Vector3 currentPosition{};

    void Construct(Container& container) override;
    void Awake() override;

  protected:
    // Starts the drive: marks the object moving, notes when and where it started, and returns
    // the drive's tween, which keeps currentPosition up to date.
    Tween StartDrive();

    RoomObjectServices services_;
};

}  // namespace bh
