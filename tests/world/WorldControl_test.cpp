// The rows of rooms every build makes, the endless append/drop, the world and progress rules.
#include "world/WorldControl.h"

#include <gtest/gtest.h>

#include "platform/async.h"
#include "platform/container.h"
#include "platform/event_log.h"
#include "platform/log_capture.h"
#include "platform/probe.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/tween.h"
#include "world/RoomLibrary.h"
#include "world/WorldSeams.h"

namespace bh {
namespace {

// The tests drive a real WorldControl over a scene harness, a settable game state and a small
// library of synthetic rooms, and read the resulting row back through Rooms(). The fixture fills
// the container and the library first, then creates the WorldControl and hands it the random-level
// catalogues. A test picks a world, progress or mode, calls one of the build methods and checks
// names, positions and switched-off parts. Destroyed rooms of a rebuild linger until a frame runs,
// so the place of each h.Frame() call matters. The last tests cover KeepRoomsScope, in which a
// repeated build may reuse the rooms already standing.
class FakeGameState : public IWorldGameState {
  public:
    GameMode mode = GameMode::Normal;
    ChallengeType challenge = ChallengeType::None;
    GameMode CurrentGameMode() const override { return mode; }
    ChallengeType CurrentChallengeType() const override { return challenge; }
};

// A room of the given length along x: start at 0, end at length, spawn at (1, 1, 0.5).
RoomTemplate Room(std::string name, float length, bool finish = false, bool spawnRoom = false) {
    RoomTemplate t;
    t.name = std::move(name);
    t.endPoint = {length, 0, 0};
    t.spawnPoint = {1, 1, 0.5f};
    t.canBeSpawnRoom = spawnRoom;
    // The finish anchor stands one unit before the end, at x = 9 for a length of 10. Whether it
    // exists decides if a build puts the finish in this room or appends the separate finish room.
    if (finish) {
        t.finishPos = {length - 1, 1, 0};
    }
    // The floor is centred on the room's length and its top face lies at y = 0: the centre is at
    // -0.5 and the height is 1. Tests look it up by the name "floor".
    t.colliders.push_back({"floor",
                           RoomColliderDef::Shape::Box,
                           {length / 2, -0.5f, 0},
                           {length, 1, 2},
                           0.5f,
                           1,
                           0,
                           Layers::Ground});
    // Both triggers go into every room made by this helper, so tests can dereference them without
    // a null check.
    nlohmann::json trigger = {
        {"kind", "endlessModeTrigger"}, {"position", {length / 2, 1, 0}}, {"size", {1, 2, 1}}};
    t.objects.push_back({"endlessModeTrigger", trigger});
    nlohmann::json checkpoint = {
        {"kind", "checkpointTrigger"}, {"position", {1, 1, 0}}, {"size", {1, 2, 1}}};
    t.objects.push_back({"checkpointTrigger", checkpoint});
    return t;
}

// The order of the members matters: the container is built from the harness's scene and the
// library from noAssets, so each must be declared after what it takes.
struct WorldControlTest : ::testing::Test {
    test::SceneHarness h;
    Container container{h.scene};
    // The path leads nowhere on purpose, so the rooms come from the Register calls below and not
    // from files on disk.
    Resources noAssets{"/nonexistent"};
    RoomLibrary library{noAssets};
    FakeGameState state;
    EventLog events;
    std::vector<std::string> eventLines;
    Random random{7};
    WorldControl* world = nullptr;

