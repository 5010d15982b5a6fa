// The random-level catalogue: per world, a text resource named <world>RandomLevels with one JSON
// object a line, {"roomsIndexes": [i, j, ...]}, indexes into the world's random rooms. Line k
// (counted from 0) is the level played at world progress k; levels past the end are picked by a
// generator seeded with the level number.
//
// Rules: a missing resource is an empty catalogue and logs nothing. There is one entry per line
// of the text (blank lines at its end do not count), so entry k is always line k: a line that
// is blank, does not parse, or has no non-empty integer array "roomsIndexes" of at most
// kMaxRoomsPerLevel rooms is reported with the world and the line (1-based) and kept as an entry
// without rooms; the rest of the catalogue still loads and keeps its places. Each entry keeps
// its source line so later checks (room indexes against the world's rooms) can name it.
// The seeded pick uses its own generator and never touches the game's shared Random.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_types.h"

namespace bh {

class Resources;

struct RandomLevel {
    explicit RandomLevel(std::vector<int> indexes, int line = 0)
        : roomsIndexes(std::move(indexes)), sourceLine(line) {}
    std::vector<int> roomsIndexes;
    int sourceLine = 0;  // 1-based line of the catalogue text; 0 when not read from one
};

// The resource name prefix of a world's catalogue.
class RandomLevelsPathProvider {
  public:
    virtual ~RandomLevelsPathProvider() = default;
    virtual std::string GetPath(WorldType world) const = 0;
};

// The member name of the world ("House" for House).
class DefaultRandomLevelsPath final : public RandomLevelsPathProvider {
  public:
    std::string GetPath(WorldType world) const override;
};

class RandomLevelsData {
  public:
    static constexpr const char* dataName = "RandomLevels";
    static constexpr const char* dataExtension = ".json";
    // A catalogue line with more rooms is refused: shipped levels have a handful, and building a
    // level of thousands of rooms would stall the game.
    static constexpr int kMaxRoomsPerLevel = 50;

    explicit RandomLevelsData(const Resources& resources);

    void SetPathProvider(std::unique_ptr<RandomLevelsPathProvider> provider);
    // Every WorldType member in declaration order mapped to its catalogue.
    std::map<WorldType, std::vector<RandomLevel>> Load() const;
    std::vector<RandomLevel> Load(WorldType world) const;

    // Parses catalogue lines, one entry per line; a bad line is reported with worldLabel and the
    // line and becomes an entry without rooms.
    static std::vector<RandomLevel> ParseLines(const std::vector<std::string>& lines,
                                               std::string_view worldLabel);
    // One catalogue line as the catalogue holds it: {"roomsIndexes":[1,2]}.
    static std::string ToLine(const RandomLevel& level);
    // The entry played at level of a catalogue of `count` entries: level itself below count, else
    // a pick from 50 (inclusive) to count (exclusive) seeded with level, clamped to 0..count-1.
    // -1 when the catalogue is empty.
    static int GetActualRandomLevel(int count, int level);

  private:
    const Resources& resources_;
    std::unique_ptr<RandomLevelsPathProvider> pathProvider_;
};

}  // namespace bh
