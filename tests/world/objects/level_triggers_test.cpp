// Checkpoints and the endless trigger, entered by the bottle through the physics.
#include <gtest/gtest.h>

#include "gameplay/gameplay_seams.h"
#include "world/objects/FaillingChair.h"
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

// Regular, random, empty and finish rooms all name the same prefab, so whichever room the world
// picks carries the two checkpoints and the endless trigger. The tests move the bottle in and out
// of them with PlaceBottle.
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
        // The bottle waits away from the triggers, so the first entry is the one a test makes
        // itself.
        MakeBottle({-5, 5, 0});
    }
};

TEST_F(LevelTriggersTest, PassingCheckpointsAThenBThenAAgainLeavesTheReviveAtA) {
    RoomDef& room = Build("t/cp");
    Frames(1);
    // Positions in the room file are relative to the room, so each expected world position adds
    // this origin.
    Vector3 origin = room.transform().Position();
    PlaceBottle(origin + Vector3{2, 1, 0});
    // A names no spawnpoint of its own. The expected revive (2, 1, 0) is the room's spawnPoint
    // anchor, which here is also the centre of the trigger.
    EXPECT_EQ(world->LastCheckpoint(), origin + Vector3(2, 1, 0));
    PlaceBottle(origin + Vector3{7, 1, 0});
    // B has its own spawnpoint, half a unit above its trigger's centre, and that one is used.
    EXPECT_EQ(world->LastCheckpoint(), origin + Vector3(7, 1.5f, 0));
    // Going back counts: the checkpoint entered last wins, not the one furthest along the room.
    PlaceBottle(origin + Vector3{2, 1, 0});
    EXPECT_EQ(world->LastCheckpoint(), origin + Vector3(2, 1, 0));

    auto logged = Events("checkpoint");
    // The return to A is logged as well, so three entries give three events. The assert also
    // guards the index below.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[1]["room"], "t/cp");
    // The logged position is relative to the room, with no origin added, unlike LastCheckpoint.
    EXPECT_EQ(logged[1]["position"], nlohmann::json::array({7, 1.5, 0}));

    // Anything but the bottle passes unnoticed.
    GameObject& box = scene.CreateGameObject("Box");
    // The box goes into B while the revive is at A, so a box taken for the bottle would show as a
    // change to (7, 1.5, 0).
    box.transform().SetPosition(origin + Vector3{7, 1, 0});
    box.AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 0.3f});
    // Without gravity the box stays inside the trigger for both frames.
    box.AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    Frames(2);
    EXPECT_EQ(world->LastCheckpoint(), origin + Vector3(2, 1, 0));
}

TEST_F(LevelTriggersTest, EndlessTriggerEnteredTwiceAppendsOneRoom) {
    // The mode is set before the rooms are set up, because the endless trigger works only in this
    // mode.
    state.mode = GameMode::Endless;
    world->SetupEndlessScene();
    Frames(1);
    ASSERT_EQ(world->Rooms().size(), 5u);
    // The trigger sits half-way along the 10-long room, at local x 5.
    Vector3 trigger = world->Rooms()[1]->transform().Position() + Vector3{5, 1, 0};
    PlaceBottle(trigger);
    EXPECT_EQ(world->Rooms().size(), 6u);
    // The trigger is 2 high around y 1, so it ends at y 2. Lifting the bottle to y 6 takes it out,
    // which makes the next placement a real second entry and not a continued stay.
    PlaceBottle(trigger + Vector3{0, 5, 0});
    PlaceBottle(trigger);
    EXPECT_EQ(world->Rooms().size(), 6u);
    // Outside the endless mode the triggers are off: nothing grows.
    state.mode = GameMode::Normal;
    world->SetupRegularScene();
    Frames(1);
    // The count is taken after the regular setup, since that scene need not have as many rooms as
    // the endless one.
    size_t rooms = world->Rooms().size();
    PlaceBottle(world->Rooms()[1]->transform().Position() + Vector3{5, 1, 0});
    EXPECT_EQ(world->Rooms().size(), rooms);
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// Counts only the requests to show the tutorial. Requests to hide it add 0, so a test can expect
// exactly one showing whatever hides follow.
class ShownTutorials : public IGameplayTutorials {
  public:
    int doubleJump = 0;
    void ShowDoubleJumpTutorial(bool show) override { doubleJump += show ? 1 : 0; }
};

// A falling chair with the double-jump freeze over its seat, a jump-limit trigger, a task box
// and the wide-screen walls.
const char* kTriggerRoom = R"({
  "anchors": {"startPoint": [0, 0, 0], "endPoint": [12, 0, 0], "spawnPoint": [1, 1, 0]},
  "colliders": [{"name": "floor", "position": [6, -0.5, 0], "size": [12, 1, 2],
                 "layer": "Ground"}],
  "objects": [
    {"kind": "faillingChair", "position": [3, 0, 0], "size": [0.8, 0.9, 0.8],
     "tutorialFreeze": {"position": [0, 2, 0], "size": [0.6, 0.6, 2]}},
    {"kind": "jumpsTrigger", "position": [6, 2, 0], "size": [0.6, 0.6, 2]},
    {"kind": "dailyTaskCollider", "position": [8, 0.5, 0], "size": [1, 1, 1]},
    {"kind": "wallsForWideScreen", "position": [10, 2, 0], "size": [0.2, 4, 2], "gap": 3}
  ]
})";