    WorldControlTest() {
        h.scene.SetContainer(&container);
        container.BindInstance<RoomLibrary>(library);
        container.BindInstance<IWorldGameState>(state);
        container.BindInstance<EventLog>(events);
        container.BindInstance<Random>(random);
        events.SetObserver([this](const std::string& line) { eventLines.push_back(line); });

        library.Register(container, Room("empty", 4));
        library.Register(container, Room("finish", 3, true));
        // reg0 and reg2 have a finish anchor and reg1 has none, so moving the progress from 0 to 1
        // switches between the two row shapes.
        library.Register(container, Room("reg0", 10, true));
        library.Register(container, Room("reg1", 12));
        library.Register(container, Room("reg2", 8, true));
        for (int i = 0; i < 4; ++i) {
            // The lengths run from 5 to 8. Only rnd0 and rnd2 may start a run, which the endless
            // tests depend on.
            library.Register(container, Room("rnd" + std::to_string(i), 5 + i, false, i % 2 == 0));
        }
        // The tower has no length and its own low spawn point. Its goal is towerJumpFinish, not
        // finishPos.
        RoomTemplate tower = Room("tower", 0);
        tower.spawnPoint = {0, 0.5f, 0};
        tower.towerJumpFinish = Vector3{0, 30, 0};
        tower.cameraPoint = Vector3{0, 5, -10};
        library.Register(container, tower);

        WorldsSettings s;
        WorldData house;
        house.worldType = WorldType::House;
        house.regularRooms.prefabs = {"reg0", "reg1", "reg2"};
        house.randomRooms.prefabs = {"rnd0", "rnd1", "rnd2", "rnd3"};
        house.emptyRoom = "empty";
        house.finishRoom = "finish";
        house.labelText = "HOUSE";
        // Park is a copy of House without the hand-made rooms, so both share the random, empty and
        // finish rooms, while Park has nothing to build but random levels.
        WorldData park = house;
        park.worldType = WorldType::Park;
        park.regularRooms.prefabs.clear();
        park.labelText = "PARK";
        s.dataList = {house, park};
        // Level indices 0 to 4 belong to House and 5 to 9 to Park. The progress and lookup tests
        // take their numbers from this split.
        s.levelWorldSequence = {{5, WorldType::House}, {5, WorldType::Park}};
        container.Bind<WorldsSettings>(std::make_shared<WorldsSettings>(s));

        // The component is added once the bindings are complete, so whatever it asks the container
        // for at creation is already there.
        world = &h.scene.CreateGameObject("World").AddComponent<WorldControl>();
        std::map<WorldType, std::vector<RandomLevel>> levels;
        for (int i = 0; i < 20; ++i) {
            // Entry i of House names rooms i % 4 and (i + 1) % 4, so entry 5 is {1, 2}, meaning
            // rnd1 and rnd2. Each Park entry starts with 3, which makes rnd3 the first playable
            // room whatever the progress.
            levels[WorldType::House].emplace_back(std::vector<int>{i % 4, (i + 1) % 4}, i + 1);
            levels[WorldType::Park].emplace_back(std::vector<int>{3, i % 4}, i + 1);
        }
        world->SetRandomLevels(levels);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& r : world->Rooms()) {
            // A destroyed room shows up as "<dead>", so a stale handle fails the comparison
            // readably instead of crashing.
            out.push_back(r ? r->templateName : "<dead>");
        }
        return out;
    }
    // Each room starts where the previous one ended.
    void ExpectContiguous() const {
        const auto& rooms = world->Rooms();
        for (size_t i = 1; i < rooms.size(); ++i) {
            // The start point is given in local space and is added to the room's position, which
            // is enough because the rooms are not rotated. An empty or single-room row passes
            // without a check.
            Vector3 start = rooms[i]->transform().Position() + rooms[i]->StartPointLocalPos();
            Vector3 prevEnd = rooms[i - 1]->EndPointPos();
            EXPECT_NEAR(start.x, prevEnd.x, 1e-4) << "room " << i;
            EXPECT_NEAR(start.y, prevEnd.y, 1e-4) << "room " << i;
        }
    }
    GameObject* FinishIn(size_t entry) const {
        // A null result means that this entry carries no finish marker, which some tests expect.
        Transform* t = world->Rooms()[entry]->transform().Find("Finish");
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(WorldControlTest, InstanceIsTheAwakeBuilder) {
    EXPECT_EQ(WorldControl::Instance(), world);
}

TEST_F(WorldControlTest, RegularRoomWithFinishAnchorGivesFourRooms) {
    world->SetupScene();
    EXPECT_EQ(world->CurrentSceneType(), WorldControl::SceneType::Regular);
    // The row is a lead-in empty room, the playable room and two empty rooms behind it. No finish
    // room is needed because reg0 has its own anchor.
    EXPECT_EQ(Names(), (std::vector<std::string>{"empty", "reg0", "empty", "empty"}));
    ExpectContiguous();
    ASSERT_NE(FinishIn(1), nullptr);
    // The finish marker stands at the room's finish anchor.
    Vector3 f = FinishIn(1)->transform().Position();
    EXPECT_NEAR(f.x, world->Rooms()[1]->finishPos->transform().Position().x, 1e-4);
    // Spawn: the world position of entry 1's spawn point (room 1 starts at x = 4).
    EXPECT_NEAR(world->SpawnPoint().x, 5.0f, 1e-4);
    EXPECT_NEAR(world->SpawnPoint().y, 1.0f, 1e-4);
}

TEST_F(WorldControlTest, RegularRoomWithoutFinishAnchorAddsTheFinishRoom) {
    world->SetCurrentWorldProgressLevel(1);
    world->SetupScene();
    EXPECT_EQ(Names(), (std::vector<std::string>{"empty", "reg1", "finish", "empty", "empty"}));
    ExpectContiguous();
    EXPECT_EQ(FinishIn(1), nullptr);
    ASSERT_NE(FinishIn(2), nullptr);
    // The third room from the end carries the finish in both shapes.
    EXPECT_EQ(world->Rooms()[world->Rooms().size() - 3]->templateName, "finish");
}

TEST_F(WorldControlTest, ProgressPastTheHandMadeRoomsPlaysItsCatalogueLine) {
    world->SetCurrentWorldProgressLevel(5);  // 3 regular rooms: catalogue line 5 = {1, 2}
    world->SetupScene();
    EXPECT_EQ(world->CurrentSceneType(), WorldControl::SceneType::Random);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"empty", "rnd1", "rnd2", "finish", "empty", "empty"}));
    ExpectContiguous();
    // The first checkpoint of the first playable room is off in a random level.
    EXPECT_FALSE(world->Rooms()[1]->checkpointTrigger->ActiveSelf());
    EXPECT_TRUE(world->Rooms()[2]->checkpointTrigger->ActiveSelf());
}

