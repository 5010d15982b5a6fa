// Reactive room props, built from room-file entries as the game builds them, with a bottle that
// kicks as in play. Contacts and trigger entries are handed to the props directly, so each case
// is exactly one event; the timelines step whole frames at 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/data_test_support.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "gameplay/gameplay_seams.h"
#include "platform/audio.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log_capture.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "world/RoomDef.h"
#include "world/RoomTemplate.h"
#include "world/objects/DeskFanBlow.h"
#include "world/objects/FireGrill.h"
#include "world/objects/PropKinds.h"
#include "world/objects/RoomToaster.h"
#include "world/objects/Teleport.h"
#include "world/objects/ToasterKick.h"

namespace bh {
namespace {

using json = nlohmann::json;

// Drives the props through their collision and trigger callbacks and checks what they change in
// shared state: the bottle's jumps, velocity and life, the sounds played, the daily task count and
// the logged events. A typical case parses a small room, lets one frame pass so the props have
// started, calls the callbacks by hand and reads the results. Rooms are built near y = 0 while the
// bottle starts at y = 10, which keeps the two apart until a test joins them. Task counts, plays
// and event lines run on through a test, so cases with several rows compare before with after or
// check the sum at the end.
const char* const kSounds[] = {"hydrant",  "mushrooms",   "bottle_lands_grill", "birdhouse_bird",
                               "mailbox",  "parasol",     "axe_going_down",     "garbage_can",
                               "light_on", "grill_flame", "ventilator",         "bottle_jump"};

// The bottle's own sounds go through the gameplay seam; here they reach the same sound bank.
class BankSounds final : public ISoundPlayer {
  public:
    // Keeps a reference and owns nothing, so the audio manager must outlive this object. The
    // harness declares audio before sounds, which gives that order.
    explicit BankSounds(AudioManager& audio) : audio_(audio) {}
    void PlayOnce(std::string_view name) override { audio_.Play(std::string(name)); }

  private:
    AudioManager& audio_;
};

// Each test gets a new engine, scene, container and bottle. The container holds references to the
// harness's own members, so a service the test reads is the same object the props use.
struct PropHarness : ::testing::Test {
    PropHarness() {
        // GameManager's state is static and outlives a fixture. Resetting it here and again in the
        // destructor keeps one test's state from reaching the next.
        GameManager::ResetStatics();
        engine.SetPhysics(&world);
        scene.SetContainer(&container);
        container.BindInstance<Random>(random);
        container.BindInstance<AudioManager>(audio);
        container.BindInstance<EventLog>(events);
        container.BindInstance<IGameDataService>(*data.service);
        container.BindInstance<ISoundPlayer>(sounds);
        // The bank holds just these names, each with a half-second clip. A prop that plays another
        // sound needs its name added to kSounds.
        for (const char* name : kSounds) {
            SoundClip clip;
            clip.name = name;
            clip.seconds = 0.5;
            audio.AddClip(clip);
        }
        // The observer collects the raw lines that PropEvents searches later. It is set before the
        // bottle exists, so events of the spawn are collected too.
        events.SetObserver([this](const std::string& line) { lines.push_back(line); });

        GameObject& go = scene.CreateGameObject("Bottle");
        body = &AddBottleBody(go);
        bottleCollider = go.GetComponent<CylinderCollider>();
        bottle = &go.AddComponent<BottleControl>();
        bottle->SpawnAtPosition({0, 10, 0});
        // A table under the bottle, so it stands still between the cases.
        GameObject& table = scene.CreateGameObject("Table");
        // The box is one unit high, so a centre at 9.5 puts its top at 10, the height at which the
        // bottle is spawned.
        table.transform().SetPosition({0, 9.5f, 0});
        table.AddComponent<BoxCollider>(Vector3{4, 1, 1});
    }
    ~PropHarness() override { GameManager::ResetStatics(); }