struct RoomTriggersTest : test::RoomObjectsTest {
    ShownTutorials tutorials;
    RoomTriggersTest() {
        // Bound before any room is built; the tests read the counter from this same object.
        container.BindInstance<IGameplayTutorials>(tutorials);
        AddRoom("t/triggers", kTriggerRoom);
        AddRoom("t/plain", R"({"anchors": {"startPoint": [0, 0, 0], "endPoint": [4, 0, 0],
            "spawnPoint": [1, 1, 0], "finishPos": [3, 1, 0]}})");
        WorldsSettings settings;
        WorldData house;
        house.worldType = WorldType::House;
        house.regularRooms.prefabs = {"t/triggers"};
        house.emptyRoom = "t/plain";
        house.finishRoom = "t/plain";
        settings.dataList.push_back(house);
        settings.levelWorldSequence.push_back({5, WorldType::House});
        world->SetWorldsSettings(settings);
        Frames(1);
        MakeBottle({-5, 6, 0});
    }
    // The screen size is set before the setup, because the wide-screen walls are switched
    // according to it. Only the regular room has triggers, the empty and finish rooms being plain,
    // and it stands at index 1. Each call sets up the scene anew, so callers fetch the room and
    // its objects again after it.
    RoomDef& BuildAt(int width, int height) {
        // Works on a copy of the current screen, so fields other than width and height keep their
        // values.
        ScreenInfo screen = engine.GetInput().Screen();
        screen.width = width;
        screen.height = height;
        engine.GetInput().SetScreen(screen);
        world->SetupRegularScene();  // the level room is the world's, so a kick reaches it
        Frames(2);
        return *world->Rooms()[1];
    }
    // A box that is not the bottle, put into a trigger.
    void PlaceBox(Vector3 p) {
        GameObject& box = scene.CreateGameObject("Box");
        box.transform().SetPosition(p);
        box.AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 0.3f});
        box.AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
        Frames(2);
        // The box is removed again so that it is not in the way when the bottle is put at the same
        // spot.
        scene.Destroy(box);
        Frames(1);
    }
};

