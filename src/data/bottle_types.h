// The bottle skins and the ways a skin is obtained, stored in the save record by value.
//
// Rules: the values are part of the stored file format and never change; a stored value that
// is no member is kept as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/game_types.h"

namespace bh {

// The number in a name is not always the value: Bottle21 is 21, but Bottle22 is 25. Convert with
// the name table or a cast, never by reading digits from the name.
enum class EBottleType : int32_t {
    // Zero is also what a value-initialised skin holds, and DefaultStates picks its one unlocked
    // skin by this value.
    BottleDefault = 0,
    Bottle1 = 1,
    Bottle2 = 2,
    Bottle3 = 3,
    Bottle4 = 4,
    Bottle5 = 5,
    Bottle6 = 6,
    Bottle7 = 7,
    Bottle8 = 8,
    Bottle9 = 9,
    Bottle10 = 10,
    Bottle11 = 11,
    Bottle12 = 12,
    Bottle13 = 13,
    Bottle14 = 14,
    Bottle15 = 15,
    Bottle16 = 16,
    Bottle17 = 17,
    Bottle18 = 18,
    Bottle19 = 19,
    Bottle20 = 20,
    Bottle21 = 21,
    // IsBottlePremium tests the premium values as plain numbers, so a further premium skin must be
    // added there too.
    BottlePremium1 = 22,
    BottlePremium2 = 23,
    BottlePremium3 = 24,
    // From here to Bottle26 the value is the number in the name plus 3.
    Bottle22 = 25,
    Bottle23 = 26,
    Bottle24 = 27,
    Bottle25 = 28,
    Bottle26 = 29,
    BottlePremium4 = 30,
    // Four blocks of nine start here, at 31, 40, 49 and 58. ChestBottle3, for example, is 48 + 3 =
    // 51.
    NonBottle1 = 31,
    NonBottle2 = 32,
    NonBottle3 = 33,
    NonBottle4 = 34,
    NonBottle5 = 35,
    NonBottle6 = 36,
    NonBottle7 = 37,
    NonBottle8 = 38,
    NonBottle9 = 39,
    ProgressBottle1 = 40,
    ProgressBottle2 = 41,
    ProgressBottle3 = 42,
    ProgressBottle4 = 43,
    ProgressBottle5 = 44,
    ProgressBottle6 = 45,
    ProgressBottle7 = 46,
    ProgressBottle8 = 47,
    ProgressBottle9 = 48,
    ChestBottle1 = 49,
    ChestBottle2 = 50,
    ChestBottle3 = 51,
    ChestBottle4 = 52,
    ChestBottle5 = 53,
    ChestBottle6 = 54,
    ChestBottle7 = 55,
    ChestBottle8 = 56,
    ChestBottle9 = 57,
    QuestBottle1 = 58,
    QuestBottle2 = 59,
    QuestBottle3 = 60,
    QuestBottle4 = 61,
    QuestBottle5 = 62,
    QuestBottle6 = 63,
    QuestBottle7 = 64,
    QuestBottle8 = 65,
    QuestBottle9 = 66,
    UniqueSkin1 = 67,
    // The highest value. A skin added after it takes 69 and needs a higher kBottleTypeCount and a
    // row in kBottleTypeNames.
    UniqueSkin2 = 68
};

// One more than the highest value, as DefaultStates counts from 0 up to it. Raising it gives new
// states only to records whose list is empty.
inline constexpr int kBottleTypeCount = 69;

// Lets the catalogue name a skin in text. The numbers are typed by hand and the compiler doesn't
// compare them with the enum, so change both together.
inline constexpr EnumName kBottleTypeNames[] = {
    {"BottleDefault", 0},    {"Bottle1", 1},          {"Bottle2", 2},
    {"Bottle3", 3},          {"Bottle4", 4},          {"Bottle5", 5},
    {"Bottle6", 6},          {"Bottle7", 7},          {"Bottle8", 8},
    {"Bottle9", 9},          {"Bottle10", 10},        {"Bottle11", 11},
    {"Bottle12", 12},        {"Bottle13", 13},        {"Bottle14", 14},
    {"Bottle15", 15},        {"Bottle16", 16},        {"Bottle17", 17},
    {"Bottle18", 18},        {"Bottle19", 19},        {"Bottle20", 20},
    {"Bottle21", 21},        {"BottlePremium1", 22},  {"BottlePremium2", 23},
    {"BottlePremium3", 24},  {"Bottle22", 25},        {"Bottle23", 26},
    {"Bottle24", 27},        {"Bottle25", 28},        {"Bottle26", 29},
    {"BottlePremium4", 30},  {"NonBottle1", 31},      {"NonBottle2", 32},
    {"NonBottle3", 33},      {"NonBottle4", 34},      {"NonBottle5", 35},
    {"NonBottle6", 36},      {"NonBottle7", 37},      {"NonBottle8", 38},
    {"NonBottle9", 39},      {"ProgressBottle1", 40}, {"ProgressBottle2", 41},
    {"ProgressBottle3", 42}, {"ProgressBottle4", 43}, {"ProgressBottle5", 44},
    {"ProgressBottle6", 45}, {"ProgressBottle7", 46}, {"ProgressBottle8", 47},
    {"ProgressBottle9", 48}, {"ChestBottle1", 49},    {"ChestBottle2", 50},
    {"ChestBottle3", 51},    {"ChestBottle4", 52},    {"ChestBottle5", 53},
    {"ChestBottle6", 54},    {"ChestBottle7", 55},    {"ChestBottle8", 56},
    {"ChestBottle9", 57},    {"QuestBottle1", 58},    {"QuestBottle2", 59},
    {"QuestBottle3", 60},    {"QuestBottle4", 61},    {"QuestBottle5", 62},
    {"QuestBottle6", 63},    {"QuestBottle7", 64},    {"QuestBottle8", 65},
    {"QuestBottle9", 66},    {"UniqueSkin1", 67},     {"UniqueSkin2", 68}};

// The group comes from the catalogue entry and isn't derived from the skin's value or name.
// Unknown is also the answer of GetBottleGroupType for a skin that is not in the regular list.
enum class EBottleGroupType : int32_t {
    Unknown = 0,
    ForCurrency = 1,
    ForAds = 2,
    Premium = 3,
    ForProgress = 4,
    FromChest = 5,
    FromQuest = 6,
    UniqueSkins = 7
};

// The catalogue may hold "ForAds" or 2 for the same group. After a row is renamed, an asset with
// the old text gets an error and its entry keeps Unknown.
inline constexpr EnumName kBottleGroupTypeNames[] = {
    {"Unknown", 0},     {"ForCurrency", 1}, {"ForAds", 2},    {"Premium", 3},
    {"ForProgress", 4}, {"FromChest", 5},   {"FromQuest", 6}, {"UniqueSkins", 7}};

// Searches by value, so 25 gives "Bottle22".
inline std::string_view BottleTypeName(EBottleType t) {
    return NameOf(kBottleTypeNames, static_cast<int32_t>(t));
}

}  // namespace bh
