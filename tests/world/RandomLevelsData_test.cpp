// The catalogue reader and the pick of the entry a level plays.
#include "world/RandomLevelsData.h"

#include <gtest/gtest.h>

#include "platform/log_capture.h"
#include "platform/random.h"

namespace bh {
namespace {

// Line k stays the level of world progress k: a bad or blank line is reported with the world
// and its line and kept as an entry without rooms; blank lines at the end do not count.
TEST(RandomLevelsDataTest, BadLinesKeepTheirPlaceAndAreReportedWithTheWorldAndLine) {
    test::LogCapture logs;
    std::vector<std::string> lines = {
        R"({"roomsIndexes":[0,1,2]})",
        "not json",
        R"({"roomsIndexes":[]})",
        "",
        R"([1,2])",
        R"({"roomsIndexes":[1,-2]})",
        R"({"roomsIndexes":[1,2.5]})",
        R"({"other":[1]})",
        R"({"roomsIndexes":[4]})",
        R"({"roomsIndexes":[1e999]})",
        RandomLevelsData::ToLine(RandomLevel(std::vector<int>(51, 1))),
        RandomLevelsData::ToLine(RandomLevel(std::vector<int>(50, 2))),
        "",
        " ",
    };
    auto levels = RandomLevelsData::ParseLines(lines, "ParkRandomLevels");
    ASSERT_EQ(levels.size(), 12u);
    for (size_t k = 0; k < levels.size(); ++k) {
        EXPECT_EQ(levels[k].sourceLine, int(k + 1));
    }
    EXPECT_EQ(levels[0].roomsIndexes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(levels[8].roomsIndexes, (std::vector<int>{4}));
    EXPECT_EQ(levels[11].roomsIndexes.size(), 50u);
    for (int bad : {2, 3, 4, 5, 6, 7, 8, 10, 11}) {
        EXPECT_TRUE(levels[size_t(bad - 1)].roomsIndexes.empty()) << "line " << bad;
        EXPECT_TRUE(logs.Has(LogLevel::Error, {"ParkRandomLevels", "line " + std::to_string(bad)}))
            << "line " << bad;
    }
    EXPECT_TRUE(logs.Has(LogLevel::Error, {"line 11", "51 rooms", "more than the 50"}));
    EXPECT_EQ(logs.Messages(LogLevel::Error).size(), 9u);
}

TEST(RandomLevelsDataTest, LineFormatRoundTrips) {
    RandomLevel level({3, 1, 4});
    std::string line = RandomLevelsData::ToLine(level);
    EXPECT_EQ(line, R"({"roomsIndexes":[3,1,4]})");
    EXPECT_EQ(RandomLevelsData::ParseLines({line}, "x")[0].roomsIndexes, level.roomsIndexes);
}

TEST(RandomLevelsDataTest, LevelsInsideTheCataloguePlayTheirOwnLine) {
    EXPECT_EQ(RandomLevelsData::GetActualRandomLevel(120, 0), 0);
    EXPECT_EQ(RandomLevelsData::GetActualRandomLevel(120, 119), 119);
    EXPECT_EQ(RandomLevelsData::GetActualRandomLevel(120, -4), 0);
}

TEST(RandomLevelsDataTest, LevelsPastALongCatalogueReplayItsEntriesFromFifty) {
    Random shared(42);
    Random untouched(42);
    for (int level : {120, 121, 500, 100000}) {
        int pick = RandomLevelsData::GetActualRandomLevel(120, level);
        EXPECT_GE(pick, 50) << level;
        EXPECT_LT(pick, 120) << level;
        EXPECT_EQ(RandomLevelsData::GetActualRandomLevel(120, level), pick) << level;
    }
    // The pick uses a generator of its own.
    EXPECT_EQ(shared.Next(), untouched.Next());
}

TEST(RandomLevelsDataTest, LevelsPastAShortCataloguePlayItsLastEntry) {
    for (int level : {40, 41, 1000}) {
        EXPECT_EQ(RandomLevelsData::GetActualRandomLevel(40, level), 39) << level;
    }
    EXPECT_EQ(RandomLevelsData::GetActualRandomLevel(0, 3), -1);
}

}  // namespace
}  // namespace bh
