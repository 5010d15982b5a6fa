// The families of room objects and their kinds in the room files. RegisterRoomObjectKinds
// (declared in world/RoomTemplate.h) calls each family's registration; a family keeps its kinds,
// their parameters and their builders in its own file.
#pragma once

namespace bh {

class RoomObjectRegistry;

// Checkpoints, the endless trigger, the checkpoint marker and the small level triggers and
// room components (LevelTriggerKinds.cpp).
void RegisterLevelTriggerKinds(RoomObjectRegistry& registry);
// Movers, breaking, turning and fading shelves, books, falling chairs and carriers
// (MovingObjectKinds.cpp).
void RegisterMovingObjectKinds(RoomObjectRegistry& registry);
// Stars, walls, moving and side platforms and tutorial triggers of the tower-jump levels
// (TowerJumpKinds.cpp).
void RegisterTowerJumpKinds(RoomObjectRegistry& registry);
// The reactive props: PropKinds.h.

}  // namespace bh