TEST_F(WorldControlTest, RegularBuildClampsToTheLastTemplate) {
    // With three hand-made rooms, progress 7 would make SetupScene choose a random level. Calling
    // the regular build directly bypasses that choice, and the index is held at the last room, 2.
    world->SetCurrentWorldProgressLevel(7);
    world->SetupRegularScene();
    EXPECT_EQ(Names()[1], "reg2");
}

TEST_F(WorldControlTest, WorldWithoutRegularRoomsAlwaysBuildsRandom) {
    world->SetCurrentWorld(WorldType::Park);
    world->SetupScene();
    EXPECT_EQ(world->CurrentSceneType(), WorldControl::SceneType::Random);
    // The progress in Park is 0, and catalogue entry 0 is {3, 0}, so rnd3 comes first.
    EXPECT_EQ(Names()[1], "rnd3");
}

TEST_F(WorldControlTest, ChallengeAndBossRowsHaveTheSameShape) {
    ChallengeData challenge;
    challenge.roomPrefab = "reg2";
    world->LoadChallengeLevel(challenge);
    auto challengeRow = Names();
    EXPECT_EQ(challengeRow, (std::vector<std::string>{"empty", "reg2", "empty", "empty"}));
    EXPECT_NE(FinishIn(1), nullptr);

    BossLevelData boss;
    boss.roomPrefab = "reg1";  // no finish anchor: the finish room follows
    // This load replaces the challenge row completely. The spawn is again in entry 1: the empty
    // room is 4 long and the spawn point is 1 further in, giving x = 5.
    world->LoadBossLevelData(boss);
    EXPECT_EQ(Names(), (std::vector<std::string>{"empty", "reg1", "finish", "empty", "empty"}));
    EXPECT_NEAR(world->SpawnPoint().x, 5.0f, 1e-4);
}

TEST_F(WorldControlTest, SpawnPointsShowFromTheThirdRoomOn) {
    world->SetCurrentWorldProgressLevel(1);
    world->SetupScene();
    const auto& rooms = world->Rooms();
    for (size_t i = 0; i < rooms.size(); ++i) {
        // Entries 0 and 1, the lead-in and the room where play starts, have their spawn point
        // objects hidden.
        EXPECT_EQ(rooms[i]->spawnPoint->ActiveSelf(), i >= 2) << "room " << i;
    }
}

TEST_F(WorldControlTest, EndlessTriggersAreSwitchedOffOutsideTheEndlessMode) {
    world->SetupScene();
    for (const auto& room : world->Rooms()) {
        EXPECT_FALSE(room->endlessModeTrigger->ActiveSelf());
    }
    // The mode is changed before the rebuild because the triggers are switched while the rooms are
    // being made.
    state.mode = GameMode::Endless;
    world->SetupEndlessScene();
    for (const auto& room : world->Rooms()) {
        EXPECT_TRUE(room->endlessModeTrigger->ActiveSelf());
    }
}

