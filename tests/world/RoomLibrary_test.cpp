// The room files as the game loads them: every file reads, every name the settings use exists,
// the content meets the world's invariants, and bad files are refused with their field named.
#include "world/RoomLibrary.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "data/config_assets.h"
#include "platform/container.h"
#include "platform/log_capture.h"
#include "platform/probe.h"
#include "platform/resources.h"
#include "world/RandomLevelsData.h"
#include "world/WorldControl.h"
#include "world/WorldsSettings.h"

namespace bh {
namespace {

// Built on the first call and then shared by the tests that only read the real content.
const Resources& Assets() {
    static Resources resources(Resources::DefaultRoot());
    return resources;
}

TEST(RoomLibraryTest, EveryRoomFileReads) {
    RoomLibrary library(Assets());
    auto names = library.ListRoomFiles();
    // An empty or misplaced folder would pass ValidateAll with no errors, so a minimum number of
    // files is required first.
    EXPECT_GE(names.size(), 60u);
    EXPECT_EQ(library.ValidateAll(), std::vector<std::string>{});
}

// Gathers room names from the worlds, the boss and tower levels and both challenge lists, then
// looks each one up among the files. The check goes one way: a room file that no setting uses is
// allowed.
TEST(RoomLibraryTest, SettingsNameOnlyRoomsThatExist) {
    RoomLibrary library(Assets());
    auto files = library.ListRoomFiles();
    std::set<std::string> have(files.begin(), files.end());
    WorldsSettings worlds = WorldsSettings::Load(Assets());
    std::vector<std::string> used = worlds.AllRoomNames();
    auto levels = LoadConfigAsset<LevelsSettings>(Assets(), "settings/LevelsSettings");
    for (const auto& boss : levels.bossLevels) {
        used.push_back(boss.roomPrefab);
    }
    for (const auto& tower : levels.towerJumpLevels) {
        used.push_back(tower.roomPrefab);
    }
    for (const char* asset : {"settings/NormalChallenges", "settings/HardChallenges"}) {
        auto list = LoadConfigAsset<ChallengesDataList>(Assets(), asset);
        for (const auto& chapter : list.challengeChapterDatas) {
            for (const auto& c : chapter.challenges) {
                used.push_back(c.roomPrefab);
            }
        }
    }
    for (const auto& name : used) {
        // EXPECT rather than ASSERT, so one run lists all the missing rooms.
        EXPECT_TRUE(have.count(name)) << "no room file for '" << name << "'";
    }
}

TEST(RoomLibraryTest, WorldContentKeepsItsInvariants) {
    RoomLibrary library(Assets());
    WorldsSettings worlds = WorldsSettings::Load(Assets());
    ASSERT_FALSE(worlds.levelWorldSequence.empty());
    for (const auto& run : worlds.levelWorldSequence) {
        EXPECT_GT(run.Levels, 0);
        // A run names its world by type only, so that type must lead to a row in the settings.
        EXPECT_NE(worlds.Find(run.worldType), nullptr);
    }
    RandomLevelsData catalogues(Assets());
    for (WorldType w : {WorldType::House, WorldType::Park, WorldType::NYC}) {
        SCOPED_TRACE(std::string(WorldTypeName(w)));
        const WorldData* row = worlds.Find(w);
        ASSERT_NE(row, nullptr);
        EXPECT_GE(row->regularRooms.prefabs.size(), 8u);
        std::vector<std::string> errors;
        auto finish = library.Read(row->finishRoom, errors);
        ASSERT_TRUE(finish);
        EXPECT_TRUE(finish->finishPos) << "the finish room needs its own finish anchor";
        bool spawnRoom = false;
        for (const auto& name : row->randomRooms.prefabs) {
            auto room = library.Read(name, errors);
            ASSERT_TRUE(room) << name;
            // One such room is enough, but the loop still goes through the whole list, so a room
            // that fails to read is found as well.
            spawnRoom = spawnRoom || room->canBeSpawnRoom;
        }
        EXPECT_TRUE(spawnRoom) << "an endless run needs a room that may start it";
        auto levels = catalogues.Load(w);
        EXPECT_GE(levels.size(), 60u);
        for (const auto& level : levels) {
            for (int i : level.roomsIndexes) {
                // Catalogue lines refer to rooms by position in the world's random list, so
                // removing rooms from that list can break existing lines. With 20 rooms the
                // highest valid index is 19. A level without rooms has nothing to compare and
                // passes.
                EXPECT_LT(i, static_cast<int>(row->randomRooms.prefabs.size()))
                    << "line " << level.sourceLine;
            }
        }
    }
}

// Every hand-made level and the first 20 random levels of each world build from the real files
// with the row shape the level progress relies on.
TEST(RoomLibraryTest, EveryLevelOfTheContentBuilds) {
    test::SceneHarness h;
    Container container(h.scene);
    h.scene.SetContainer(&container);
    Resources resources(Resources::DefaultRoot());
    // Bound before WorldControl is added, so the room files can be reached once levels are built.
    container.BindInstance<Resources>(resources);
    auto& world = h.scene.CreateGameObject("World").AddComponent<WorldControl>();
    // Starts before the first level is built, so the check at the end covers errors from every
    // world and level.
    test::LogCapture logs;
    for (WorldType w : {WorldType::House, WorldType::Park, WorldType::NYC}) {
        world.SetCurrentWorld(w);
        const RoomsList* regular = world.RegularRooms();
        ASSERT_NE(regular, nullptr);
        for (size_t k = 0; k < regular->prefabs.size(); ++k) {
            world.SetCurrentWorldProgressLevel(static_cast<int>(k));
            world.SetupScene();
            ASSERT_GE(world.Rooms().size(), 4u);
            // The level's own room comes second in the row, after one opening room.
            EXPECT_EQ(world.Rooms()[1]->templateName, regular->prefabs[k]);
            // The finish is third from the end. In the shortest row of 4 rooms that is index 1,
            // the level's own room, so a hand-made room can carry the "Finish" object itself.
            RoomDef& finishRoom = *world.Rooms()[world.Rooms().size() - 3];
            EXPECT_NE(finishRoom.transform().Find("Finish"), nullptr) << regular->prefabs[k];
        }
        for (int k = 0; k < 20; ++k) {
            world.SetupRandomSceneAt(k);
            // One room more than a hand-made level needs, because the finish is a separate room
            // here: with 5 rooms it sits at index 2, which leaves index 1 for a random room.
            ASSERT_GE(world.Rooms().size(), 5u) << k;
            EXPECT_EQ(world.Rooms()[world.Rooms().size() - 3]->templateName,
                      world.FinishRoomPrefab());
        }
        // Runs a frame on the last level built for this world, so errors logged while it runs
        // count too.
        h.Frame();
    }
    EXPECT_TRUE(logs.Messages(LogLevel::Error).empty())
        << ::testing::PrintToString(logs.Messages(LogLevel::Error));
}

// ReadAll reads the files ahead: a good room is registered when first asked for even once its
// file is gone, and a bad one is still refused and logged only then.
TEST(RoomLibraryTest, BadOrMissingFileIsRefusedOnceWithItsField) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "bh_room_library_test";
    // Clears what a broken-off run may have left, since an extra file would change the ValidateAll
    // count below.
    fs::remove_all(dir);
    fs::create_directories(dir / "rooms" / "house");
    // The first two colliders are valid and the third has a negative size, so the error must name
    // index 2, counted from 0. Each temporary stream closes at the end of its statement, so the
    // file is complete before it is read.
    std::ofstream(dir / "rooms" / "house" / "house_03.json")
        << R"({"anchors": {"startPoint": [0,0,0], "endPoint": [5,0,0], "spawnPoint": [1,1,0]},
              "colliders": [{"position": [1,0,0], "size": [1,1,1]}, {"position": [2,0,0],
              "size": [1,1,1]}, {"position": [3,0,0], "size": [-1,1,1]}]})";
    // This one already fails as JSON, before any field can be checked.
    std::ofstream(dir / "rooms" / "house" / "broken.json") << "{ not json";
    std::ofstream(dir / "rooms" / "house" / "good.json")
        << R"({"anchors": {"startPoint": [0,0,0], "endPoint": [5,0,0], "spawnPoint": [1,1,0]},
              "colliders": [{"position": [1,0,0], "size": [1,1,1]}]})";
    Resources resources(dir.string());
    test::SceneHarness h;
    Container container(h.scene);
    RoomLibrary library(resources);
    test::LogCapture logs;
    library.ReadAll();
    EXPECT_TRUE(logs.Messages(LogLevel::Error).empty());
    // Reading ahead must not register anything. The template appears only when Ensure asks for it.
    EXPECT_FALSE(container.HasTemplate("house/good"));
    // With the file gone, Ensure can succeed only from what ReadAll kept in memory.
    fs::remove(dir / "rooms" / "house" / "good.json");
    EXPECT_TRUE(library.Ensure(container, "house/good"));
    EXPECT_TRUE(container.HasTemplate("house/good"));
    EXPECT_FALSE(library.Ensure(container, "house/house_03"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error,
                              "room 'house/house_03.json': field 'colliders[2].size' must be "
                              "three positive numbers"));
    EXPECT_FALSE(library.Ensure(container, "house/house_03"));  // logged once
    // Has to come before the next two Ensure calls, which ask for other bad rooms and log errors
    // of their own.
    EXPECT_EQ(logs.Messages(LogLevel::Error).size(), 1u);
    EXPECT_FALSE(library.Ensure(container, "house/broken"));
    EXPECT_FALSE(library.Ensure(container, "house/none"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "room 'house/none.json': no such file"));
    EXPECT_FALSE(container.HasTemplate("house/house_03"));
    // Two files are left and both are bad: house_03 and broken. The good one was deleted, and
    // "none" never had a file to validate.
    EXPECT_EQ(library.ValidateAll().size(), 2u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bh
