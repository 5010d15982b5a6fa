/*
 * Shifts its object once, in Awake, by a random offset added to the local position, with the
 * services that Construct fetched before.
 */
#include "world/objects/PositionOffsetRandomizer.h"

namespace bh {

void PositionOffsetRandomizer::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void PositionOffsetRandomizer::Awake() {
    const float a = services_.Range(offsetFrom.x, offsetTo.x);
    const float b = services_.Range(offsetFrom.y, offsetTo.y);
    const float c = services_.Range(offsetFrom.z, offsetTo.z);
    transform().SetLocalPosition(transform().LocalPosition() + Vector3{a, b, c});
}

}  // namespace bh