TEST_F(WorldControlTest, EndlessRunStartsWithFiveAndNeverHoldsMoreThanNine) {
    state.mode = GameMode::Endless;
    world->SetupEndlessScene();
    // A run opens with one empty room and four random ones. All four must be allowed as spawn
    // rooms, so only rnd0 and rnd2 can appear here.
    ASSERT_EQ(world->Rooms().size(), 5u);
    EXPECT_EQ(Names()[0], "empty");
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_TRUE(world->Rooms()[i]->canBeSpawnRoom) << "room " << i;
    }
    // Each trigger appends one room, so four of them take the row from 5 to exactly 9, and nothing
    // has been dropped yet.
    for (int k = 0; k < 4; ++k) {
        world->EndlessTrigger();
    }
    EXPECT_EQ(world->Rooms().size(), 9u);
    ExpectContiguous();

    // Both values are taken before the tenth room arrives. The trigger must then drop the front
    // room and place the new one where the row ended before.
    Handle<RoomDef> oldest = world->Rooms()[0];
    float cursor = world->Rooms().back()->EndPointPos().x;
    world->EndlessTrigger();
    EXPECT_EQ(world->Rooms().size(), 9u);
    EXPECT_FALSE(oldest.IsAlive());
    EXPECT_NEAR(world->Rooms().back()->transform().Position().x, cursor, 1e-4);
    ExpectContiguous();

    // A long run keeps nine rooms live and the scene's object count flat.
    h.Frame();
    size_t objects = h.scene.ObjectCount();
    for (int k = 0; k < 200; ++k) {
        world->EndlessTrigger();
        h.Frame();
        ASSERT_EQ(world->Rooms().size(), 9u);
    }
    // The margin leaves room for small differences between the rooms that happen to be live. Even
    // a single object leaked per trigger would add 200 and break the limit.
    EXPECT_LE(h.scene.ObjectCount(), objects + 20);
    ExpectContiguous();
}

TEST_F(WorldControlTest, TowerJumpLevelIsOneRoomAtTheOrigin) {
    TowerJumpData data;
    data.roomPrefab = "tower";
    data.levelId = 3;
    world->LoadTowerJumpLevel(data);
    // A tower stands alone, without the empty rooms that frame the other rows, so its anchors keep
    // their local values as world positions.
    EXPECT_EQ(Names(), (std::vector<std::string>{"tower"}));
    EXPECT_NEAR(world->SpawnPoint().y, 0.5f, 1e-4);
    ASSERT_NE(world->TowerJumpFinishTr(), nullptr);
    EXPECT_NEAR(world->TowerJumpFinishTr()->Position().y, 30.0f, 1e-4);
    EXPECT_NEAR(world->CameraPoint().z, -10.0f, 1e-4);
    EXPECT_EQ(world->LastTowerJumpData().levelId, 3);
    // The finish line stands at the finish height, widened across the tower, so the climb can
    // be won on either side.
    Transform* finish = world->Rooms()[0]->transform().Find("Finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_NEAR(finish->Position().y, 30.0f, 1e-4);
    EXPECT_NEAR(finish->LossyScale().x, WorldControl::kTowerFinishWidthScale, 1e-4);
}

TEST_F(WorldControlTest, TitleIsMadeOnceAndFollowsTheSpawn) {
    world->SetupScene();
    GameObject* title = world->Title();
    ASSERT_NE(title, nullptr);
    // The title stands one unit past the spawn, at x = 5 + 1 = 6 here. The second build has to
    // reuse the same object instead of making another.
    EXPECT_NEAR(title->transform().Position().x, world->SpawnPoint().x + 1.0f, 1e-4);
    world->SetCurrentWorld(WorldType::Park);
    world->SetupScene();
    EXPECT_EQ(world->Title(), title);
    EXPECT_NEAR(title->transform().Position().x, world->SpawnPoint().x + 1.0f, 1e-4);
}

TEST_F(WorldControlTest, RebuildDetachesTheBottleFromARoomBeforeDestroyingIt) {
    world->SetupScene();
    GameObject& bottle = h.scene.CreateGameObject("Bottle");
    bottle.SetTag("Player");
    Transform* carrier = world->Rooms()[1]->transform().Find("floor");
    // The bottle hangs under a room's floor, as if carried by it. Destroying the room would take
    // its children along, so the rebuild has to unparent it first and keep its world position.
    bottle.transform().SetParent(carrier, false);
    bottle.transform().SetLocalPosition({1, 2, 0});
    Vector3 pose = bottle.transform().Position();
    Handle<GameObject> handle(&bottle);
    Handle<RoomDef> oldRoom = world->Rooms()[1];

    world->SetupScene();
    // Destruction completes in the frame. Without it the old room would still be alive, and the
    // bottle's survival would prove nothing.
    h.Frame();
    ASSERT_TRUE(handle.IsAlive());
    EXPECT_FALSE(oldRoom);
    EXPECT_EQ(bottle.transform().Parent(), nullptr);
    EXPECT_NEAR(bottle.transform().Position().x, pose.x, 1e-4);
    EXPECT_NEAR(bottle.transform().Position().y, pose.y, 1e-4);
}

TEST_F(WorldControlTest, OldRoomsAreSwitchedOffAtOnce) {
    world->SetupScene();
    Handle<RoomDef> old = world->Rooms()[1];
    world->SetupScene();
    // No frame has run, so the old room still exists, but it must already be inactive; otherwise
    // old and new rooms would overlap until the frame ends.
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->gameObject().ActiveSelf());
}