    // Builds a room of the given objects (room-file entries) at the origin.
    GameObject& Room(const json& objects) {
        // The reader gets a complete room file, so the three anchors are supplied here and a test
        // has to write only its objects.
        json file = {
            {"anchors",
             {{"startPoint", {0, 0, 0}}, {"endPoint", {10, 0, 0}}, {"spawnPoint", {1, 0, 0}}}},
            {"objects", objects}};
        std::vector<std::string> errors;
        auto t = ParseRoom(file, "t/props", "props.json", registry, errors);
        EXPECT_TRUE(t) << (errors.empty() ? "" : errors.front());
        GameObject& room =
            container.InstantiateWith([&](Container& c, Transform* parent) -> GameObject& {
                // The template and registry are captured by reference, which is enough because the
                // room is built within this call.
                return BuildRoom(c, parent, *t, registry);
            });
        return room;
    }
    // The name may be a path below the room, such as "WheelBarrow/Barrow", when the component that
    // reacts sits on a child.
    static GameObject& Named(GameObject& room, const char* name) {
        Transform* t = room.transform().Find(name);
        EXPECT_TRUE(t) << name;
        return t->gameObject();
    }
    // Hands a contact (or a trigger entry) of the bottle to every component of the object.
    void Touch(GameObject& prop, bool trigger = false) {
        // Only components on this very object are called, not those of its children or parent.
        // Nothing is stepped in between, so a reaction that needs time shows only after Frames.
        for (const auto& c : prop.Components()) {
            if (trigger) {
                c->OnTriggerEnter(*bottleCollider);
            } else {
                c->OnCollisionEnter(BottleContact());
            }
        }
    }
    template <class T>
    T& Prop(GameObject& room) {
        T* c = room.GetComponentInChildren<T>(true);
        EXPECT_TRUE(c);
        return *c;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick();
        }
    }
    // Fills in who touched the prop and leaves the rest of the contact at its defaults, so a prop
    // tested this way cannot depend on other contact data.
    Collision BottleContact() {
        Collision c;
        c.collider = bottleCollider;
        c.rigidbody = body;
        c.gameObject = &bottle->gameObject();
        c.transform = &bottle->transform();
        return c;
    }
    // The count grows over the whole test, through all rooms built in it, so rows take the
    // difference from a value read beforehand.
    int Task() { return data.service->TaskProgressService().GetDailyTaskCompletion("activateObj"); }
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& p : audio.RecentPlays()) {
            out.push_back(p.name);
        }
        return out;
    }
    // Searches the text of the lines without parsing them, so it relies on compact JSON with no
    // space after the colons. It counts from the start of the test, harness setup included.
    int PropEvents(const std::string& what) {
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("\"type\":\"prop\"") != std::string::npos &&
                   l.find("\"what\":\"" + what + "\"") != std::string::npos;
        }));
    }
    // Two kicks used up, as when the bottle reaches a prop at the end of a double jump.
    void UseBothKicks() {
        // Takes the bottle to two jumps, the state from which a relaunch is visible: a reset
        // followed by one kick reads 1, while a prop that does nothing leaves 2. The ASSERT ends
        // only this helper on failure, not the calling test.
        bottle->Kick(false, false);
        Frames(5);
        bottle->Kick(false, false);
        ASSERT_EQ(bottle->Jumps(), 2);
    }

    // Members are initialised in the order they are declared, and scene, world, container and
    // audio are all built from engine or scene. Moving engine below them would hand out a
    // reference to an object not yet constructed.
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();
    PhysicsWorld world{scene};
    Container container{scene};
    // A fixed seed makes random choices repeat from run to run.
    Random random{7};
    // The backend is silent and its clock stands at 0, so sounds are checked by name through
    // RecentPlays and not by playing time.
    AudioManager audio{engine, std::make_unique<SilentAudioBackend>([] { return 0.0; })};
    BankSounds sounds{audio};
    EventLog events;
    test::FacadeHarness data;
    RoomObjectRegistry registry;
    std::vector<std::string> lines;
    Rigidbody* body = nullptr;
    CylinderCollider* bottleCollider = nullptr;
    BottleControl* bottle = nullptr;
};

