// The level-world sequence, the world lookups and the settings reader.
#include "world/WorldsSettings.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

// Ten levels make one cycle: indices 0 to 4 are House and 5 to 9 are Park. The tests below take
// their numbers from this split.
WorldsSettings HouseThenPark() {
    WorldsSettings s;
    WorldData house;
    house.worldType = WorldType::House;
    house.labelText = "HOUSE";
    house.startChallengeID = "startHouse";
    house.completeChallengeID = "completeHouse";
    // Park starts as a copy of House and keeps what is not overwritten, so its completeChallengeID
    // is still "completeHouse".
    WorldData park = house;
    park.worldType = WorldType::Park;
    park.labelText = "PARK";
    park.startChallengeID = "startPark";
    s.dataList = {house, park};
    s.levelWorldSequence = {{5, WorldType::House}, {5, WorldType::Park}};
    return s;
}

TEST(WorldsSettingsTest, WorldOfALevelIndexWrapsAroundTheSequence) {
    WorldsSettings s = HouseThenPark();
    struct Row {
        int index;
        WorldType world;
    };
    // The rows take both sides of each boundary, then wrap: 23 leaves 3 after two cycles of ten,
    // which is House, and 27 leaves 7, which is Park. A negative index does not wrap.
    for (Row r : {Row{0, WorldType::House}, Row{4, WorldType::House}, Row{5, WorldType::Park},
                  Row{9, WorldType::Park}, Row{10, WorldType::House}, Row{23, WorldType::House},
                  Row{27, WorldType::Park}, Row{-1, WorldType::Undefined}}) {
        EXPECT_EQ(s.GetWorldTypeByLevelIndex(r.index), r.world) << "index " << r.index;
    }
}

TEST(WorldsSettingsTest, SequenceWithoutLevelsHasNoElement) {
    WorldsSettings s;
    EXPECT_EQ(s.GetLevelWorldElementByLevelIndex(0), nullptr);
    // A run is present but the total is 0 levels, so there is no cycle length to wrap by; the
    // lookup must give null here just as for an empty sequence.
    s.levelWorldSequence = {{0, WorldType::House}};
    EXPECT_EQ(s.GetLevelWorldElementByLevelIndex(0), nullptr);
    EXPECT_EQ(s.NextWorld(1), nullptr);
    EXPECT_EQ(s.LevelsUntilNextWorld(1, 1), 0);
}

TEST(WorldsSettingsTest, LevelsUntilNextWorldCountsTheStretch) {
    WorldsSettings s = HouseThenPark();
    // After winning level index 0 the House counter is 1: four more House levels.
    EXPECT_EQ(s.LevelsUntilNextWorld(1, 1), 4);
    // After level index 4 (counter 5) the next level is in the next location.
    EXPECT_EQ(s.LevelsUntilNextWorld(5, 5), 0);
    // The argument is a counter, one above the level index: 5 stands for index 4, the last House
    // level, so Park comes next. Read as an index, 5 would already be in Park.
    EXPECT_EQ(s.GetNextWorldLabelText(5), "PARK");
    // A first run of 0 levels leaves nothing to count, never a negative number.
    s.levelWorldSequence = {{0, WorldType::Park}, {3, WorldType::House}, {2, WorldType::Park}};
    EXPECT_EQ(s.LevelsUntilNextWorld(4, 1), 0);
}

TEST(WorldsSettingsTest, NextWorldWrapsToTheFirstRun) {
    WorldsSettings s = HouseThenPark();
    EXPECT_EQ(s.NextWorld(3)->worldType, WorldType::Park);
    // Counter 10 is index 9, the last Park level, so the run after it is the first one again.
    EXPECT_EQ(s.NextWorld(10)->worldType, WorldType::House);
    EXPECT_EQ(s.GetNextWorldLabelText(10), "HOUSE");
}

TEST(WorldsSettingsTest, TaskIdsOfTheFirstRowOfAWorld) {
    WorldsSettings s = HouseThenPark();
    EXPECT_EQ(s.GetStartLocationTaskID(WorldType::Park), "startPark");
    EXPECT_EQ(s.GetCompleteLocationTaskID(WorldType::House), "completeHouse");
    // A world without a row gives an empty ID, not an error.
    EXPECT_EQ(s.GetStartLocationTaskID(WorldType::NYC), "");
}

TEST(WorldsSettingsTest, ReadsRowsAndSequenceAndNamesBadFields) {
    // Row 0 is valid and shows both forms of a room list, an object with "prefabs" and a bare
    // array. Row 1 has two bad fields and the second sequence entry has one.
    auto j = nlohmann::json::parse(R"({
      "dataList": [
        {"worldType": "House", "regularRooms": {"prefabs": ["house/a", "house/b"]},
         "randomRooms": ["house/r0"], "emptyRoom": "house/empty", "finishRoom": "house/finish",
         "startChallengeID": "s", "completeChallengeID": "c", "labelText": "HOUSE"},
        {"worldType": "Moon", "regularRooms": [3], "randomRooms": [], "emptyRoom": "e",
         "finishRoom": "f", "startChallengeID": "s", "completeChallengeID": "c",
         "labelText": "X"}
      ],
      "levelWorldSequence": [{"Levels": 10, "WorldType": "House"}, {"Levels": "x",
                             "WorldType": "Park"}]
    })");
    std::vector<std::string> errors;
    WorldsSettings s = WorldsSettings::FromJson(j, "settings/WorldsSettings.json", errors);
    // Bad fields do not drop their row, so both rows are still there.
    ASSERT_EQ(s.dataList.size(), 2u);
    EXPECT_EQ(s.dataList[0].regularRooms.prefabs, (std::vector<std::string>{"house/a", "house/b"}));
    EXPECT_EQ(s.dataList[0].randomRooms.prefabs, (std::vector<std::string>{"house/r0"}));
    ASSERT_EQ(s.levelWorldSequence.size(), 2u);
    EXPECT_EQ(s.levelWorldSequence[0].Levels, 10);
    // The bad Levels next to it does not stop this field from being read.
    EXPECT_EQ(s.levelWorldSequence[1].worldType, WorldType::Park);
    auto has = [&](const std::string& part) {
        for (const auto& e : errors) {
            if (e.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("'dataList[1].worldType'")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(has("'dataList[1].regularRooms[0]'")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(has("'levelWorldSequence[1].Levels'")) << ::testing::PrintToString(errors);
    // Exactly the three planted mistakes: a bad field must not raise a second error elsewhere.
    EXPECT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace bh
