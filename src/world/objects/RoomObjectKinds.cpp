#include "world/objects/RoomObjectKinds.h"

#include "world/RoomTemplate.h"

namespace bh {

void RegisterRoomObjectKinds(RoomObjectRegistry& registry) {
    RegisterLevelTriggerKinds(registry);
    RegisterMovingObjectKinds(registry);
    RegisterTowerJumpKinds(registry);
}

}  // namespace bh
