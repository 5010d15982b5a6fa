/*
 * Passes one registry to the four families in turn, so that it ends up holding the kinds of each.
 */
#include "world/objects/RoomObjectKinds.h"

#include "world/RoomTemplate.h"
#include "world/objects/PropKinds.h"

namespace bh {

void RegisterRoomObjectKinds(RoomObjectRegistry& registry) {
    RegisterLevelTriggerKinds(registry);
    RegisterMovingObjectKinds(registry);
    RegisterTowerJumpKinds(registry);
    RegisterPropKinds(registry);
}

}  // namespace bh