// Each relaunching prop: how the bottle meets it, the sounds, the task and the kicks left.
TEST_F(PropHarness, RelaunchingPropsKickTheBottleAgainWithItsJumpsReset) {
    struct Row {
        const char* kind;
        const char* object;
        bool trigger;  // an entry into its trigger, else a contact
        std::vector<std::string> sounds;
        int task;
    };
    const Row rows[] = {
        {"fireHydrant", "FireHydrant", true, {"bottle_jump", "hydrant"}, 1},
        {"parkMushroom", "ParkMushroom", false, {"mushrooms"}, 1},
        {"parkTrampoline", "ParkTrampoline", false, {"mushrooms"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        GameObject& room = Room(json::array({{{"kind", row.kind}, {"position", {3, 0, 0}}}}));
        Frames(1);
        UseBothKicks();
        const int taskBefore = Task();
        // The two kicks may have played sounds already. Remembering the count lets the plays made
        // before the touch be cut off below.
        const size_t playsBefore = audio.RecentPlays().size();
        GameObject& prop = Named(room, row.object);
        Touch(prop, row.trigger);
        // The jumps go from 2 to 0 by the reset and to 1 by the relaunch. The upward speed must
        // then equal that of a first kick, not a second.
        EXPECT_EQ(bottle->Jumps(), 1);
        EXPECT_FLOAT_EQ(body->Velocity().y, bottle->GetVelocity(1).y);
        std::vector<std::string> played = Played();
        played.erase(played.begin(), played.begin() + long(playsBefore));
        // Sorting makes the comparison independent of which sound came first, so the names in each
        // row must be listed alphabetically.
        std::sort(played.begin(), played.end());
        EXPECT_EQ(played, row.sounds);
        EXPECT_EQ(Task() - taskBefore, row.task);
        // The relaunch left the second kick.
        bottle->Kick(false, false);
        EXPECT_EQ(bottle->Jumps(), 2);
        scene.Destroy(room);
        Frames(1);
    }
    // One event for each of the three rows. The second kick made by the test itself must not be
    // counted as a relaunch.
    EXPECT_EQ(PropEvents("relaunch"), 3);
}

TEST_F(PropHarness, AToastEnteringTheBottlesCatcherRelaunchesItWithTheKickSound) {
    // The catcher is put together by hand as a child of the bottle, and its bottle pointer is set
    // before the first frame.
    GameObject& catcher = scene.CreateGameObject("ToasterKick", &bottle->transform());
    catcher.AddComponent<CylinderCollider>(0.2f, 0.9f).SetIsTrigger(true);
    ToasterKick& kick = catcher.AddComponent<ToasterKick>();
    kick.bottle = bottle;
    GameObject& toast = scene.CreateGameObject("Toast");
    auto& toastCollider = toast.AddComponent<BoxCollider>();
    GameObject& other = scene.CreateGameObject("Crumb");
    auto& otherCollider = other.AddComponent<BoxCollider>();
    Frames(1);
    UseBothKicks();
    kick.OnTriggerEnter(otherCollider);  // not tagged "Toaster"
    EXPECT_EQ(bottle->Jumps(), 2);
    // The same kind of collider that was ignored a moment ago now counts, so the tag alone
    // decides. The jumps drop from 2 to 1 as with the room props, but the daily task stays at 0.
    toast.SetTag("Toaster");
    kick.OnTriggerEnter(toastCollider);
    EXPECT_EQ(bottle->Jumps(), 1);
    ASSERT_FALSE(Played().empty());
    EXPECT_EQ(Played().back(), "bottle_jump");
    EXPECT_EQ(Task(), 0);
    EXPECT_EQ(PropEvents("relaunch"), 1);
}

// Counts the entries into a trigger.
class EntryCounter : public Component {
  public:
    int entries = 0;
    void OnTriggerEnter(Collider&) override { ++entries; }
};

// The toast catcher is a trigger that is part of the bottle's body; triggers never meet
// triggers, so a room's trigger sees the bottle enter once.
TEST_F(PropHarness, TheBottlesToastCatcherDoesNotMakeRoomTriggersFireTwice) {
    GameObject& falling = scene.CreateGameObject("Falling");
    falling.SetTag("Player");
    // At x = 20 the body is clear of the harness's bottle and table. It starts at y = 3 and meets
    // the zone, which spans y = 0.75 to 1.25, through real physics steps instead of Touch.
    falling.transform().SetPosition({20, 3, 0});
    falling.AddComponent<Rigidbody>();
    falling.AddComponent<CylinderCollider>(0.17f, 0.8f);
    GameObject& catcher = scene.CreateGameObject("ToasterKick", &falling.transform());
    catcher.AddComponent<CylinderCollider>(0.2f, 0.9f).SetIsTrigger(true);
    GameObject& zone = scene.CreateGameObject("Checkpoint");
    zone.transform().SetPosition({20, 1, 0});
    zone.AddComponent<BoxCollider>(Vector3{2, 0.5f, 2}).SetIsTrigger(true);
    EntryCounter& counter = zone.AddComponent<EntryCounter>();
    // 90 frames are 1.5 s, enough to fall through the zone. The position check guards the count:
    // without it, a body stuck inside the zone would also give one entry.
    Frames(90);
    EXPECT_LT(falling.transform().Position().y, 0.0f);  // it fell through the zone
    EXPECT_EQ(counter.entries, 1);
}

// "activateObj" after two contacts (or two entries) of the bottle with each prop.
TEST_F(PropHarness, PropsCountTheActivatedObjectTaskOncePerReactionOrOncePerBuild) {
    // The task column tells three behaviours apart after two touches: 2 means each touch counts, 1
    // means only the first one in a build does, and 0 means the prop has no part in the task.
    struct Row {
        const char* kind;
        const char* object;
        bool trigger;
        int task;
    };
    const Row rows[] = {
        {"fireHydrant", "FireHydrant", true, 2},
        {"parkMushroom", "ParkMushroom", false, 2},
        {"parkTrampoline", "ParkTrampoline", false, 0},
        {"parkGrill", "ParkGrill", false, 2},
        {"parkBirdhouse", "ParkBirdhouse", false, 2},
        {"parkMailbox", "ParkMailbox", false, 2},
        {"parkParasol", "ParkParasol", false, 1},
        {"woodAxe", "WoodAxe", false, 1},
        {"parkLamp", "ParkLamp", false, 0},
        {"wheelBarrow", "WheelBarrow/Barrow", false, 0},
        {"roomMicrowave", "RoomMicrowave", false, 2},
        {"roomToaster", "RoomToaster", true, 2},
        {"roomLamp", "RoomLamp", false, 0},
        {"roomLoudspeaker", "RoomLoudspeaker", false, 0},
        {"kitchenStove", "KitchenStove", false, 0},
        {"candyMachine", "CandyMachine", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // A new room for each row gives props that count once per build a fresh start. They must
        // not remember a touch from an earlier room.
        GameObject& room = Room(json::array({{{"kind", row.kind}, {"position", {3, 0, 0}}}}));
        Frames(1);
        const int before = Task();
        Touch(Named(room, row.object), row.trigger);
        Touch(Named(room, row.object), row.trigger);
        EXPECT_EQ(Task() - before, row.task);
        scene.Destroy(room);
        Frames(1);
    }
}

TEST_F(PropHarness, AFireGrillBurnsOnlyInsideItsFlameWindowsAndOnce) {
    // Flames start 0.5 s after the grill starts and every 3 s after; each lives 1.2 s, so the
    // windows run from 1.0 to 1.7 s, 4.0 to 4.7 s, ...
    GameObject& room =
        Room(json::array({{{"kind", "fireGrill"}, {"position", {3, 0, 0}}, {"startDelay", 0.5}}}));
    FireGrill& grill = Prop<FireGrill>(room);
    // Set before the first frame, while the grill has not started. The closing times expected
    // below follow from this lifetime: a flame lit at 0.5 s ends at 1.7 s.
    grill.flame->Def().startLifetime = 1.2f;
    Frames(1);  // the grill starts and its clock counts this frame
    struct Step {
        int frame;  // frames on the grill's clock
        bool active;
    };
    int at = 1;
    // The frames lie on both sides of the window edges: 55 is 0.92 s and 65 is 1.08 s around the
    // opening at 1.0 s, 100 is 1.67 s and 105 is 1.75 s around the end at 1.7 s. Frames 235 and
    // 245 do the same for 4.0 s.
    for (Step s : {Step{55, false}, Step{65, true}, Step{100, true}, Step{105, false},
                   Step{235, false}, Step{245, true}, Step{290, false}}) {
        Frames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(grill.IsTriggerActive(), s.active) << "frame " << s.frame;
    }
    // Entering and leaving between windows is harmless.
    grill.OnTriggerEnter(*bottleCollider);
    Frames(10);
    grill.OnTriggerExit(*bottleCollider);
    Frames(100);  // 6.67 s: through the window of 4.0 s, before the one of 7.0 s
    EXPECT_FALSE(bottle->IsDead());
    // Staying inside until the next window burns, once.
    grill.OnTriggerEnter(*bottleCollider);
    Frames(1);
    EXPECT_FALSE(bottle->IsDead());
    Frames(200);
    EXPECT_TRUE(bottle->IsDead());
    EXPECT_EQ(PropEvents("burn"), 1);
}

TEST_F(PropHarness, AFanPushesHardestAtItselfNeverHarderAndLetsGoBeyondItsReach) {
    GameObject& room = Room(json::array({{{"kind", "deskFan"}, {"position", {3, 0, 0}}}}));
    DeskFanBlow& fan = Prop<DeskFanBlow>(room);
    Frames(1);
    struct Row {
        float dx;
        float push;  // acceleration along +x
    };
    // The rows fit a power of 1 - dx / 2, at most 1, times 10. At dx = 1 that is 0.5 and a push of
    // 5; at dx = -1 it would be 1.5 but is held at 1, so the push stays 10.
    for (Row row : {Row{0, 10}, Row{1, 5}, Row{2, 0}, Row{-1, 10}}) {
        SCOPED_TRACE(row.dx);
        body->SetPosition({3 + row.dx, 10, 0});
        // Starting each row at rest makes the speed after one frame equal to the push times 1/60
        // s: a push of 10 gives about 0.167.
        body->SetVelocity(Vector3::Zero());
        fan.OnTriggerEnter(*bottleCollider);
        Frames(1);
        EXPECT_NEAR(body->Velocity().x, row.push / 60.0f, 1e-3f);
        fan.OnTriggerExit(*bottleCollider);
    }
    test::LogCapture log;
    // The bottle is 2.5 from the fan at x = 3, so the power is 1 - 2.5 / 2 = -0.25. A negative
    // power ends the tracking; it must not pull the bottle back.
    body->SetPosition({5.5f, 10, 0});
    body->SetVelocity(Vector3::Zero());
    fan.OnTriggerEnter(*bottleCollider);
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Lost tracking bottle for power -0.25"));
    EXPECT_FALSE(fan.Tracking());
    EXPECT_NEAR(body->Velocity().x, 0, 1e-5f);
}

TEST_F(PropHarness, ATeleportMovesTheBottleOnceAndItsExitNever) {
    // "in" names a partner and is the entrance, while "out" names none and can only receive. The
    // arrival point differs from the exit's own position, so the test shows which of the two is
    // used.
    GameObject& room = Room(json::array({{{"kind", "teleport"},
                                          {"name", "in"},
                                          {"anotherTeleport", "out"},
                                          {"position", {2, 1, 0}}},
                                         {{"kind", "teleport"},
                                          {"name", "out"},
                                          {"position", {6, 1, 0}},
                                          {"arrival", {6, 3, 0}}}}));
    Frames(1);
    auto& entrance = Named(room, "Teleport_in");
    auto& exit = Named(room, "Teleport_out");
    const Vector3 start = bottle->transform().Position();
    body->SetVelocity({2, 1, 0});
    Touch(exit, true);  // an exit never moves the bottle
    EXPECT_EQ(bottle->transform().Position(), start);
    // The bottle lands on the arrival point (6, 3, 0) and keeps its velocity. No frame is stepped,
    // so gravity cannot blur the exact comparisons.
    Touch(entrance, true);
    EXPECT_EQ(bottle->transform().Position(), Vector3(6, 3, 0));
    EXPECT_EQ(body->Velocity(), Vector3(2, 1, 0));
    body->SetPosition(start);
    Touch(entrance, true);  // used
    EXPECT_EQ(bottle->transform().Position(), start);
    EXPECT_EQ(PropEvents("teleport"), 1);
}

TEST_F(PropHarness, ATeleportWithoutTargetLeavesTheBottleAndSaysSoOnce) {
    // The component is added directly because the room reader would reject such a teleport, as the
    // table of bad entries in the next test shows.
    GameObject& go = scene.CreateGameObject("Lonely");
    go.AddComponent<BoxCollider>().SetIsTrigger(true);
    Teleport& t = go.AddComponent<Teleport>();
    const Vector3 start = bottle->transform().Position();
    test::LogCapture log;
    t.OnTriggerEnter(*bottleCollider);
    t.OnTriggerEnter(*bottleCollider);
    EXPECT_EQ(bottle->transform().Position(), start);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Lonely' has no target"));
}

TEST_F(PropHarness, TheRoomReaderNamesFileAndFieldOfBadPropEntries) {
    struct Row {
        json objects;
        std::string error;
    };
    // Passing a null partner leaves the field out entirely, which makes the teleport an exit.
    auto tp = [](const char* name, const char* partner) {
        json o = {{"kind", "teleport"}, {"name", name}, {"position", {1, 1, 0}}};
        if (partner) {
            o["anotherTeleport"] = partner;
        }
        return o;
    };
    // Each row breaks one rule. The size with a 0 shows that zero is refused as well as negative
    // numbers, and the last three rows cover teleport pairs: a partner that does not exist, two
    // that name each other, and an exit nobody names.
    const Row rows[] = {
        {json::array({{{"kind", "parkMushroom"}}}), "field 'objects[0].position' is missing"},
        {json::array({{{"kind", "parkMushroom"}, {"position", {1, 0}}}}),
         "field 'objects[0].position' must be three numbers"},
        {json::array({{{"kind", "fireGrill"}, {"position", {1, 0, 0}}, {"startDelay", "soon"}}}),
         "field 'objects[0].startDelay' must be a number"},
        {json::array({{{"kind", "deskFan"}, {"position", {1, 0, 0}}, {"size", {1, 0, 1}}}}),
         "field 'objects[0].size' must be three positive numbers"},
        {json::array({{{"kind", "roomLamp"}, {"position", {1, 0, 0}}, {"colour", "red"}}}),
         "field 'objects[0].colour' is not a field of this kind"},
        {json::array({tp("a", "b")}), "field 'objects[0].anotherTeleport' names no teleport"},
        {json::array({tp("a", "b"), tp("b", "a")}), "name each other"},
        {json::array({tp("a", nullptr)}), "field 'objects[0]' is a teleport 'a' that no teleport"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        json file = {
            {"anchors",
             {{"startPoint", {0, 0, 0}}, {"endPoint", {10, 0, 0}}, {"spawnPoint", {1, 0, 0}}}},
            {"objects", row.objects}};
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseRoom(file, "t/bad", "bad.json", registry, errors));
        ASSERT_FALSE(errors.empty());
        // Only the first error is checked. It must carry both the file name and the field, so that
        // someone editing a room can find the entry.
        EXPECT_NE(errors.front().find("room 'bad.json': "), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find(row.error), std::string::npos) << errors.front();
    }
}

TEST_F(PropHarness, ResettingAToasterHoldsItsToastsAgainAndCancelsTheSwitchToDefault) {
    GameObject& room = Room(json::array({{{"kind", "roomToaster"}, {"position", {3, 0, 0}}}}));
    RoomToaster& toaster = Prop<RoomToaster>(room);
    Frames(1);
    Rigidbody& toast = *toaster.firstToast;
    const Vector3 start = toast.transform().LocalPosition();
    toaster.OnTriggerEnter(*bottleCollider);
    // The toast is released at once, but its layer changes to Default only in the following frame.
    // That gap is what the last part of this test uses.
    EXPECT_FALSE(toast.IsKinematic());
    Frames(1);
    EXPECT_EQ(toast.gameObject().Layer(), Layers::Default);
    Frames(10);
    EXPECT_GT(toast.transform().LocalPosition().y, start.y);

    // The endless revive puts the toasts back where they were and out of the bottle's way.
    GameManager::EndlessReviveAction().Invoke();
    EXPECT_TRUE(toast.IsKinematic());
    EXPECT_EQ(toast.gameObject().Layer(), Layers::IgnoreCollision);
    EXPECT_EQ(toast.transform().LocalPosition(), start);

    // A shot reset within its frame never reaches "Default".
    toaster.OnTriggerEnter(*bottleCollider);
    // The reset comes while the layer switch is still waiting. If it were not cancelled, the two
    // frames below would put a toast that is back in its slot on the Default layer.
    toaster.ResetToaster();
    Frames(2);
    EXPECT_FALSE(toaster.SwitchPending());
    EXPECT_EQ(toast.gameObject().Layer(), Layers::IgnoreCollision);
}

TEST_F(PropHarness, AToasterListensToTheEndlessReviveOnlyWhileEnabled) {
    GameObject& room = Room(json::array({{{"kind", "roomToaster"}, {"position", {3, 0, 0}}}}));
    RoomToaster& toaster = Prop<RoomToaster>(room);
    Frames(1);
    EXPECT_TRUE(GameManager::EndlessReviveAction().HasListeners());
    // Enabling again does not add a second handler.
    toaster.SetEnabled(false);
    // Having no listeners while the toaster is disabled also shows that nothing else in the
    // harness listens, so the later checks speak for the toaster alone.
    EXPECT_FALSE(GameManager::EndlessReviveAction().HasListeners());
    toaster.SetEnabled(true);
    toaster.SetEnabled(false);
    toaster.SetEnabled(true);
    toaster.OnTriggerEnter(*bottleCollider);
    Frames(5);
    int resets = 0;
    // The test's own handler confirms that the action ran once, and the kinematic toast shows that
    // the toaster heard it after being enabled again.
    auto counter = GameManager::EndlessReviveAction().Add([&] { ++resets; });
    GameManager::EndlessReviveAction().Invoke();
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(toaster.firstToast->IsKinematic());
    // The test's handler has to go first, or the final check would find it and not tell whether
    // the toaster had disconnected.
    counter.Disconnect();
    scene.Destroy(room);
    Frames(1);
    EXPECT_FALSE(GameManager::EndlessReviveAction().HasListeners());
}

// Every prop kind in one room, built and destroyed many times (and touched in between): nothing
// of it outlives its room.
TEST_F(PropHarness, BuildingAndDestroyingARoomOfEveryPropLeavesNothingBehind) {
    const char* kinds[] = {
        "roomLamp",      "roomMicrowave",    "roomLoudspeaker",     "kitchenStove",
        "waterCooler",   "candyMachine",     "paintingInteractive", "roomToaster",
        "deskFan",       "colliderAnimator", "triggerAnimator",     "surprizeBox",
        "roomObject",    "parkMushroom",     "parkTrampoline",      "parkGrill",
        "parkBirdhouse", "parkMailbox",      "parkParasol",         "parkLamp",
        "woodAxe",       "woodStack",        "wheelBarrow",         "garbageCan",
        "fireHydrant",   "fireGrill"};
    json objects = json::array();
    float x = 0;
    for (const char* k : kinds) {
        // Props stand 3 units apart. With 26 kinds in the list x ends at 78, where the sound
        // trigger goes, and the teleports follow at 81 and 84. These are added separately because
        // they need fields beyond kind and position.
        json o = {{"kind", k}, {"position", {x, 0, 0}}};
        if (std::string(k) == "triggerSound") {
            o["sound"] = "light_on";
        }
        objects.push_back(o);
        x += 3;
    }
    objects.push_back({{"kind", "triggerSound"}, {"position", {x, 0, 0}}, {"sound", "light_on"}});
    objects.push_back({{"kind", "teleport"},
                       {"name", "a"},
                       {"anotherTeleport", "b"},
                       {"position", {x + 3, 1, 0}}});
    objects.push_back({{"kind", "teleport"}, {"name", "b"}, {"position", {x + 6, 1, 0}}});
    // One frame lets the harness's own objects settle before the counts that serve as the baseline
    // are taken.
    Frames(1);
    const size_t objectsBefore = scene.ObjectCount();
    const size_t bodiesBefore = world.BodyCount();
    const size_t collidersBefore = world.ColliderCount();
    for (int round = 0; round < 20; ++round) {
        GameObject& room = Room(objects);
        Frames(2);
        // Every direct child gets both a contact and a trigger entry, whichever it reacts to, so
        // tweens, timers and loosened bodies can be under way when the room is destroyed three
        // frames later.
        for (Transform* child : room.transform().Children()) {
            Touch(child->gameObject());
            Touch(child->gameObject(), true);
        }
        Frames(3);
        scene.Destroy(room);
        Frames(1);
        // A touch may have killed or moved the bottle, so it is put back at its starting place for
        // the next round.
        bottle->ReviveAtPosition({0, 10, 0});
    }
    Frames(1);
    EXPECT_EQ(scene.ObjectCount(), objectsBefore);
    EXPECT_EQ(world.BodyCount(), bodiesBefore);
    EXPECT_EQ(world.ColliderCount(), collidersBefore);
    EXPECT_FALSE(GameManager::EndlessReviveAction().HasListeners());
    // A tween or timer still running here would belong to a room that is gone and could act on
    // destroyed objects.
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
    // Left over: the bottle's own timers (none while it stands still).
    EXPECT_EQ(engine.Async().RunningCount(), 0u);
}

}  // namespace
}  // namespace bh