TEST_F(WorldControlTest, ReviveRebuildsTheChallengeOrTheCurrentScene) {
    ChallengeData challenge;
    challenge.roomPrefab = "reg1";
    world->LoadChallengeLevel(challenge);
    // This build replaces the challenge row, so the revive must bring back reg1 from remembered
    // challenge data and not from the rooms on show.
    world->SetupScene();  // another scene in between
    state.challenge = ChallengeType::Time;
    world->ReviveLevel();
    EXPECT_EQ(Names()[1], "reg1");
    state.challenge = ChallengeType::None;
    // Without a challenge the revive rebuilds the current scene, which is progress 0 in House and
    // therefore reg0.
    world->ReviveLevel();
    EXPECT_EQ(Names()[1], "reg0");
}

TEST_F(WorldControlTest, BuildsWriteTheLevelBuiltEvent) {
    // The file output is thrown away; the test reads the line through the fixture's observer.
    events.Open("/dev/null");
    world->SetupScene();
    ASSERT_FALSE(eventLines.empty());
    auto j = nlohmann::json::parse(eventLines.back());
    EXPECT_EQ(j["type"], "level-built");
    EXPECT_EQ(j["mode"], "Regular");
    EXPECT_EQ(j["world"], "House");
    EXPECT_EQ(j["rooms"], nlohmann::json({"empty", "reg0", "empty", "empty"}));
}

TEST_F(WorldControlTest, SwitchWorldAlwaysRaisesTheChange) {
    int changes = 0;
    ScopedConnection c = world->OnWorldChanged().Add([&] { ++changes; });
    // House is already the current world, yet the switch still counts, so listeners cannot take
    // the event to mean that the world differs.
    world->SwitchWorld(WorldType::House);
    world->SwitchWorld(WorldType::Park);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(world->CurrentWorld(), WorldType::Park);
}

TEST_F(WorldControlTest, ProgressRebuildCreditsEachLevelToItsWorld) {
    int changes = 0;
    ScopedConnection c = world->OnWorldChanged().Add([&] { ++changes; });
    // Seven completed levels fill House's five and leave two for Park. The change count stays at 1
    // after the two SetCurrentWorld calls, because that setter raises no event, unlike
    // SwitchWorld.
    world->SetCurrentProgressCheats(7);
    world->SetCurrentWorld(WorldType::House);
    EXPECT_EQ(world->CurrentWorldProgressLevel(), 5);
    world->SetCurrentWorld(WorldType::Park);
    EXPECT_EQ(world->CurrentWorldProgressLevel(), 2);
    EXPECT_EQ(changes, 1);

    world->SetCurrentProgressCheats(0);
    EXPECT_EQ(world->CurrentWorldProgressLevel(), 0);
    EXPECT_EQ(changes, 2);
}

TEST_F(WorldControlTest, ProgressSetterStoresNoNegativeValue) {
    world->SetCurrentWorldProgressLevel(-3);
    EXPECT_EQ(world->CurrentWorldProgressLevel(), 0);
}

TEST_F(WorldControlTest, CatalogueEntryNamingAMissingRoomLosesItsRoomsButKeepsItsPlace) {
    test::LogCapture logs;
    std::map<WorldType, std::vector<RandomLevel>> levels;
    // The indices count from 0 within the world's four random rooms, so 9 is out of range and
    // spoils the whole second entry, including its valid index 2.
    levels[WorldType::House] = {RandomLevel({0, 1}, 1), RandomLevel({2, 9}, 2),
                                RandomLevel({3}, 3)};
    world->SetRandomLevels(levels);
    EXPECT_TRUE(logs.Has(LogLevel::Error, {"HouseRandomLevels", "line 2", "index 9"}));
    // The spoiled entry stays as an empty one. Removing it would shift the later entries and give
    // players at a given progress a different level.
    ASSERT_EQ(world->RandomLevels().at(WorldType::House).size(), 3u);
    EXPECT_TRUE(world->GetRandomLevel(WorldType::House, 1).empty());
    EXPECT_EQ(world->GetRandomLevel(WorldType::House, 2), (std::vector<int>{3}));
    // Past the end counts the catalogue's lines: a catalogue of 3 plays its last line.
    EXPECT_EQ(world->GetRandomLevel(WorldType::House, 7), (std::vector<int>{3}));
}