TEST_F(RoomTriggersTest, TutorialFreezeStopsTheBottleOnceAndHoldsItsChair) {
    struct Case {
        GameMode mode;
        bool passedBefore;
        bool freezes;
        bool passedAfter;
    };
    // In the normal mode the tower flag plays no part: the bottle freezes either way and the flag
    // stays as it was. In the tower mode a false flag freezes the bottle and becomes true, and a
    // true flag means no freeze.
    for (Case c :
         {Case{GameMode::Normal, false, true, false}, Case{GameMode::Normal, true, true, true},
          Case{GameMode::TowerJump, false, true, true},
          Case{GameMode::TowerJump, true, false, true}}) {
        GameManager::SetCurrentGameMode(c.mode);
        data.TowerJumpMode().SetTowerJumpSecondTutorialPassed(c.passedBefore);
        // Set back for each row, so the expected count is 1 or 0 and not a running sum.
        tutorials.doubleJump = 0;
        RoomDef& room = BuildAt(1080, 1920);
        auto& chair = *room.gameObject().GetComponentInChildren<FaillingChair>(true);
        // The freeze box is placed relative to its chair: (3, 0, 0) plus (0, 2, 0) gives (3, 2, 0)
        // in the room.
        const Vector3 freeze = room.transform().Position() + Vector3{3, 2, 0};
        PlaceBox(freeze);  // not the bottle: nothing, and the tower flag stays
        EXPECT_FALSE(bottle->IsFrozen());
        EXPECT_EQ(data.TowerJumpMode().TowerJumpSecondTutorialPassed(), c.passedBefore);

        // The chair has to be tipping before the bottle freezes, or there would be no motion to
        // hold and the tilt checks would prove nothing.
        chair.OnCollisionEnter([&] {
            Collision touch;
            touch.gameObject = &bottle->gameObject();
            return touch;
        }());  // the chair has started to tip
        bottleBody->SetIsKinematic(false);
        PlaceBottle(freeze);
        EXPECT_EQ(bottle->IsFrozen(), c.freezes) << int(c.mode) << c.passedBefore;
        EXPECT_EQ(tutorials.doubleJump, c.freezes ? 1 : 0);
        EXPECT_EQ(data.TowerJumpMode().TowerJumpSecondTutorialPassed(), c.passedAfter);
        // Measured just after the freeze. In the next 20 frames a held chair may drift by at most
        // 0.5 degrees, while after the kick it must gain more than 1.
        const float tilt = chair.transform().EulerAngles().z;
        Frames(20);
        if (c.freezes) {
            EXPECT_NEAR(chair.transform().EulerAngles().z, tilt, 0.5f);  // held while frozen
            bottle->Kick(false, false);  // the next kick ends the freeze and frees the chairs
            Frames(20);
            EXPECT_GT(chair.transform().EulerAngles().z, tilt + 1);
        }
        // Entered again in the same build: nothing more.
        bottle->Unfreeze();
        // The freeze box is 0.6 high around y 2, so at y 5 the bottle is clear of it and the next
        // placement is a new entry.
        PlaceBottle(freeze + Vector3{0, 3, 0});
        PlaceBottle(freeze);
        // In the normal mode the flag does not prevent a second freeze, so the trigger itself must
        // remember that it has fired in this build.
        EXPECT_EQ(tutorials.doubleJump, c.freezes ? 1 : 0);
        bottle->Unfreeze();
        bottleBody->SetIsKinematic(false);
        PlaceBottle({-5, 6, 0});  // out of the way of the next build's trigger
    }
}

TEST_F(RoomTriggersTest, JumpLimitTaskBoxAndWideScreenWalls) {
    struct Case {
        int width, height;
        bool walls;
    };
    // 1920 / 1080 is about 1.78, a tall screen without walls; 1620 / 1080 is 1.5, wide enough to
    // switch them on.
    for (Case c : {Case{1080, 1920, false}, Case{1080, 1620, true}}) {
        RoomDef& room = BuildAt(c.width, c.height);
        // A jump-limit trigger exists only in challenges: in a regular level it is off.
        auto* jumps = room.transform().Find("JumpsTrigger");
        // The trigger is switched off, not removed: it must still be found under the room.
        ASSERT_NE(jumps, nullptr);
        EXPECT_FALSE(jumps->gameObject().ActiveSelf());
        auto* walls = room.transform().Find("WallsForWideScreen");
        ASSERT_NE(walls, nullptr);
        EXPECT_EQ(walls->gameObject().ActiveSelf(), c.walls) << c.width << "x" << c.height;
    }

    // The task box counts once per build however often the bottle touches it.
    RoomDef& room = BuildAt(1080, 1920);
    // The counter is compared with its value before the touches, so whatever was counted earlier
    // does not matter.
    const int before = ActivatedObjects();
    for (int i = 0; i < 5; ++i) {
        // The task box is 1 high around y 0.5, so its top is at y 1. The bottle comes down to it
        // at 1.405 and is lifted clear at y 3, which makes five separate touches, and only the
        // first may count.
        PlaceBottle(room.transform().Position() + Vector3{8, 1.405f, 0}, 3);
        PlaceBottle(room.transform().Position() + Vector3{8, 3, 0}, 2);
    }
    EXPECT_EQ(ActivatedObjects(), before + 1);
}

}  // namespace
}  // namespace bh
