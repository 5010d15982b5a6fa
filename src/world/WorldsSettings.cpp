/*
 * Loads the world settings from JSON and answers which world a level index falls in, what comes
 * after it and which texts and rooms a world has. Level lookups treat levelWorldSequence as a
 * cycle of runs, each covering its number of Levels, and the run found leads by world type to a
 * row of dataList. Reading collects errors in a list instead of stopping, so a faulty file still
 * yields settings. Lookups that find nothing return null, Undefined, zero or an empty string.
 */
#include "world/WorldsSettings.h"

#include <algorithm>

#include "data/asset_reader.h"
#include "platform/resources.h"

namespace bh {

// The first row wins when a world is listed twice. The pointer refers into dataList, so it must
// not be kept across a change to that list.
const WorldData* WorldsSettings::Find(WorldType world) const {
    for (const auto& row : dataList) {
        if (row.worldType == world) {
            return &row;
        }
    }
    return nullptr;
}

const LevelWorldElement* WorldsSettings::GetLevelWorldElementByLevelIndex(int levelIndex) const {
    if (levelWorldSequence.empty()) {
        return nullptr;
    }
    // Summed in a wider type than the int counts, so that long sequences don't overflow.
    long long sum = 0;
    for (const auto& e : levelWorldSequence) {
        sum += e.Levels;
    }
    // Also keeps the remainder below from dividing by zero when the runs hold no levels.
    if (sum <= 0) {
        return nullptr;
    }
    // The remainder keeps the sign of the index, so a negative index matches no run.
    long long r = static_cast<long long>(levelIndex) % sum;
    long long total = 0;
    for (const auto& e : levelWorldSequence) {
        // With runs of 5, 10 and 5 levels, index 22 becomes 2 and lands in the first run, while
        // index 5 opens the second. A run of 0 levels spans an empty range and is never matched.
        if (r >= total && r < total + e.Levels) {
            return &e;
        }
        total += e.Levels;
    }
    return nullptr;
}

WorldType WorldsSettings::GetWorldTypeByLevelIndex(int levelIndex) const {
    const LevelWorldElement* e = GetLevelWorldElementByLevelIndex(levelIndex);
    return e ? e->worldType : WorldType::Undefined;
}

const LevelWorldElement* WorldsSettings::NextWorld(int totalProgress) const {
    // Progress counts levels from one, so the run looked up is that of level index totalProgress -
    // 1.
    const LevelWorldElement* e = GetLevelWorldElementByLevelIndex(totalProgress - 1);
    if (!e) {
        return nullptr;
    }
    // The lookup returns a pointer into this vector, so subtracting its start gives the run's
    // position; the modulo then leads from the last run back to the first.
    size_t i = static_cast<size_t>(e - levelWorldSequence.data());
    return &levelWorldSequence[(i + 1) % levelWorldSequence.size()];
}

int WorldsSettings::LevelsUntilNextWorld(int totalProgress, int currentWorldProgress) const {
    const LevelWorldElement* e = GetLevelWorldElementByLevelIndex(totalProgress - 1);
    if (!e) {
        return 0;
    }
    // The first run of that world, which need not be the run that holds the level.
    const LevelWorldElement* p = e;
    for (const auto& run : levelWorldSequence) {
        if (run.worldType == e->worldType) {
            p = &run;
            break;
        }
    }
    // With 10 levels in the run, a world progress of 13 leaves r at 3 and gives 7. Progress 0, 10
    // or 20 gives 0.
    int r = p->Levels == 0 ? currentWorldProgress : currentWorldProgress % p->Levels;
    // A run of no levels would give a negative count; nothing is left of it instead.
    return r == 0 ? 0 : std::max(p->Levels - r, 0);
}

std::string WorldsSettings::GetStartLocationTaskID(WorldType world) const {
    const WorldData* row = Find(world);
    return row ? row->startChallengeID : std::string();
}

std::string WorldsSettings::GetCompleteLocationTaskID(WorldType world) const {
    const WorldData* row = Find(world);
    return row ? row->completeChallengeID : std::string();
}

std::string WorldsSettings::GetNextWorldLabelText(int totalProgress) const {
    const LevelWorldElement* next = NextWorld(totalProgress);
    const WorldData* row = next ? Find(next->worldType) : nullptr;
    return row ? row->labelText : std::string();
}

// Names come out once each, in the order first met.
std::vector<std::string> WorldsSettings::AllRoomNames() const {
    std::vector<std::string> out;
    auto add = [&](const std::string& name) {
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) {
            out.push_back(name);
        }
    };
    for (const auto& row : dataList) {
        for (const auto& n : row.regularRooms.prefabs) {
            add(n);
        }
        for (const auto& n : row.randomRooms.prefabs) {
            add(n);
        }
        add(row.emptyRoom);
        add(row.finishRoom);
    }
    return out;
}