TEST_F(WorldControlTest, MissingTemplatesAndEmptyCataloguesDoNotCrashABuild) {
    test::LogCapture logs;
    world->SetRandomLevels({});
    world->SetCurrentWorld(WorldType::Park);  // no regular rooms, no catalogue
    world->SetupScene();
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "no random level"));
    // With no playable room to place, the build still makes the framing rooms and the finish room,
    // so the row does not fall below four.
    EXPECT_GE(world->Rooms().size(), 4u);

    // NYC is missing from the settings, so there is not even an empty room to place. All three
    // calls must cope with that and leave the row empty.
    world->SetCurrentWorld(WorldType::NYC);  // no row at all
    world->SetupScene();
    world->SetupEndlessScene();
    world->EndlessTrigger();
    EXPECT_TRUE(world->Rooms().empty());

    ChallengeData challenge;
    challenge.roomPrefab = "no/such_room";
    world->SetCurrentWorld(WorldType::House);
    world->LoadChallengeLevel(challenge);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "no/such_room"));
    // The unknown room is skipped and so supplies no finish anchor, which brings in the finish
    // room right after the lead-in.
    EXPECT_EQ(Names(), (std::vector<std::string>{"empty", "finish", "empty", "empty"}));
}

TEST_F(WorldControlTest, EndlessWorldWithoutSpawnRoomsStillStarts) {
    test::LogCapture logs;
    WorldsSettings s = world->Settings();
    // Both names are odd-numbered rooms registered without the spawn flag. The start must fall
    // back to them and log an error, and still reach five rooms.
    s.dataList[0].randomRooms.prefabs = {"rnd1", "rnd3"};  // neither may start a run
    world->SetWorldsSettings(s);
    state.mode = GameMode::Endless;
    world->SetupEndlessScene();
    EXPECT_EQ(world->Rooms().size(), 5u);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "canBeSpawnRoom"));
}

TEST_F(WorldControlTest, CheckpointMarkerHangsUnderTheSpawnPointOnce) {
    RoomTemplate t = Room("marked", 6, true);
    t.objects.push_back({"checkpointMarker", {{"kind", "checkpointMarker"}}});
    library.Register(container, t);
    ChallengeData challenge;
    challenge.roomPrefab = "marked";
    world->LoadChallengeLevel(challenge);
    RoomDef& room = *world->Rooms()[1];
    ASSERT_TRUE(room.checkpoint);
    EXPECT_EQ(room.checkpoint->transform().Parent(), &room.spawnPoint->transform());
    Vector3 local = room.checkpoint->transform().LocalPosition();
    // The offset cancels the spawn point's height of 1 and depth of 0.5, so the marker ends up at
    // (1, 0, 0) in the room, on the floor's surface.
    EXPECT_NEAR(local.y, -1.0f, 1e-5);
    EXPECT_NEAR(local.z, -0.5f, 1e-5);
    GameObject* first = room.checkpoint.Get();
    // A second call must leave the existing marker in place instead of stacking another one under
    // the spawn point.
    room.AddCheckpoint(container, world->CheckpointPrefab);
    EXPECT_EQ(room.checkpoint.Get(), first);
}

TEST_F(WorldControlTest, GameTemplatesRegisteredAfterCreationAreUsed) {
    test::LogCapture logs;
    // The fixture's WorldControl already exists at this point, so the template must be looked up
    // when a room is built and not at creation. The tag shows that this version was the one used.
    container.RegisterTemplate("Finish", [](Container& c, Transform* parent) -> GameObject& {
        GameObject& go = c.GetScene().CreateGameObject("Finish", parent);
        go.SetTag("FinishVolume");
        return go;
    });
    world->SetupScene();
    ASSERT_NE(FinishIn(1), nullptr);
    EXPECT_EQ(FinishIn(1)->Tag(), "FinishVolume");
    EXPECT_FALSE(logs.Contains(LogLevel::Warning, "replaced"));
}

TEST_F(WorldControlTest, ProgressRebuildFlagIsUsedOnceAtCreation) {
    // The flag is static and outlives single objects and tests, so it has to be used up here. The
    // fixture's world was created before it was set, hence the second object.
    WorldControl::ForceEqualizeProgress();
    ASSERT_TRUE(WorldControl::ForceEqualizeProgressPending());
    h.scene.CreateGameObject("World2").AddComponent<WorldControl>();
    EXPECT_FALSE(WorldControl::ForceEqualizeProgressPending());
}

