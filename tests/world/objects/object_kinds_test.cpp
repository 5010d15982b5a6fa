// The room file's object kinds: every bad value is refused with the file and the field, and a
// room full of objects built and destroyed again and again leaves nothing behind.
#include <gtest/gtest.h>

#include "platform/async.h"
#include "world/objects/room_objects_fixture.h"

namespace bh {
namespace {

TEST(ObjectKindsTest, BadValuesNameTheFileAndTheField) {
    // The message is matched as a part of the error, so some rows stop at "must be one of" and
    // leave the list of names open.
    struct Case {
        const char* object;
        const char* message;
    };
    // Each object has exactly one bad value. Some sit on a limit: timeAnimRndBias 2 with timeAnim
    // 2 is refused because it must be strictly less, and a size with a 0 is refused just like a
    // negative one. For nested values the path is given down to the element, as in
    // objects[0].books[0].position.
    const Case cases[] = {
        {R"({"kind": "horizontalMover", "position": [1, 1, 0], "size": [1, 0.2, 1], "minX": "a"})",
         "field 'objects[0].minX' must be a number"},
        {R"({"kind": "verticalMover", "position": [1, 1, 0], "size": [1, 0.2, 1], "timeAnim": 0})",
         "field 'objects[0].timeAnim' must be a positive number"},
        {R"({"kind": "horizontalMover", "position": [1, 1, 0], "size": [1, 0.2, 1],
             "timeAnim": 2, "timeAnimRndBias": 2})",
         "field 'objects[0].timeAnimRndBias' must be less than timeAnim"},
        {R"({"kind": "horizontalMover", "size": [1, 0.2, 1]})",
         "field 'objects[0].position' is missing"},
        {R"({"kind": "breakRightMover", "position": [1, 1, 0], "size": [1, -0.2, 1]})",
         "field 'objects[0].size' must be three positive numbers"},
        {R"({"kind": "breakRightMover", "position": [1, 1, 0], "size": [1, 0.2, 1],
             "books": [{"size": [0.1, 0.3, 0.2]}]})",
         "field 'objects[0].books[0].position' is missing"},
        {R"({"kind": "faillingChair", "position": [1, 0, 0], "size": [1, 1, 1],
             "whenToRotate": "Sideways"})",
         "field 'objects[0].whenToRotate' must be one of \"OnContactBegin\", \"OnContactEnd\""},
        {R"({"kind": "faillingChair", "position": [1, 0, 0], "size": [1, 1, 1],
             "tutorialFreeze": {"position": [0, 2, 0], "size": [1, 0, 1]}})",
         "field 'objects[0].tutorialFreeze.size' must be three positive numbers"},
        {R"({"kind": "copCar", "position": [1, 0.5, 0], "size": [2, 1, 1], "duration": -1})",
         "field 'objects[0].duration' must be a positive number"},
        {R"({"kind": "shelfObject", "position": [1, 1, 0], "size": [1, 0.2, 1], "movers": []})",
         "field 'objects[0].movers' must list at least one mover"},
        {R"({"kind": "shelfObject", "position": [1, 1, 0], "size": [1, 0.2, 1],
             "movers": [{"mode": "Diagonal"}]})",
         "field 'objects[0].movers[0].mode' must be one of"},
        {R"({"kind": "rotatingShelf", "position": [1, 1, 0], "size": [1, 0.2, 1],
             "rotateBackward": 1})",
         "field 'objects[0].rotateBackward' must be true or false"},
        {R"({"kind": "towerJumpWalls", "leftX": 3, "rightX": -3})",
         "field 'objects[0].rightX' must be greater than leftX"},
        {R"({"kind": "towerJumpTutorialTrigger", "position": [0, 1, 0], "size": [1, 1, 1],
             "tutorialType": 7})",
         "field 'objects[0].tutorialType' must be one of"},
        {R"({"kind": "checkpointTrigger", "position": [0, 1, 0], "size": [1, 1, 1],
             "spawnpoint": [1, 2]})",
         "field 'objects[0].spawnpoint' must be three numbers"},
    };
    RoomObjectRegistry registry;
    for (const Case& c : cases) {
        // The room around the object has only its three anchors, all valid, so an error can come
        // only from the object under test.
        std::string text =
            std::string(R"({"anchors": {"startPoint": [0, 0, 0], "endPoint": [5, 0, 0],
            "spawnPoint": [1, 1, 0]}, "objects": [)") +
            c.object + "]}";
        // A new list for each case, so the count below belongs to this case alone.
        std::vector<std::string> errors;
        auto room = ParseRoom(nlohmann::json::parse(text), "t/bad", "t/bad.json", registry, errors);
        // One bad field refuses the whole room. The world settings reader differs: it reports the
        // field and keeps the row.
        EXPECT_FALSE(room) << c.object;
        // One mistake gives one error, with no follow-up complaints about the same object. This is
        // an assert because errors[0] is read next; when it fails, the remaining cases do not run.
        ASSERT_EQ(errors.size(), 1u) << c.object << ::testing::PrintToString(errors);
        // The error names the file, "t/bad.json", and not the room's name, "t/bad".
        EXPECT_NE(errors[0].find("room 't/bad.json': "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

// One of each kind of this family (the tower's with the room's).
const char* kBusyRoom = R"({
  "canBeSpawnRoom": true,
  "anchors": {"startPoint": [0, 0, 0], "endPoint": [30, 0, 0], "spawnPoint": [1, 1, 0]},
  "colliders": [{"name": "floor", "position": [15, -0.5, 0], "size": [30, 1, 2],
                 "layer": "Ground"}],
  "objects": [
    {"kind": "checkpointTrigger", "position": [1, 1, 0], "size": [0.6, 2, 2]},
    {"kind": "endlessModeTrigger", "position": [2, 1, 0], "size": [0.6, 2, 2]},
    {"kind": "checkpointMarker"},
    {"kind": "jumpsTrigger", "position": [3, 1, 0], "size": [0.6, 2, 2]},
    {"kind": "laserTrigger", "position": [4, 1, 0], "size": [0.2, 2, 2]},
    {"kind": "dailyTaskCollider", "position": [5, 0.5, 0], "size": [1, 1, 1]},
    {"kind": "tutorialFreezeTrigger", "position": [6, 3, 0], "size": [1, 1, 1]},
    {"kind": "positionOffsetRandomizer", "position": [7, 0.5, 0], "size": [1, 1, 1],
     "offsetFrom": [-0.1, 0, 0], "offsetTo": [0.1, 0, 0]},
    {"kind": "wallsForWideScreen", "position": [8, 2, 0], "size": [0.2, 4, 2]},
    {"kind": "uvMover", "position": [9, 3, 1], "size": [1, 0.2, 0.1]},
    {"kind": "uvNoise", "position": [9, 4, 1], "size": [1, 0.6, 0.1]},
    {"kind": "horizontalMover", "position": [10, 1, 0], "size": [1, 0.2, 1]},
    {"kind": "verticalMover", "position": [11, 1, 0], "size": [1, 0.2, 1]},
    {"kind": "shelfObject", "position": [12, 1, 0], "size": [1, 0.2, 1],
     "movers": [{"mode": "HorizontalMove"}, {"mode": "VerticalMove"}]},
    {"kind": "lawnMover", "position": [13, 0.3, 0], "size": [0.8, 0.6, 0.6]},
    {"kind": "cleanerMover", "position": [14, 0.3, 0], "size": [0.8, 0.6, 0.6]},
    {"kind": "breakRightMover", "position": [15, 2, 0], "size": [1.5, 0.15, 1],
     "books": [{"position": [0.3, 0.3, 0]}, {"position": [0.5, 0.3, 0]}]},
    {"kind": "rotatingShelf", "position": [17, 2, 0], "size": [1.5, 0.15, 1]},
    {"kind": "shelfTransparent", "position": [19, 2, 0], "size": [1.5, 0.15, 1]},
    {"kind": "books", "books": [{"position": [20, 0.2, 0]}]},
    {"kind": "faillingChair", "position": [21, 0, 0], "size": [0.8, 0.9, 0.8],
     "tutorialFreeze": {"position": [0, 2, 0], "size": [1, 1, 1]}},
    {"kind": "copCar", "position": [23, 0.5, 0], "size": [2, 1, 1], "destinationX": 26},
    {"kind": "monsterCar", "position": [25, 0.5, 0], "size": [2, 1, 1], "destinationX": 28},
    {"kind": "skateboardMover", "position": [27, 0.1, 0], "size": [1, 0.1, 0.5],
     "destinationX": 29},
    {"kind": "washingMachine", "position": [29, 0.5, 0], "size": [1, 1, 1]},
    {"kind": "towerJumpStar", "position": [1, 5, 0]},
    {"kind": "towerJumpWalls", "leftX": -3.25, "rightX": 3.25, "y": 5, "size": [0.3, 10, 3]},
    {"kind": "towerJumpMovingPlatform", "position": [0, 6, 0], "size": [1.4, 0.15, 1.2]},
    {"kind": "platformSide", "side": "Right", "position": [2.8, 3, 0], "size": [0.8, 0.15, 1]},
    {"kind": "towerJumpTutorialTrigger", "position": [0, 2, 0], "size": [1, 1, 2]}
  ]
})";

using ObjectLifetimeTest = test::RoomObjectsTest;

// Counts what the scene, the tween engine, the async runner and the physics hold, builds and
// destroys the room forty times, and expects the same counts again. An object kind that starts
// something in a room must also end it when the room goes, or this test fails.
TEST_F(ObjectLifetimeTest, ARoomBuiltAndDestroyedManyTimesLeavesNothingBehind) {
    AddRoom("t/busy", kBusyRoom);
    MakeBottle({-5, 6, 0});
    // A frozen bottle stays where it is, so it does not fall or run into the rooms while they come
    // and go.
    bottle->Freeze();
    // The bottle gets its first frames before the counting, so that its own start is part of the
    // baseline and not taken for a leak.
    Frames(2);
    // The baseline need not be zero, as the bottle is already in the scene; this is why the end
    // compares for equality with these values.
    const size_t objects = scene.ObjectCount();
    const size_t tweens = engine.Tweens().ActiveCount();
    const size_t routines = engine.Async().RunningCount();
    const size_t bodies = physics.BodyCount();
    const size_t colliders = physics.ColliderCount();
    // Repeating makes a leak plain: one object left per build would end 40 above the baseline.
    for (int i = 0; i < 40; ++i) {
        RoomDef& room = Build("t/busy");
        Frames(3);  // started: tweens, routines and revive handlers are running
        if (i == 0) {
            // Shows that the room really has tweens running. Without this check the equal counts
            // at the end would also hold for a room that never started anything.
            EXPECT_GT(engine.Tweens().ActiveCount(), tweens);
            // The room has one skateboard, and skateboards add a revive handler while enabled, so
            // one listener is expected. A second one would mean a double subscription.
            EXPECT_EQ(GameManager::EndlessReviveAction().ListenerCount(), 1u);
        }
        // The room is switched off before it is destroyed, so its objects go through their disable
        // step first and the destruction then meets objects that have already stopped.
        room.gameObject().SetActive(false);
        scene.Destroy(room.gameObject());
        // The removal gets two frames to finish before the next build or the final counts.
        Frames(2);
    }
    EXPECT_EQ(scene.ObjectCount(), objects);
    // A tween left running would go on writing to an object that no longer exists; the same holds
    // for a routine.
    EXPECT_EQ(engine.Tweens().ActiveCount(), tweens);
    EXPECT_EQ(engine.Async().RunningCount(), routines);
    // The physics keeps its own counts, so a body or collider could remain there even when the
    // scene's object count is right again.
    EXPECT_EQ(physics.BodyCount(), bodies);
    EXPECT_EQ(physics.ColliderCount(), colliders);
    EXPECT_EQ(GameManager::EndlessReviveAction().ListenerCount(), 0u);
    // With no listener left this call must do nothing. A handler left behind would run here on a
    // destroyed skateboard.
    GameManager::EndlessReviveAction().Invoke();
}

}  // namespace
}  // namespace bh