namespace {

void ReadRoomsList(const nlohmann::json& node, const char* name, const std::string& file,
                   const std::string& path, RoomsList& out, std::vector<std::string>& errors) {
    auto it = node.find(name);
    // An absent list is no error and leaves the world without rooms of that kind.
    if (it == node.end()) {
        return;
    }
    std::string field = path + "." + name;
    const nlohmann::json* list = &*it;
    if (list->is_object()) {
        auto p = list->find("prefabs");
        if (p == list->end()) {
            errors.push_back(file + ": field '" + field + ".prefabs' is missing");
            return;
        }
        list = &*p;
        field += ".prefabs";
    }
    if (!list->is_array()) {
        errors.push_back(file + ": field '" + field + "' must be a list of room names");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& v = (*list)[i];
        if (!v.is_string() || v.get<std::string>().empty()) {
            errors.push_back(file + ": field '" + field + "[" + std::to_string(i) +
                             "]' must be a room name");
            // A bad entry is reported and skipped, so later names move down: "A", "", "B" yields A
            // and B, with the error naming index 1.
            continue;
        }
        out.prefabs.push_back(v.get<std::string>());
    }
}

}  // namespace

WorldsSettings WorldsSettings::FromJson(const nlohmann::json& j, const std::string& file,
                                        std::vector<std::string>& errors) {
    WorldsSettings s;
    if (!j.is_object()) {
        errors.push_back(file + ": must be a JSON object");
        return s;
    }
    AssetReader r(j, file, "", errors);
    r.ReadList("dataList", s.dataList, [&](AssetReader& row, WorldData& d) {
        row.ReadEnum("worldType", kWorldTypeNames, d.worldType);
        row.Read("emptyRoom", d.emptyRoom);
        row.Read("finishRoom", d.finishRoom);
        row.Read("startChallengeID", d.startChallengeID);
        row.Read("completeChallengeID", d.completeChallengeID);
        row.Read("labelText", d.labelText);
    });
    // The room lists accept a plain list of names or a {"prefabs": [...]} object.
    if (auto rows = j.find("dataList"); rows != j.end() && rows->is_array()) {
        size_t out = 0;
        for (size_t i = 0; i < rows->size() && out < s.dataList.size(); ++i) {
            if (!(*rows)[i].is_object()) {
                // Pairs raw rows with parsed ones, counting on ReadList to have added one element
                // per object row and none for others. If entry 1 is a number, entry 2 fills
                // s.dataList[1], yet its errors still say dataList[2].
                continue;
            }
            std::string path = "dataList[" + std::to_string(i) + "]";
            ReadRoomsList((*rows)[i], "regularRooms", file, path, s.dataList[out].regularRooms,
                          errors);
            ReadRoomsList((*rows)[i], "randomRooms", file, path, s.dataList[out].randomRooms,
                          errors);
            ++out;
        }
    }
    r.ReadList("levelWorldSequence", s.levelWorldSequence,
               [&](AssetReader& e, LevelWorldElement& el) {
                   e.Read("Levels", el.Levels);
                   e.ReadEnum("WorldType", kWorldTypeNames, el.worldType);
               });
    return s;
}

WorldsSettings WorldsSettings::Load(const Resources& resources) {
    std::vector<std::string> errors;
    WorldsSettings s;
    if (auto json = AssetReader::LoadAsset(resources, "settings/WorldsSettings", errors)) {
        s = FromJson(*json, "settings/WorldsSettings.json", errors);
    }
    // When the asset can't be loaded, the errors are logged and default settings are returned.
    LogAssetErrors(errors);
    return s;
}

}  // namespace bh