TEST_F(WorldControlTest, LookupsOnTheCurrentWorld) {
    EXPECT_EQ(world->GetWorldTypeByLevelIndex(5), WorldType::Park);
    // Index 4 lies past the three hand-made rooms and comes back as 1, whereas the direct regular
    // build above stays on the last room.
    EXPECT_EQ(world->GetRegularLevel(4), 1);
    EXPECT_EQ(world->EmptyRoomPrefab(), "empty");
    world->SetCurrentWorldProgressLevel(5);  // total progress 5: the next world is Park
    EXPECT_EQ(world->GetNextWorldLabelText(), "PARK");
    EXPECT_EQ(world->LevelsUntilNextWorld(5), 0);
}

// --- rooms kept for the next build of the same level -----------------------------------------

std::vector<GameObject*> RoomObjects(const WorldControl& world) {
    // Raw pointers are collected to compare identity: equal lists mean that the very same objects
    // were kept. The tests below run no frame after taking them, so a destroyed object can still
    // be asked for IsDestroyed().
    std::vector<GameObject*> out;
    for (const auto& r : world.Rooms()) {
        out.push_back(r ? &r->gameObject() : nullptr);
    }
    return out;
}

TEST_F(WorldControlTest, SecondBuildOfTheSameLevelInAKeepScopeTakesTheRooms) {
    world->SetupScene();  // the level shown before the scope (as the level end's continue does)
    const std::vector<GameObject*> shown = RoomObjects(*world);
    std::vector<GameObject*> built;
    size_t linesBefore = 0;
    {
        // The rooms built before the scope are not candidates for reuse. The first build inside it
        // replaces them, and only the second can take over what the first one made.
        WorldControl::KeepRoomsScope keep(*world);
        world->SetupScene();
        built = RoomObjects(*world);
        linesBefore = eventLines.size();
        world->SetupScene();
        EXPECT_EQ(world->KeptBuilds(), 1u);
        EXPECT_EQ(RoomObjects(*world), built);
        // The build still reports itself, as a fresh one does.
        ASSERT_EQ(eventLines.size(), linesBefore + 1);
        EXPECT_EQ(nlohmann::json::parse(eventLines.back())["type"], "level-built");
        EXPECT_EQ(Names(), (std::vector<std::string>{"empty", "reg0", "empty", "empty"}));
        ExpectContiguous();
        EXPECT_NE(FinishIn(1), nullptr);
        for (GameObject* room : built) {
            EXPECT_FALSE(room->IsDestroyed());
            EXPECT_TRUE(room->ActiveInHierarchy());
        }
    }
    for (GameObject* room : shown) {
        EXPECT_TRUE(room->IsDestroyed());  // the first build's rooms went as before
    }
    // Out of the scope every build builds.
    world->SetupScene();
    // The count stays at 1 and the kept rooms are destroyed, although the level is the same;
    // leaving the scope alone ends the reuse.
    EXPECT_EQ(world->KeptBuilds(), 1u);
    for (GameObject* room : built) {
        EXPECT_TRUE(room->IsDestroyed());
    }
}

// A fresh fixture per case of a table.
struct FreshWorld : WorldControlTest {
    // The test framework leaves TestBody abstract, so the fixture needs this empty body to be
    // created as an ordinary local object.
    void TestBody() override {}
};

