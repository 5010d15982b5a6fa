// Small enumerations shared across the game and stored in the save record by their integer
// value: worlds, game modes, challenge and boss-level kinds, and the carried test group.
//
// Rules: the values are part of the stored file format and never change. Each enumeration has
// a name table for the text forms (map keys, names accepted when reading).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bh {

enum class WorldType : int32_t { Undefined = -1, House = 0, Park = 1, Multiplayer = 2, NYC = 3 };

enum class GameMode : int32_t { Normal = 0, TowerJump = 1, Endless = 2 };

enum class ChallengeType : int32_t { None = 0, Time = 1, Jumps = 2, TimeAndJumps = 3 };

enum class BossLevelType : int32_t { None = 0, Time = 1, Jumps = 2 };

// Only the carried TestGroup member uses it.
enum class TestGroupDimension : int32_t { NoGroup = 0, Group15 = 15, Group16 = 16 };

// Every WorldType member in the order a fresh record lists its per-world progress.
inline constexpr WorldType kAllWorlds[] = {WorldType::House, WorldType::Park,
                                           WorldType::Multiplayer, WorldType::NYC,
                                           WorldType::Undefined};

struct EnumName {
    std::string_view name;
    int32_t value;
};

inline constexpr EnumName kWorldTypeNames[] = {
    {"Undefined", -1}, {"House", 0}, {"Park", 1}, {"Multiplayer", 2}, {"NYC", 3}};
inline constexpr EnumName kGameModeNames[] = {{"Normal", 0}, {"TowerJump", 1}, {"Endless", 2}};
inline constexpr EnumName kChallengeTypeNames[] = {
    {"None", 0}, {"Time", 1}, {"Jumps", 2}, {"TimeAndJumps", 3}};
inline constexpr EnumName kBossLevelTypeNames[] = {{"None", 0}, {"Time", 1}, {"Jumps", 2}};
inline constexpr EnumName kTestGroupNames[] = {{"NoGroup", 0}, {"Group15", 15}, {"Group16", 16}};

// The member name of a value, or empty when the value is no member.
template <size_t N>
constexpr std::string_view NameOf(const EnumName (&table)[N], int32_t value) {
    for (const auto& e : table) {
        if (e.value == value) {
            return e.name;
        }
    }
    return {};
}

// The value of a member name, compared ignoring ASCII letter case.
template <size_t N>
std::optional<int32_t> ValueOfIgnoreCase(const EnumName (&table)[N], std::string_view name) {
    for (const auto& e : table) {
        if (e.name.size() == name.size()) {
            bool same = true;
            for (size_t i = 0; i < name.size() && same; ++i) {
                char a = e.name[i], b = name[i];
                if (a >= 'A' && a <= 'Z')
                    a = static_cast<char>(a - 'A' + 'a');
                if (b >= 'A' && b <= 'Z')
                    b = static_cast<char>(b - 'A' + 'a');
                same = a == b;
            }
            if (same) {
                return e.value;
            }
        }
    }
    return std::nullopt;
}

inline std::string_view WorldTypeName(WorldType w) {
    return NameOf(kWorldTypeNames, static_cast<int32_t>(w));
}
inline std::string_view ChallengeTypeName(ChallengeType t) {
    return NameOf(kChallengeTypeNames, static_cast<int32_t>(t));
}

}  // namespace bh
