// A plain room for scene tests: one table as long as the room under the bottle's path, a spawn
// point, and a finish where the test wants one.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/math.h"
#include "world/RoomTemplate.h"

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

}  // namespace bh
