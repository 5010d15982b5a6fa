// Checkpoints and the endless trigger, entered by the bottle through the physics.
#include <gtest/gtest.h>

#include "world/objects/room_objects_fixture.h"

namespace bh {
namespace {

// Two checkpoints along a 10-long room: A at x 2 (revive at (2, 1, 0)), B at x 7.
const char* kCheckpointRoom = R"({
  "canBeSpawnRoom": true,
  "anchors": {"startPoint": [0, 0, 0], "endPoint": [10, 0, 0], "spawnPoint": [2, 1, 0],
              "finishPos": [9, 1, 0]},
  "colliders": [{"name": "floor", "position": [5, -0.5, 0], "size": [10, 1, 2],
                 "layer": "Ground"}],
  "objects": [
    {"kind": "checkpointTrigger", "position": [2, 1, 0], "size": [0.6, 2, 2]},
    {"kind": "checkpointTrigger", "position": [7, 1, 0], "size": [0.6, 2, 2],
     "spawnpoint": [7, 1.5, 0]},
    {"kind": "endlessModeTrigger", "position": [5, 1, 0], "size": [0.6, 2, 2]}
  ]
})";

struct LevelTriggersTest : test::RoomObjectsTest {
    LevelTriggersTest() {
        AddRoom("t/cp", kCheckpointRoom);
        WorldsSettings settings;
        WorldData house;
        house.worldType = WorldType::House;
        house.regularRooms.prefabs = {"t/cp"};
        house.randomRooms.prefabs = {"t/cp"};
        house.emptyRoom = "t/cp";
        house.finishRoom = "t/cp";
        settings.dataList.push_back(house);
        settings.levelWorldSequence.push_back({5, WorldType::House});
        world->SetWorldsSettings(settings);
        Frames(1);
        MakeBottle({-5, 5, 0});
    }
};

TEST_F(LevelTriggersTest, PassingCheckpointsAThenBThenAAgainLeavesTheReviveAtA) {
    RoomDef& room = Build("t/cp");
    Frames(1);
    Vector3 origin = room.transform().Position();
    PlaceBottle(origin + Vector3{2, 1, 0});
    EXPECT_EQ(world->LastCheckpoint(), origin + Vector3(2, 1, 0));
    PlaceBottle(origin + Vector3{7, 1, 0});
    EXPECT_EQ(world->LastCheckpoint(), origin + Vector3(7, 1.5f, 0));
    PlaceBottle(origin + Vector3{2, 1, 0});
    EXPECT_EQ(world->LastCheckpoint(), origin + Vector3(2, 1, 0));

    auto logged = Events("checkpoint");
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[1]["room"], "t/cp");
    EXPECT_EQ(logged[1]["position"], nlohmann::json::array({7, 1.5, 0}));

    // Anything but the bottle passes unnoticed.
    GameObject& box = scene.CreateGameObject("Box");
    box.transform().SetPosition(origin + Vector3{7, 1, 0});
    box.AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 0.3f});
    box.AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    Frames(2);
    EXPECT_EQ(world->LastCheckpoint(), origin + Vector3(2, 1, 0));
}

TEST_F(LevelTriggersTest, EndlessTriggerEnteredTwiceAppendsOneRoom) {
    state.mode = GameMode::Endless;
    world->SetupEndlessScene();
    Frames(1);
    ASSERT_EQ(world->Rooms().size(), 5u);
    Vector3 trigger = world->Rooms()[1]->transform().Position() + Vector3{5, 1, 0};
    PlaceBottle(trigger);
    EXPECT_EQ(world->Rooms().size(), 6u);
    PlaceBottle(trigger + Vector3{0, 5, 0});
    PlaceBottle(trigger);
    EXPECT_EQ(world->Rooms().size(), 6u);
    // Outside the endless mode the triggers are off: nothing grows.
    state.mode = GameMode::Normal;
    world->SetupRegularScene();
    Frames(1);
    size_t rooms = world->Rooms().size();
    PlaceBottle(world->Rooms()[1]->transform().Position() + Vector3{5, 1, 0});
    EXPECT_EQ(world->Rooms().size(), rooms);
}

}  // namespace
}  // namespace bh