TEST(WorldControlKeptRoomsTest, RoomsAreBuiltAgainWhenAnythingCouldTellThemFromNewOnes) {
    struct Case {
        const char* what;
        // This step runs between the two builds inside the scope. Each one disturbs a single thing
        // that has to rule out reuse.
        std::function<void(WorldControlTest&)> between;
    };
    const std::vector<Case> cases = {
        {"another level", [](WorldControlTest& t) { t.world->SetCurrentWorldProgressLevel(1); }},
        {"another world", [](WorldControlTest& t) { t.world->SetCurrentWorld(WorldType::Park); }},
        {"another mode", [](WorldControlTest& t) { t.state.mode = GameMode::Endless; }},
        {"a random level of the same progress",
         [](WorldControlTest& t) { t.world->SetupRandomSceneAt(0); }},
        {"an object made", [](WorldControlTest& t) { t.h.scene.CreateGameObject("Late"); }},
        {"a start queued",
         [](WorldControlTest& t) {
             // Idle was there before the rooms, so switching it on adds no object; what changes is
             // that its probe is now waiting to start.
             GameObject* idle = t.h.scene.Find("Idle", true);
             idle->SetActive(true);
         }},
        {"a root after the rooms",
         [](WorldControlTest& t) {
             // Moving Rider to the top level places a root after the rooms without creating an
             // object, which separates this case from "an object made".
             t.h.scene.Find("Holder/Rider")->transform().SetParent(nullptr, true);
         }},
        {"a room switched off",
         [](WorldControlTest& t) { t.world->Rooms()[1]->gameObject().SetActive(false); }},
        {"the chairs resumed", [](WorldControlTest& t) { t.world->ResumeChairs(); }},
        {"new settings",
         [](WorldControlTest& t) { t.world->SetWorldsSettings(t.world->Settings()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld t;
        GameObject& idle = t.h.scene.CreateGameObject("Idle");
        idle.SetActive(false);
        t.h.AddProbe(idle, "idle");
        GameObject& holder = t.h.scene.CreateGameObject("Holder");
        t.h.scene.CreateGameObject("Rider", &holder.transform());
        t.world->SetupScene();
        WorldControl::KeepRoomsScope keep(*t.world);
        t.world->SetupScene();
        c.between(t);
        // The list is taken after the case's step because that step may itself replace the rooms,
        // as the random level does.
        const std::vector<GameObject*> before = RoomObjects(*t.world);
        t.world->SetupScene();
        EXPECT_EQ(t.world->KeptBuilds(), 0u);
        for (GameObject* room : before) {
            if (room) {
                EXPECT_TRUE(room->IsDestroyed());
            }
        }
        for (GameObject* room : RoomObjects(*t.world)) {
            ASSERT_NE(room, nullptr);
            EXPECT_FALSE(room->IsDestroyed());
        }
    }
}

TEST(WorldControlKeptRoomsTest, RoomsWhoseBuildingLeftSomethingBehindAreBuiltAgain) {
    struct Case {
        const char* what;
        // This is called when the room's prop is switched on and leaves a side effect outside the
        // room. A build that reused the rooms would not repeat that effect and could be told from
        // a fresh one.
        std::function<void(WorldControlTest&, Component&)> onEnable;
    };
    const std::vector<Case> cases = {
        {"a random draw", [](WorldControlTest& t, Component&) { (void)t.random.Range(0, 10); }},
        {"a tween",
         [](WorldControlTest& t, Component& c) {
             t.h.engine.Tweens().Move(c.transform(), {1, 0, 0}, 1.0f);
         }},
        {"a routine",
         [](WorldControlTest& t, Component& c) { t.h.engine.Async().Timer(c, 1.0, [] {}); }},
        {"an event", [](WorldControlTest& t, Component&) { t.events.Write("prop-on"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld t;
        // A hand-made room with a prop that leaves the case's mark when it is switched on.
        t.container.RegisterTemplate(
            "busy", [&t, &c](Container& k, Transform* parent) -> GameObject& {
                Scene& scene = k.GetScene();
                GameObject& root = scene.CreateGameObject("busy", parent);
                RoomDef& room = root.AddComponent<RoomDef>();
                room.templateName = "busy";
                room.startPoint = &scene.CreateGameObject("StartPoint", &root.transform());
                GameObject& end = scene.CreateGameObject("EndPoint", &root.transform());
                end.transform().SetLocalPosition({6, 0, 0});
                room.endPoint = &end;
                room.spawnPoint = &scene.CreateGameObject("SpawnPoint", &root.transform());
                GameObject& finish = scene.CreateGameObject("FinishPos", &root.transform());
                finish.transform().SetLocalPosition({5, 1, 0});
                room.finishPos = &finish;
                GameObject& prop = scene.CreateGameObject("Prop", &root.transform());
                test::Probe& probe = t.h.AddProbe(prop, "prop");
                // The hook is set after the probe is attached, so it answers to a switch-on that
                // comes later. It refers to the loop's fixture and case, which therefore have to
                // outlive the template.
                probe.onEnable = [&t, &c, &probe] { c.onEnable(t, probe); };
                return root;
            });
        WorldsSettings settings = t.world->Settings();
        // Only the first world's list is replaced, and at progress 0 its single entry is the one
        // that gets built. Its finish anchor keeps the row at four rooms.
        settings.dataList[0].regularRooms.prefabs = {"busy"};
        t.world->SetWorldsSettings(settings);
        t.world->SetupScene();
        WorldControl::KeepRoomsScope keep(*t.world);
        t.world->SetupScene();
        const std::vector<GameObject*> before = RoomObjects(*t.world);
        // This makes sure that the busy room really was built; without it the case could pass with
        // no side effect having taken place.
        ASSERT_EQ(t.Names(), (std::vector<std::string>{"empty", "busy", "empty", "empty"}));
        t.world->SetupScene();
        EXPECT_EQ(t.world->KeptBuilds(), 0u);
        // Entry 1 is the busy room, and it must have been replaced by a newly built one.
        EXPECT_TRUE(before[1]->IsDestroyed());
    }
}

}  // namespace
}  // namespace bh
