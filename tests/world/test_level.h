// A small level for scene tests: two plain rooms and a House world that uses them. "t/empty" is 4
// long with its spawn point at x 2; "t/level" is 6 long, spawn at x 1, its finish at x 5. Each
// room is one table as long as the room under the bottle's path.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "gameplay/FinishTrigger.h"
#include "platform/container.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "world/RoomLibrary.h"
#include "world/RoomTemplate.h"
#include "world/WorldsSettings.h"

namespace bh {

inline RoomTemplate TestRoom(std::string name, float length, float spawnX,
                             std::optional<Vector3> finish) {
    RoomTemplate t;
    t.name = std::move(name);
    t.endPoint = {length, 0, 0};
    t.spawnPoint = {spawnX, 0, 0};
    t.finishPos = finish;
    t.canBeSpawnRoom = true;
    RoomColliderDef floor;
    floor.name = "table";
    floor.position = {length / 2, -0.5f, 0};
    floor.size = {length, 1, 1};
    t.colliders.push_back(floor);
    return t;
}

// Binds a room library holding "t/empty" and "t/level", and the "Finish" template the level
// room's finish is made from.
inline void RegisterTestRooms(Container& container, Resources& resources) {
    auto library = std::make_shared<RoomLibrary>(resources);
    container.Bind<RoomLibrary>(library);
    library->Register(container, TestRoom("t/empty", 4, 2, std::nullopt));
    library->Register(container, TestRoom("t/level", 6, 1, Vector3{5, 0.5f, 0}));
    container.RegisterTemplate("Finish", [](Container& c, Transform* parent) -> GameObject& {
        GameObject& go = c.GetScene().CreateGameObject("Finish", parent);
        go.AddComponent<BoxCollider>(Vector3{1, 2, 1}).SetIsTrigger(true);
        go.AddComponent<FinishTrigger>();
        return go;
    });
}

// The House world over the test rooms, the only world of the sequence.
inline WorldsSettings TestHouseWorlds() {
    WorldsSettings settings;
    WorldData house;
    house.worldType = WorldType::House;
    house.regularRooms.prefabs = {"t/level"};
    house.randomRooms.prefabs = {"t/level"};
    house.emptyRoom = "t/empty";
    house.finishRoom = "t/empty";
    house.completeChallengeID = "completeHouse";
    settings.dataList.push_back(house);
    settings.levelWorldSequence.push_back({5, WorldType::House});
    return settings;
}

}  // namespace bh
