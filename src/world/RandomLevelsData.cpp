#include "world/RandomLevelsData.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace bh {

std::string DefaultRandomLevelsPath::GetPath(WorldType world) const {
    return std::string(WorldTypeName(world));
}

RandomLevelsData::RandomLevelsData(const Resources& resources)
    : resources_(resources), pathProvider_(std::make_unique<DefaultRandomLevelsPath>()) {}

void RandomLevelsData::SetPathProvider(std::unique_ptr<RandomLevelsPathProvider> provider) {
    if (provider) {
        pathProvider_ = std::move(provider);
    }
}

std::map<WorldType, std::vector<RandomLevel>> RandomLevelsData::Load() const {
    std::map<WorldType, std::vector<RandomLevel>> out;
    for (WorldType w : {WorldType::Undefined, WorldType::House, WorldType::Park,
                        WorldType::Multiplayer, WorldType::NYC}) {
        out[w] = Load(w);
    }
    return out;
}

std::vector<RandomLevel> RandomLevelsData::Load(WorldType world) const {
    std::string name = pathProvider_->GetPath(world) + dataName;
    // A world without a catalogue is normal (Undefined, Multiplayer): no message.
    if (!resources_.Exists(name)) {
        return {};
    }
    auto lines = resources_.LoadLines(name);
    if (!lines) {
        return {};
    }
    return ParseLines(*lines, name);
}

std::vector<RandomLevel> RandomLevelsData::ParseLines(const std::vector<std::string>& lines,
                                                      std::string_view worldLabel) {
    auto blank = [](const std::string& text) {
        return text.find_first_not_of(" \t\r") == std::string::npos;
    };
    // Blank lines at the end of the text are no lines of the catalogue.
    size_t end = lines.size();
    while (end > 0 && blank(lines[end - 1])) {
        --end;
    }
    std::vector<RandomLevel> out;
    out.reserve(end);
    for (size_t i = 0; i < end; ++i) {
        const std::string& text = lines[i];
        int lineNo = static_cast<int>(i + 1);
        // Every line keeps its place, so line k stays the level of world progress k; a line that
        // cannot be played is kept as an entry without rooms.
        out.emplace_back(std::vector<int>{}, lineNo);
        if (blank(text)) {
            Log::Error("random levels '{}': line {} is blank; that level has no rooms", worldLabel,
                       lineNo);
            continue;
        }
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log::Error("random levels '{}': line {} is not a JSON object; skipped", worldLabel,
                       lineNo);
            continue;
        }
        auto it = j.find("roomsIndexes");
        if (it == j.end() || !it->is_array() || it->empty()) {
            Log::Error(
                "random levels '{}': line {}: field 'roomsIndexes' must be a non-empty list of "
                "room indexes; skipped",
                worldLabel, lineNo);
            continue;
        }
        if (it->size() > size_t(kMaxRoomsPerLevel)) {
            Log::Error(
                "random levels '{}': line {}: field 'roomsIndexes' holds {} rooms, more than the "
                "{} a level may have; skipped",
                worldLabel, lineNo, it->size(), kMaxRoomsPerLevel);
            continue;
        }
        std::vector<int> indexes;
        bool ok = true;
        for (const auto& v : *it) {
            if (!v.is_number_integer() || v.get<int64_t>() < 0 ||
                v.get<int64_t>() > std::numeric_limits<int>::max()) {
                ok = false;
                break;
            }
            indexes.push_back(v.get<int>());
        }
        if (!ok) {
            Log::Error(
                "random levels '{}': line {}: field 'roomsIndexes' must hold room indexes (whole "
                "numbers from 0); skipped",
                worldLabel, lineNo);
            continue;
        }
        out.back().roomsIndexes = std::move(indexes);
    }
    return out;
}

std::string RandomLevelsData::ToLine(const RandomLevel& level) {
    nlohmann::json j = {{"roomsIndexes", level.roomsIndexes}};
    return j.dump();
}

int RandomLevelsData::GetActualRandomLevel(int count, int level) {
    if (count <= 0) {
        return -1;
    }
    if (level >= count) {
        // A generator of its own, seeded with the level: the same level always maps to the
        // same entry and the game's shared random sequence is left as it was.
        Random seeded(static_cast<uint64_t>(static_cast<uint32_t>(level)));
        level = seeded.Range(50, count);
    }
    return std::clamp(level, 0, count - 1);
}

}  // namespace bh
