// The world model: one row of room templates per world, the level-world sequence that says
// which world plays a level of the regular progression, and the lookups on both.
//
// Owns: plain data loaded from the settings asset "settings/WorldsSettings" (room templates are
// referenced by template name, a path under assets/rooms/ without extension).
// Rules: rows are looked up by world, the first match wins; a lookup that finds nothing returns
// null. Level indexes wrap around the sum of the sequence's runs; a negative index, an empty
// sequence or a sum of 0 has no element. Reading reports every bad field (file and field named)
// and keeps the defaults for it; it never throws.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_types.h"

namespace bh {

class Resources;

// One run of the level-world sequence: `Levels` consecutive levels of one world.
struct LevelWorldElement {
    int Levels = 5;
    WorldType worldType = WorldType::Undefined;  // serialised as "WorldType"
};

// An ordered list of room template names.
struct RoomsList {
    std::vector<std::string> prefabs;
};

struct WorldData {
    WorldType worldType = WorldType::Undefined;
    RoomsList regularRooms;  // hand-made rooms in level order
    RoomsList randomRooms;   // rooms of random levels and endless runs
    std::string emptyRoom;   // placed before and after the level
    std::string finishRoom;  // added after a level whose last room has no finish anchor
    std::string startChallengeID;
    std::string completeChallengeID;
    std::string labelText;
};

struct WorldsSettings {
    std::vector<WorldData> dataList;
    std::vector<LevelWorldElement> levelWorldSequence;

    const WorldData* Find(WorldType world) const;
    // The run that holds level index i (i taken modulo the sum of all runs), or null.
    const LevelWorldElement* GetLevelWorldElementByLevelIndex(int levelIndex) const;
    // The world of that run; Undefined when there is none.
    WorldType GetWorldTypeByLevelIndex(int levelIndex) const;
    // The run after the one that holds totalProgress - 1 (the first after the last), or null.
    const LevelWorldElement* NextWorld(int totalProgress) const;
    // Levels left in the current stretch of the world of level totalProgress - 1, given that
    // world's own progress counter; 0 means the next level is in the next location.
    int LevelsUntilNextWorld(int totalProgress, int currentWorldProgress) const;
    std::string GetStartLocationTaskID(WorldType world) const;
    std::string GetCompleteLocationTaskID(WorldType world) const;
    // The label of the world that follows totalProgress; empty when unknown.
    std::string GetNextWorldLabelText(int totalProgress) const;
    // Every room template name the rows refer to (regular, random, empty, finish), in row order.
    std::vector<std::string> AllRoomNames() const;

    static WorldsSettings FromJson(const nlohmann::json& j, const std::string& file,
                                   std::vector<std::string>& errors);
    // Loads "settings/WorldsSettings" and logs its errors; a missing asset gives empty settings.
    static WorldsSettings Load(const Resources& resources);
};

}  // namespace bh
