// The game scene with its cameras, room dressing, title, skins, mute controller and sounds, over
// the game's own assets.
#include "app/scene_visuals.h"

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "data/game_data_service.h"
#include "gameplay/Bottle.h"
#include "gameplay/BottleBlackEffect.h"
#include "gameplay/BottleSkins.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/CameraVipMode.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameTitle.h"
#include "gameplay/ModelCatalogue.h"
#include "gameplay/PremiumBottle.h"
#include "gameplay/PremiumBubbles.h"
#include "gameplay/RoomBlock.h"
#include "gameplay/RoomVisuals.h"
#include "gameplay/VfxLiquidRotation.h"
#include "gameplay/VfxSandClock.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "world/OwnLook.h"
#include "world/PropModel.h"
#include "world/WorldControl.h"

namespace bh {
namespace {

// The whole game scene on a screen of the given size, one frame in (the first House level is
// prepared behind the main menu).
struct GameWorld {
    // The steps run in a needed order: statics left by an earlier world in the same process are
    // reset first, the services are bound to the container before Build(), and one Tick() then
    // gives the components a frame before a test looks at them.
    explicit GameWorld(ScreenInfo screen = {}) {
        // GameManager keeps state in statics, which outlive a test, so it is cleared here as well
        // as in the destructor.
        GameManager::ResetStatics();
        engine.GetInput().SetScreen(screen);
        engine.GetScene().SetContainer(&container);
        container.BindInstance<IPreferenceStore>(*prefs);
        container.BindInstance<IClock>(clock);
        container.BindInstance<Resources>(resources);
        container.BindInstance<Random>(random);
        container.BindInstance<EventLog>(events);
        container.BindInstance<AudioManager>(audio);
        audio.LoadBank(resources, "audio/sounds");
        game = std::make_unique<GameScene>(
            GameSceneDeps{&engine, &container, prefs.get(), &clock, &resources});
        game->Build();
        engine.Tick();
    }
    // The body runs while all members are still alive. The crash listeners are dropped through
    // `game` before the scene is torn down, and the statics are reset so that they don't carry
    // over into the next world.
    ~GameWorld() {
        game->Bottle()->OnBottleCrashed().Clear();
        GameManager::ResetStatics();
    }
    IGameDataService& Data() { return container.Resolve<IGameDataService>(); }
    GameManager& Manager() { return *game->Manager(); }
    WorldControl& World() { return *game->World(); }
    // Advances the whole engine n times; with n at zero or below nothing happens. Tests use it
    // wherever a result appears during a frame and not inside the call that asks for it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick();
        }
    }
    GameObject* Find(const char* path) { return engine.GetScene().Find(path, true); }
    // Gives an empty name when there is no main camera, so a comparison with an expected name
    // fails cleanly instead of dereferencing null.
    std::string MainCamera() {
        Camera* camera = Camera::Main(engine.GetScene());
        return camera ? camera->gameObject().Name() : "";
    }
    // Returns a list and not a single name, so that comparing it with a one-element vector also
    // fails when a second scene camera is left active.
    std::vector<std::string> ActiveCameras() {
        std::vector<std::string> names;
        for (Camera* c : engine.GetScene().FindObjectsOfType<Camera>(true)) {
            // The screens' own camera draws only the models inside them.
            if (c->gameObject().ActiveInHierarchy() && !c->drawsOverCanvas) {
                names.push_back(c->gameObject().Name());
            }
        }
        return names;
    }

    // Members are constructed from here downwards and destroyed in reverse. The engine has to come
    // before the audio and the container, which take it or its scene, and `game` has to stay last
    // so that it goes first.
    std::unique_ptr<IPreferenceStore> prefs = CreateMemoryPreferenceStore();
    TestClock clock;
    Resources resources{Resources::DefaultRoot()};
    Random random{3};
    EventLog events;
    // With a fixed frame time, game time depends on the number of ticks and not on the speed of
    // the machine, so tests can wait by counting frames.
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    // The silent backend gets its time from the engine through `this`, so sounds advance with the
    // ticked frames. The lambda is valid as long as the engine member lives, which is longer than
    // the audio.
    AudioManager audio{engine, std::make_unique<SilentAudioBackend>(
                                   [this] { return engine.GetTime().unscaledTime; })};
    Container container{engine.GetScene()};
    // Destroyed first: the scene's components read its settings.
    std::unique_ptr<GameScene> game;
};

// A solid block of the scene, in world coordinates.
struct Box {
    // Each component of `min` must not exceed that of `max`. RayMeetsBox sorts the two crossings
    // on a slanted axis, but on a parallel one reversed ends would reject every origin.
    Vector3 min, max;
};

// Whether the ray from `from` along `dir` meets the box within `far` lengths of `dir`; a
// component of `dir` under `parallel` counts as running along the box's faces.
bool RayMeetsBox(const Box& box, Vector3 from, Vector3 dir, float far, float parallel) {
    // The interval [t0, t1] holds the part of the ray still inside the box on the axes handled so
    // far, measured in lengths of `dir`. Starting at 0 drops boxes behind the origin, and starting
    // the other end at `far` drops those beyond reach.
    float t0 = 0, t1 = far;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = axis == 0 ? from.x : axis == 1 ? from.y : from.z;
        const float d = axis == 0 ? dir.x : axis == 1 ? dir.y : dir.z;
        const float lo = axis == 0 ? box.min.x : axis == 1 ? box.min.y : box.min.z;
        const float hi = axis == 0 ? box.max.x : axis == 1 ? box.max.y : box.max.z;
        // Along such an axis the ray hardly moves, so dividing by d would give huge or undefined
        // values. An origin outside the slab can't enter it and the box is missed; one inside puts
        // no limit on the interval.
        if (std::abs(d) < parallel) {
            if (o < lo || o > hi) {
                return false;
            }
            continue;
        }
        // The ray's crossings of the two faces. With o = 0, d = 2, lo = 2 and hi = 4 they are 1
        // and 2. With d = -2 they are -1 and -2, which the swap puts in ascending order; t1 then
        // falls to -1 and the box, lying behind, is missed.
        float e0 = (lo - o) / d, e1 = (hi - o) / d;
        if (e0 > e1) {
            std::swap(e0, e1);
        }
        // Each axis can only narrow the interval: the latest entry and the earliest exit win.
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
    }
    // An equal entry and exit counts as a hit, so a ray that just touches an edge meets the box,
    // and so does one that starts inside it.
    return t0 <= t1;
}

// GoogleTest constructs a new fixture for each test, so every TEST_F below starts from its own
// freshly built world on the default screen. Tests that need another screen, or several worlds,
// use plain TEST and build GameWorld themselves.
struct SceneVisualsTest : ::testing::Test {
    GameWorld w;
};

TEST_F(SceneVisualsTest, TheVipCameraIsChosenPerWorld) {
    // The order of the steps matters, since each starts from the state the one before it left.
    // House to Park and NYC to House happen with VIP mode already on, which shows that a change of
    // world alone picks the new world's VIP camera.
    struct Step {
        WorldType world;
        bool vip;
        const char* camera;
    } steps[] = {
        {WorldType::House, false, "StandardHouseCamera"},
        {WorldType::House, true, "VipHouseCamera"},
        {WorldType::Park, true, "VipParkCamera"},
        {WorldType::Park, false, "StandardParkCamera"},
        {WorldType::NYC, false, "StandardNYCCamera"},
        {WorldType::NYC, true, "VipNYCCamera"},
        {WorldType::House, true, "VipHouseCamera"},
    };
    for (const Step& s : steps) {
        if (w.World().CurrentWorld() != s.world) {
            // The regular level is the progress's: move the progress into that world.
            int level = 0;
            // Scans for the first level of the wanted world. The limit of 500 ends the loop if no
            // level has that world, and the assertion after it then reports the failure.
            while (level < 500 && w.World().GetWorldTypeByLevelIndex(level) != s.world) {
                ++level;
            }
            ASSERT_LT(level, 500) << "no level of world " << int(s.world);
            w.World().SetCurrentProgressCheats(level);
            ASSERT_EQ(w.World().CurrentWorld(), s.world);
        }
        w.Data().InApp().SetVipModeEnabled(s.vip);
        // No frame is ticked between the setters and these checks, so the switch must be complete
        // when the setter returns. The first check proves that one scene camera alone is active,
        // the second that the same one is taken as main.
        EXPECT_EQ(w.ActiveCameras(), std::vector<std::string>{s.camera})
            << int(s.world) << (s.vip ? " vip" : " standard");
        EXPECT_EQ(w.MainCamera(), s.camera);
    }
}

TEST_F(SceneVisualsTest, TowerJumpKeepsTheStandardCameraLevelAndTheOtherModesPitchIt) {
    // Looks the camera object up again at each call and reads its local tilt about x in degrees,
    // so the same helper serves before, during and after the tower jump.
    auto pitch = [&] { return w.Find("CameraRig/HouseCamera")->transform().LocalEulerAngles().x; };
    EXPECT_NEAR(pitch(), 11.02f, 1e-3f);
    // VIP mode goes on before the tower jump, so that the standard camera seen afterwards is the
    // mode overriding the setting and not merely the default.
    w.Data().InApp().SetVipModeEnabled(true);
    ASSERT_EQ(w.MainCamera(), "VipHouseCamera");

    w.Manager().PrepareSceneForTowerJump(w.Manager().towerJumpData, 0);
    w.Frames(1);
    ASSERT_EQ(GameManager::CurrentGameMode(), GameMode::TowerJump);
    EXPECT_EQ(w.MainCamera(), "StandardHouseCamera");
    EXPECT_NEAR(pitch(), 0.0f, 1e-3f);
    // The tilt is levelled on the park's camera object too, although the level shown is not a park
    // level.
    EXPECT_NEAR(w.Find("CameraRig/ParkCamera")->transform().LocalEulerAngles().x, 0.0f, 1e-3f);
    // Turning the VIP camera on during a tower-jump level does not switch to it.
    w.Data().InApp().SetVipModeEnabled(false);
    // The setting was already on, so it has to go off and on again to produce a real change for
    // the cameras to react to.
    w.Data().InApp().SetVipModeEnabled(true);
    EXPECT_EQ(w.MainCamera(), "StandardHouseCamera");

    // The VIP setting has stayed on throughout, so going back to the normal mode must bring back
    // both the VIP camera and the 11.02 degree tilt without setting either again.
    w.Manager().PrepareModeScene(GameMode::Normal);
    w.Frames(1);
    EXPECT_EQ(w.MainCamera(), "VipHouseCamera");
    EXPECT_NEAR(pitch(), 11.02f, 1e-3f);
}

TEST(SceneVisualsScreens, TheRigRoundTripsPointsAndKeepsTheHorizontalViewOnTallScreens) {
    // Collects one width per screen, so its size must match the number of screens in the loop
    // below.
    float widths[2] = {};
    int i = 0;
    for (ScreenInfo screen :
         {ScreenInfo{.width = 1080, .height = 1920}, ScreenInfo{.width = 1080, .height = 2400}}) {
        // Each pass builds a whole world for its screen and destroys it at the end of the pass, so
        // two worlds never share the game's statics here.
        GameWorld w(screen);
        ICameraRig& rig = w.container.Resolve<ICameraRig>();
        const Vector3 bottle = w.game->Bottle()->transform().Position();
        // The three points differ in height, sideways position and depth, so an error along a
        // single axis can't hide.
        for (Vector3 p : {bottle, bottle + Vector3{1.5f, 2, 0}, Vector3{0, 0, 1.5f}}) {
            std::optional<Vector3> s = rig.WorldToScreenPoint(p);
            ASSERT_TRUE(s);
            // The z of the screen point carries the depth. Passing the whole vector back is what
            // makes the inverse unique, because x and y alone describe a line through the scene.
            std::optional<Vector3> back = rig.ScreenToWorldPoint(*s);
            ASSERT_TRUE(back);
            EXPECT_NEAR(back->x, p.x, 1e-3f);
            EXPECT_NEAR(back->y, p.y, 1e-3f);
            EXPECT_NEAR(back->z, p.z, 1e-3f);
        }
        // The bottle is on screen, in the lower half.
        std::optional<Vector3> s = rig.WorldToScreenPoint(bottle);
        EXPECT_GT(s->x, 0);
        EXPECT_LT(s->x, float(screen.width));
        EXPECT_GT(s->y, 0);
        EXPECT_LT(s->y, float(screen.height) / 2);
        // The world width seen at the bottle's depth.
        const Vector3 left = *rig.ScreenToWorldPoint({0, s->y, s->z});
        const Vector3 right = *rig.ScreenToWorldPoint({float(screen.width), s->y, s->z});
        // The two edge points keep the bottle's screen height and depth, so the difference in x is
        // the width visible on the plane the bottle stands in.
        widths[i++] = right.x - left.x;
    }
    // If the vertical view were kept instead, the width would follow the aspect: 1080/2400 is 0.45
    // against 0.5625 for 1080/1920, so the tall screen would see just 80 percent as much across.
    EXPECT_NEAR(widths[0], widths[1], 1e-3f) << "a tall screen sees as much across as 1080 x 1920";
}

TEST_F(SceneVisualsTest, TheCameraFollowsTheKickedBottle) {
    // Taken before the kick, so that the later comparison proves the rig has moved by more than
    // one unit and didn't simply start at the right place.
    const float before = w.Find("CameraRig")->transform().Position().x;
    w.Manager().BackDropClick();
    w.Frames(90);
    const float bottleX = w.game->Bottle()->transform().Position().x;
    const Vector3 rig = w.Find("CameraRig")->transform().Position();
    EXPECT_GT(rig.x, before + 1);
    // The rig sits at the bottle's x less the follow offset. Its height is checked separately
    // against the constant, since the bottle's jump must not lift the rig.
    EXPECT_NEAR(rig.x, bottleX - CameraFollow::Instance()->offset.x, 1e-3f);
    EXPECT_FLOAT_EQ(rig.y, CameraFollow::kHeight);
}

TEST_F(SceneVisualsTest, EveryRoomIsDrawnAndPaintedWithTheLevelsColourSet) {
    const auto& sets = w.Manager().levelColors.configColors;
    // The `level % 10` expectations further down rely on this count, so a changed number of sets
    // stops the test here.
    ASSERT_EQ(sets.size(), 10u);
    auto* visuals = w.engine.GetScene().FindObjectOfType<RoomVisuals>();
    ASSERT_TRUE(visuals);
    ASSERT_FALSE(w.World().Rooms().empty());
    for (const auto& handle : w.World().Rooms()) {
        GameObject& room = handle->gameObject();
        auto* block = room.GetComponent<RoomBlock>();
        ASSERT_TRUE(block) << room.Name();
        ASSERT_TRUE(block->wallRender.Get());
        // Compares the material object itself and not its colour. Sharing one material is what
        // lets a single repaint reach all the rooms.
        EXPECT_EQ(block->wallRender->SharedMaterial(), visuals->WallMaterial());
        // Anything the bottle can collide with has to be visible, so a collider that isn't a
        // trigger needs a renderer on itself or below it. Triggers are exempt.
        for (Collider* c : room.GetComponentsInChildren<Collider>()) {
            if (!c->IsTrigger()) {
                EXPECT_TRUE(c->gameObject().GetComponentInChildren<MeshRenderer>())
                    << c->gameObject().Name();
            }
        }
    }
    EXPECT_EQ(visuals->WallMaterial()->GetMainColor(), sets[0].wallColor);
    EXPECT_EQ(visuals->FloorMaterial()->GetMainColor(), sets[0].floorColor);

    // The colour set follows the level, modulo the number of sets; the shared materials repaint
    // every room at once.
    RoomBlock& block = *w.World().Rooms().front()->gameObject().GetComponent<RoomBlock>();
    // These levels pick sets 3, 0 and 3. Level 10 tests the wrap to the first set, and since it
    // lies between the other two, level 13 has to repaint and can't pass on colours left from
    // level 3.
    for (int level : {3, 10, 13}) {
        w.World().SetCurrentWorldProgressLevel(level);
        // Called on a single room, yet it repaints the shared wall and floor materials that the
        // checks read.
        block.ApplyRoomColors();
        EXPECT_EQ(visuals->WallMaterial()->GetMainColor(), sets[size_t(level % 10)].wallColor);
        EXPECT_EQ(visuals->FloorMaterial()->GetMainColor(), sets[size_t(level % 10)].floorColor);
    }
    // An empty colour list leaves the colours as they are.
    const Color wall = visuals->WallMaterial()->GetMainColor();
    // `sets` refers to this same list, so it must not be indexed from here on. The expected wall
    // colour was copied out beforehand for that reason.
    w.Manager().levelColors.configColors.clear();
    block.ApplyRoomColors();
    EXPECT_EQ(visuals->WallMaterial()->GetMainColor(), wall);
}

TEST_F(SceneVisualsTest, EachWorldDressesItsPiecesWithModelsAndItsOwnBackdropAndColours) {
    auto* visuals = w.engine.GetScene().FindObjectOfType<RoomVisuals>();
    ASSERT_TRUE(visuals);
    struct Case {
        int progress;  // the levels played: the world sequence leads into the world
        const char* folder;
        const char* name;
        const char* backdrop;  // an object every room of the world has
    } cases[] = {
        {0, "house", "House", "Skirting"},
        {11, "park", "Park", "Lawn"},
        {16, "nyc", "NYC", "Kerb"},
    };
    size_t props = 0;
    for (const Case& c : cases) {
        // Moves the progress into the world, then ticks a few frames so that the new rooms are
        // built and dressed before they are inspected.
        w.World().SetCurrentProgressCheats(c.progress);
        w.Frames(3);
        ASSERT_FALSE(w.World().Rooms().empty()) << c.name;
        size_t models = 0, shadows = 0;
        for (const auto& handle : w.World().Rooms()) {
            GameObject& room = handle->gameObject();
            const std::string& templateName = handle->templateName;
            // rfind with position 0 can match at the start alone, so a result of 0 means that the
            // name begins with the folder.
            EXPECT_EQ(templateName.rfind(c.folder, 0), 0u) << c.name << ": " << templateName;
            EXPECT_TRUE(room.transform().Find(c.backdrop)) << templateName;
            auto* block = room.GetComponent<RoomBlock>();
            ASSERT_TRUE(block && block->wallRender.Get()) << templateName;
            // The wall material is looked up by world folder: rooms share one material within a
            // world, and this is the one the colour checks below read.
            EXPECT_EQ(block->wallRender->SharedMaterial(), visuals->WallMaterial(c.folder));
            for (Collider* col : room.GetComponentsInChildren<Collider>()) {
                // What remains after these exceptions is furniture, which must draw a mesh from
                // the models folder. Triggers, ground pieces and objects under an OwnLook are left
                // out of that demand.
                if (col->IsTrigger() || col->gameObject().Layer() == Layers::Ground ||
                    col->gameObject().GetComponentInParent<OwnLook>()) {
                    continue;  // props draw themselves
                }
                auto* r = col->gameObject().GetComponentInChildren<MeshRenderer>();
                ASSERT_TRUE(r && r->GetMesh()) << col->gameObject().Name();
                EXPECT_EQ(r->GetMesh()->Name().rfind("models/", 0), 0u)
                    << templateName << ": " << col->gameObject().Name() << " has no model";
                ++models;
            }
            for (auto* r : room.GetComponentsInChildren<MeshRenderer>()) {
                shadows += r->gameObject().Name() == "Shadow" ? 1 : 0;
            }
            // A reactive prop draws its kind's model in place of its plain shapes.
            for (PropModel* look : room.GetComponentsInChildren<PropModel>(true)) {
                const std::string what = templateName + ": " + look->kind;
                Transform* model = look->transform().Find("Model");
                ASSERT_TRUE(model) << what << " has no model";
                auto* r = model->gameObject().GetComponent<MeshRenderer>();
                ASSERT_TRUE(r && r->GetMesh()) << what;
                EXPECT_EQ(r->GetMesh()->Name().rfind("models/", 0), 0u) << what;
                for (Transform* shape : look->transform().Children()) {
                    // One equality covers both directions: the Model child must be active, and
                    // every sibling shape must be switched off. Otherwise the plain shapes would
                    // be drawn along with the model.
                    EXPECT_EQ(shape == model, shape->gameObject().ActiveSelf())
                        << what << ": " << shape->gameObject().Name();
                }
                ++props;
            }
        }
        // The checks inside the room loop pass trivially when nothing is found, so the counts
        // confirm that each world had modelled pieces and shadows to look at.
        EXPECT_GT(models, 0u) << c.name;
        EXPECT_GT(shadows, 0u) << c.name << ": no contact shadow under the furniture";
        // The world's own colour sets paint its backdrop and ground.
        const auto& sets = w.Manager().levelColors.ColorsFor(c.name);
        ASSERT_FALSE(sets.empty());
        // The index wraps at the size of this world's own list, which need not equal the ten sets
        // of the default list.
        const size_t index = size_t(w.World().CurrentWorldProgressLevel()) % sets.size();
        EXPECT_EQ(visuals->WallMaterial(c.folder)->GetMainColor(), sets[index].wallColor) << c.name;
        EXPECT_EQ(visuals->FloorMaterial(c.folder)->GetMainColor(), sets[index].floorColor)
            << c.name;
    }
    EXPECT_GT(props, 0u) << "no reactive prop in the worlds' first levels";
    // Addresses are compared, not contents: Park has a list of its own, while House gets the
    // default list itself and not a copy of it.
    EXPECT_NE(&w.Manager().levelColors.ColorsFor("Park"), &w.Manager().levelColors.configColors);
    EXPECT_EQ(&w.Manager().levelColors.ColorsFor("House"), &w.Manager().levelColors.configColors);
}

// The street's far towers are not drawn below the line of sight over the fronts before them:
// every point of a tower at its clip height is hidden from the camera by a front, from the
// standard and VIP cameras, and from a camera risen above the fronts nothing is clipped that
// shows.
TEST_F(SceneVisualsTest, TheFarTowersLoseOnlyWhatTheFrontsHide) {
    // Progress 16 leads into the NYC world, as in the table of the dressing test, and that is
    // where the fronts and towers are.
    w.World().SetCurrentProgressCheats(16);
    w.Frames(3);
    // A prop's block: its position is the bottom centre, its scale the size.
    auto block = [](const Transform& t) {
        // A piece at (0, 0, 5) with scale (2, 6, 1) becomes the box from (-1, 0, 4.5) to (1, 6,
        // 5.5): half the size to each side in x and z, but the full height upwards from its
        // position.
        const Vector3 p = t.Position(), s = t.LossyScale();
        return Box{{p.x - s.x / 2, p.y, p.z - s.z / 2}, {p.x + s.x / 2, p.y + s.y, p.z + s.z / 2}};
    };
    struct Case {
        const char* name;
        bool vip;
        float rigHeight;
        bool clips;  // some tower is clipped
    } cases[] = {
        {"standard camera", false, CameraFollow::kHeight, true},
        {"VIP camera", true, CameraFollow::kHeight, true},
        {"camera risen above the fronts", false, 24, false},
    };
    for (const Case& c : cases) {
        w.Data().InApp().SetVipModeEnabled(c.vip);
        Transform& rig = w.Find("CameraRig")->transform();
        // Changes the height alone and keeps x and z. The frames after it let the clip heights be
        // worked out for the new eye position before they are read.
        rig.SetPosition({rig.Position().x, c.rigHeight, rig.Position().z});
        w.Frames(2);
        const Camera* camera = Camera::Main(w.engine.GetScene());
        ASSERT_TRUE(camera) << c.name;
        const Vector3 eye = camera->transform().Position();
        std::vector<Box> fronts;
        std::vector<MeshRenderer*> towers;
        for (const auto& room : w.World().Rooms()) {
            for (Transform* child : room->transform().Children()) {
                // Fronts are looked for among the direct children of a room, while towers are
                // found by their renderers at any depth.
                if (child->gameObject().Name() == "Front") {
                    fronts.push_back(block(*child));
                }
            }
            for (MeshRenderer* r : room->gameObject().GetComponentsInChildren<MeshRenderer>()) {
                if (r->gameObject().Name() == "Tower") {
                    towers.push_back(r);
                }
            }
        }
        ASSERT_FALSE(towers.empty()) << c.name;
        size_t clipped = 0;
        for (MeshRenderer* tower : towers) {
            // A tower without a clip is drawn whole, so it can't have lost anything visible and
            // needs no check.
            if (tower->clipBelow == MeshRenderer::kNoClip) {
                continue;
            }
            ++clipped;
            const Box b = block(tower->transform());
            // Nine points across the tower's width, each tried at two depths: just outside the
            // face with the smaller z and on the face with the larger one. Together they bound the
            // cut edge as the camera could see it.
            for (float u = 0; u <= 1.001f; u += 0.125f) {
                for (float z : {b.min.z - 0.1f, b.max.z}) {
                    const Vector3 point{b.min.x + (b.max.x - b.min.x) * u, tower->clipBelow, z};
                    // The direction is left unnormalised, so a distance of 1 lies exactly on the
                    // tested point. With `far` set to 1, a front standing behind that point
                    // doesn't count as hiding it.
                    const bool hidden = std::any_of(
                        fronts.begin(), fronts.end(),
                        [&](const Box& f) { return RayMeetsBox(f, eye, point - eye, 1, 1e-6f); });
                    EXPECT_TRUE(hidden) << c.name << ": a tower at x " << point.x << " is cut at "
                                        << point.y << " where the camera sees it";
                }
            }
        }
        // Works in both directions: from the normal height at least one tower must be clipped, and
        // from above the fronts none may be. Without it a scene that clips nothing would pass the
        // loop.
        EXPECT_EQ(clipped > 0, c.clips) << c.name << ": " << clipped << " of " << towers.size();
    }
}

// The sky is left out only where opaque scenery covers the view: every point of the rows it
// leaves out looks onto a wall, front, floor, lawn, road or other solid block, in each world,
// from the standard and the VIP camera, from a camera risen above the fronts, and from a camera
// that looks past the end of the last room.
TEST_F(SceneVisualsTest, TheSkyIsLeftOutOnlyWhereTheSceneryCoversIt) {
    // The covered rows are worked out for frames that are drawn.
    struct NoDrawing : IRenderer {
        // Drawing nothing is enough, because the engine merely needs a renderer to be set for the
        // covered rows to be worked out.
        void Render(Scene&) override {}
    } drawing;
    w.engine.SetRenderer(&drawing);
    // Each case sets its own world, camera mode, height and end of the street, and what it changes
    // in the rig and the rooms is put back at the end of the loop.
    struct Case {
        const char* name;
        int progress;
        const char* world;
        bool vip;
        float rigHeight;
        bool pastLastRoom;
        bool hides;  // some of the sky must be left out
    } cases[] = {
        {"house", 0, "house", false, CameraFollow::kHeight, false, true},
        {"house, VIP camera", 0, "house", true, CameraFollow::kHeight, false, true},
        {"house, past the last room", 0, "house", false, CameraFollow::kHeight, true, false},
        {"park", 11, "park", false, CameraFollow::kHeight, false, true},
        {"park, VIP camera", 11, "park", true, CameraFollow::kHeight, false, true},
        {"park, past the last room", 11, "park", false, CameraFollow::kHeight, true, false},
        {"nyc", 16, "nyc", false, CameraFollow::kHeight, false, true},
        {"nyc, VIP camera", 16, "nyc", true, CameraFollow::kHeight, false, true},
        {"nyc, camera risen above the fronts", 16, "nyc", false, 24, false, false},
        {"nyc, past the last room", 16, "nyc", false, CameraFollow::kHeight, true, false},
    };
    auto layers = w.engine.GetScene().FindObjectsOfType<BackgroundLayer>();
    // The sky is held by reference through all the cases, so the test relies on there being one
    // layer that stays in place as worlds change.
    ASSERT_EQ(layers.size(), 1u);
    const BackgroundLayer& sky = *layers.front();
    for (const Case& c : cases) {
        w.World().SetCurrentProgressCheats(c.progress);
        w.Data().InApp().SetVipModeEnabled(c.vip);
        w.Frames(3);
        // Confirms that the progress number really led into the world the case names, so that a
        // changed level sequence can't make a case test the wrong scenery.
        ASSERT_EQ(RoomVisuals::WorldFolder(int(w.World().CurrentWorld())), c.world) << c.name;
        Transform& rig = w.Find("CameraRig")->transform();
        rig.SetPosition({rig.Position().x, c.rigHeight, rig.Position().z});
        const Camera* camera = Camera::Main(w.engine.GetScene());
        ASSERT_TRUE(camera) << c.name;
        auto* follow = rig.gameObject().GetComponent<CameraFollow>();
        if (c.pastLastRoom) {
            // The room the camera is in becomes the last: the camera stops following the bottle
            // and looks at its end.
            const float x = camera->transform().Position().x;
            // Begins at the camera's own x, which remains the value if no room at or before the
            // camera has an end point.
            float end = x;
            for (const auto& room : w.World().Rooms()) {
                // Rooms that start beyond the camera are switched off. Among the others, the last
                // in list order that has an end point decides where the scenery ends.
                if (room->transform().Position().x > x) {
                    room->gameObject().SetActive(false);
                } else if (room->endPoint) {
                    end = room->endPoint->transform().Position().x;
                }
            }
            // An enabled CameraFollow would pull the rig back to the bottle in the next frame, so
            // it is switched off before the rig is moved 1.5 units past the end.
            follow->SetEnabled(false);
            rig.SetPosition({end + 1.5f, rig.Position().y, rig.Position().z});
        }
        w.Frames(1);
        // The solid blocks drawn: opaque boxes and the fronts (a front's position is its bottom
        // centre, its scale the size).
        std::vector<Box> blocks;
        for (MeshRenderer* r : w.engine.GetScene().FindObjectsOfType<MeshRenderer>()) {
            const auto& materials = r->DrawMaterials();
            // Whatever can't be treated as an opaque, axis-aligned box is skipped: no materials, a
            // transparent one, or a rotation. That errs on the strict side, since a skipped piece
            // can't excuse a hole in the sky.
            if (materials.empty() ||
                std::any_of(materials.begin(), materials.end(),
                            [](const auto& m) { return m->IsTransparent(); }) ||
                r->transform().Rotation() != Quaternion::Identity()) {
                continue;
            }
            const Vector3 p = r->transform().Position(), s = r->transform().LossyScale();
            // The shared box mesh is centred on its position, so half the scale goes to each side
            // in all three axes, unlike the fronts below, which rise from their bottom centre.
            if (r->GetMesh() == Mesh::Box()) {
                blocks.push_back({p - s * 0.5f, p + s * 0.5f});
            }
        }
        for (const auto& room : w.World().Rooms()) {
            // Rooms switched off above are not drawn, so their fronts must not count as cover.
            if (!room->gameObject().ActiveInHierarchy()) {
                continue;
            }
            for (Transform* front : room->transform().Children()) {
                if (front->gameObject().Name() == "Front") {
                    const Vector3 p = front->Position(), s = front->LossyScale();
                    blocks.push_back({{p.x - s.x / 2, p.y, p.z - s.z / 2},
                                      {p.x + s.x / 2, p.y + s.y, p.z + s.z / 2}});
                }
            }
        }
        // Cases that don't set this flag may still hide some sky. They are held to the coverage
        // check below but are not required to hide anything.
        if (c.hides) {
            EXPECT_LT(sky.hiddenFrom, sky.hiddenTo) << c.name;
        }
        // Samples 49 rows including both ends of the hidden band, with 17 columns in each. An
        // empty band, where the start is not below the end, skips the loop because the condition
        // tests it.
        for (int row = 0; sky.hiddenFrom < sky.hiddenTo && row <= 48; ++row) {
            const float v = sky.hiddenFrom + (sky.hiddenTo - sky.hiddenFrom) * float(row) / 48;
            for (float u = 0; u <= 1.001f; u += 1.0f / 16) {
                const Vector3 from = camera->ViewportToWorldPoint({u, v, camera->nearClipPlane});
                // The difference between two points of the same view ray one unit of depth apart,
                // so distances in RayMeetsBox count depth from the near plane and the far clip
                // distance can serve directly as the limit.
                const Vector3 dir =
                    camera->ViewportToWorldPoint({u, v, camera->nearClipPlane + 1}) - from;
                const bool covered = std::any_of(blocks.begin(), blocks.end(), [&](const Box& b) {
                    return RayMeetsBox(b, from, dir, camera->farClipPlane, 1e-7f);
                });
                EXPECT_TRUE(covered) << c.name << ": the sky is left out at (" << u << ", " << v
                                     << ") where the camera sees it";
            }
        }
        // Undoes what the case did to the rooms, the follow component and the rig's height, so
        // that the next case starts from normal conditions.
        for (const auto& room : w.World().Rooms()) {
            room->gameObject().SetActive(true);
        }
        follow->SetEnabled(true);
        rig.SetPosition({rig.Position().x, CameraFollow::kHeight, rig.Position().z});
    }
    // `drawing` is a local of this test while the engine belongs to the fixture and outlives it,
    // so the pointer is taken back before the local goes.
    w.engine.SetRenderer(nullptr);
}

// Once the game has read its room models at start, dressing the levels of every world (their
// pieces, props, finish rooms and world dressing) reads no model file in the frame.
TEST_F(SceneVisualsTest, DressingTheLevelsReadsNoModelAfterThePreload) {
    PreloadSceneVisuals(w.resources);
    ModelCatalogue& catalogue = ModelCatalogue::For(w.resources);
    // Taken after the preload, so models read while the world was first built are part of the
    // baseline and any later increase is a read caused by dressing a level.
    const size_t loaded = catalogue.LoadedCount();
    std::set<std::string> worlds;
    for (int progress = 0; progress <= 30; ++progress) {
        w.World().SetCurrentProgressCheats(progress);
        w.Frames(2);
        worlds.insert(RoomVisuals::WorldFolder(int(w.World().CurrentWorld())));
        // Checked after each level and not once at the end, so a failure names the first progress
        // at which a model was read.
        EXPECT_EQ(catalogue.LoadedCount(), loaded) << "level " << progress;
    }
    // An unchanged count says little if the levels stay in one world, so all three must have been
    // visited.
    EXPECT_EQ(worlds.size(), 3u);
}

// Levels played one after another keep only the live rooms' scenery covers (and those of the
// rooms left since the last dressing), drawn or not: playing the same levels again ends with as
// many covers as the first time.
TEST_F(SceneVisualsTest, TheSceneryCoversOfRoomsGoneAreDroppedAsLevelsArePlayed) {
    auto* visuals = w.engine.GetScene().FindObjectOfType<RoomVisuals>();
    ASSERT_TRUE(visuals);
    // Plays progress 0 to 23 and returns the covers held at the end. Since every pass stops on the
    // same level, the counts can be compared directly.
    auto playThrough = [&] {
        for (int progress = 0; progress <= 23; ++progress) {  // all three worlds
            w.World().SetCurrentProgressCheats(progress);
            w.Frames(2);
        }
        return visuals->CoverCount();
    };
    const size_t first = playThrough();
    // Guards against a trivial pass: if no covers were ever kept, the later counts would all equal
    // zero.
    EXPECT_GT(first, 0u);
    for (int pass = 2; pass <= 3; ++pass) {
        // If covers of departed rooms were kept, the number would grow with each pass, and a
        // second and third pass would differ from the first.
        EXPECT_EQ(playThrough(), first) << "pass " << pass;
    }
}

// The joined scenery of a level built again is the mesh built before, and the meshes a level
// gets after other levels were built are those a fresh scene builds for it.
TEST(SceneVisualsJoined, ALevelBuiltAgainReusesItsJoinedSceneryAndNoOtherLevelsMeshes) {
    // The name and a copy of the vertex positions can be compared between worlds. The raw pointer
    // serves for identity within one living world and owns nothing.
    struct Joined {
        std::string name;
        const Mesh* mesh;
        std::vector<float> positions;
    };
    auto joined = [](GameWorld& w) {
        std::vector<Joined> list;
        for (MeshRenderer* r : w.engine.GetScene().FindObjectsOfType<MeshRenderer>(true)) {
            const Mesh* mesh = r->GetMesh().get();
            // The "joined/" prefix in the mesh name is how merged scenery is told from ordinary
            // models. Renderers without a mesh are passed over.
            if (mesh && mesh->Name().starts_with("joined/")) {
                Joined j{mesh->Name(), mesh, {}};
                for (const MeshVertex& v : mesh->Vertices()) {
                    j.positions.insert(j.positions.end(),
                                       {v.position.x, v.position.y, v.position.z});
                }
                list.push_back(std::move(j));
            }
        }
        return list;
    };
    for (const int level : {16, 17}) {  // street levels: their fronts are joined
        std::vector<Joined> fresh;
        {
            // The inner scope ends this world before the next one is built, since both would use
            // the same statics. Afterwards just the names and positions in `fresh` are used, as
            // its mesh pointers belong to a world that is gone.
            GameWorld w;
            w.World().SetCurrentProgressCheats(level);
            w.Frames(2);
            fresh = joined(w);
        }
        ASSERT_FALSE(fresh.empty()) << "level " << level;
        GameWorld w;
        // For level 16 this visits 14, 15, 16 and 17 before coming back to 16, so meshes of
        // neighbouring levels have been built by then and a wrong reuse would show.
        for (const int other : {level - 2, level - 1, level, level + 1}) {
            w.World().SetCurrentProgressCheats(other);
            w.Frames(2);
        }
        w.World().SetCurrentProgressCheats(level);
        w.Frames(2);
        const std::vector<Joined> first = joined(w);
        // The lists are compared index by index, so equal sizes are required first, and the
        // renderers have to be found in the same order in both worlds.
        ASSERT_EQ(first.size(), fresh.size()) << "level " << level;
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i].name, fresh[i].name) << "level " << level << " mesh " << i;
            EXPECT_EQ(first[i].positions, fresh[i].positions) << "level " << level << " mesh " << i;
        }
        w.World().SetCurrentProgressCheats(level);
        w.Frames(2);
        const std::vector<Joined> again = joined(w);
        ASSERT_EQ(again.size(), first.size()) << "level " << level;
        for (size_t i = 0; i < again.size(); ++i) {
            // The same pointer means that the earlier mesh was reused. Equal contents alone would
            // also be true of a mesh built anew.
            EXPECT_EQ(again[i].mesh, first[i].mesh) << "level " << level << " mesh " << i;
        }
    }
}

// The movers, cars and boards draw their kind's model in each world, in place of furniture;
// those that drive along the floor take their contact shadow with them.
TEST_F(SceneVisualsTest, MoversCarsAndBoardsDrawTheirOwnModels) {
    // The model is given as a prefix because several variants may follow it, as in
    // "models/prop_shelf_hanging_". The same kind can draw different models by world:
    // verticalMover is a hanging shelf at progress 6 and a cradle at 18.
    struct Case {
        int progress;  // the levels played: the next one holds the object
        const char* kind;
        const char* model;  // the start of its model's name
        bool travels;
    } cases[] = {
        {4, "horizontalMover", "models/prop_shelf_hanging_", false},
        {6, "verticalMover", "models/prop_shelf_hanging_", false},
        {11, "lawnMover", "models/prop_mower_", true},
        {13, "skateboardMover", "models/prop_skateboard_", true},
        {16, "copCar", "models/prop_police_car", true},
        {18, "verticalMover", "models/prop_cradle", false},
        {19, "shelfObject", "models/prop_cradle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        w.World().SetCurrentProgressCheats(c.progress);
        w.Frames(3);
        PropModel* look = nullptr;
        for (const auto& handle : w.World().Rooms()) {
            for (PropModel* p : handle->gameObject().GetComponentsInChildren<PropModel>(true)) {
                // Keeps the previous find when the kind doesn't match, so with several matches the
                // last one is examined.
                look = p->kind == c.kind ? p : look;
            }
        }
        ASSERT_TRUE(look) << "level " << c.progress + 1 << " has no " << c.kind;
        Transform* model = look->transform().Find("Model");
        ASSERT_TRUE(model);
        auto* r = model->gameObject().GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->GetMesh());
        EXPECT_EQ(r->GetMesh()->Name().rfind(c.model, 0), 0u) << r->GetMesh()->Name();
        // The look and its shadow are both children of the moving body, which is why the shadow is
        // searched for on the parent.
        Transform& body = *look->transform().Parent();
        Transform* shadow = body.Find("Shadow");
        EXPECT_EQ(shadow != nullptr, c.travels);
        if (shadow) {
            const Vector3 foot = look->transform().Position();
            EXPECT_NEAR(shadow->Position().x, foot.x, 1e-4f);
            EXPECT_NEAR(shadow->Position().z, foot.z, 1e-4f);
            // Moves the body and not the look. The shadow is checked with no frame in between, so
            // it has to follow through the transform hierarchy alone.
            body.SetPosition(body.Position() + Vector3{0.8f, 0, 0});
            EXPECT_NEAR(shadow->Position().x, foot.x + 0.8f, 1e-4f);
        }
    }
    // The house's tipping chair, washing machine and vacuum cleaner are dressed from their
    // colliders, each with its own model rather than the fallback furniture.
    struct Piece {
        int progress;
        const char* name;
        const char* model;
    } pieces[] = {
        {3, "chair", "models/chair_bar_"},
        {6, "washing_machine", "models/washer_stack"},
        {7, "vacuum_cleaner", "models/vacuum_canister"},
        {7, "vacuum_hand", "models/vacuum_nozzle"},
    };
    for (const Piece& c : pieces) {
        SCOPED_TRACE(c.name);
        w.World().SetCurrentProgressCheats(c.progress);
        w.Frames(3);
        GameObject* piece = nullptr;
        for (const auto& handle : w.World().Rooms()) {
            for (Collider* col : handle->gameObject().GetComponentsInChildren<Collider>(true)) {
                // Found by the name of the object that carries the collider; as above, the last
                // match is kept.
                piece = col->gameObject().Name() == c.name ? &col->gameObject() : piece;
            }
        }
        ASSERT_TRUE(piece) << "level " << c.progress + 1 << " has no " << c.name;
        // These pieces hold their model in a child named Visual, whereas the props above use one
        // named Model.
        Transform* visual = piece->transform().Find("Visual");
        ASSERT_TRUE(visual);
        auto* r = visual->gameObject().GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->GetMesh());
        EXPECT_EQ(r->GetMesh()->Name().rfind(c.model, 0), 0u) << r->GetMesh()->Name();
    }
}

TEST(RoomBlockTest, ChoosesTheColourSetByModeAndLevel) {
    // In normal mode the index is the level modulo the count, so level 25 of 10 sets gives 5.
    // Endless takes set 0 and tower jump set 2, whatever the level. An empty optional means no
    // such set exists: a count of 0, or tower jump with just 2 sets.
    struct Case {
        GameMode mode;
        int level;
        size_t count;
        std::optional<size_t> index;
    } cases[] = {
        {GameMode::Normal, 0, 10, 0},    {GameMode::Normal, 7, 10, 7},
        {GameMode::Normal, 10, 10, 0},   {GameMode::Normal, 25, 10, 5},
        {GameMode::Normal, 4, 1, 0},     {GameMode::Endless, 7, 10, 0},
        {GameMode::TowerJump, 7, 10, 2}, {GameMode::TowerJump, 0, 3, 2},
        {GameMode::TowerJump, 0, 2, {}}, {GameMode::Normal, 3, 0, {}},
        {GameMode::Endless, 0, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoomBlock::ColorIndex(c.mode, c.level, c.count), c.index)
            << int(c.mode) << " level " << c.level << " of " << c.count;
    }
}

TEST_F(SceneVisualsTest, TheTitleShowsTheModeBadgeAndLeavesWhenPlayStarts) {
    GameTitle* title = GameTitle::Instance();
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->transform().LocalPosition().y, GameTitle::kLogoHeight);
    EXPECT_FALSE(title->towerJumpMode->ActiveSelf());
    EXPECT_FALSE(title->endlessMode->ActiveSelf());
    EXPECT_FLOAT_EQ(title->transform().LocalScale().x, 1);

    w.Manager().BackDropClick();
    // Gives the leaving animation time to shrink the title, which is then expected at scale 0 and
    // not merely hidden.
    w.Frames(40);
    EXPECT_NEAR(title->transform().LocalScale().x, 0, 1e-3f);  // the leaving animation ran

    // Preparing a new mode has to undo the shrink as well as choose the badge, because the title
    // was left at scale 0 by the play before it.
    w.Manager().PrepareSceneForEndless();
    w.Frames(1);
    EXPECT_FLOAT_EQ(title->transform().LocalScale().x, 1);
    EXPECT_TRUE(title->endlessMode->ActiveSelf());
    EXPECT_FALSE(title->towerJumpMode->ActiveSelf());
}

TEST_F(SceneVisualsTest, TurningTheSoundOffMutesAtOnce) {
    EXPECT_FALSE(w.audio.IsMuted());
    // Goes through the settings service and not the audio manager, and no frame is ticked before
    // the check, so the change has to reach the manager within the call.
    w.Data().GameSettingsService().SetSoundIsOn(false);
    EXPECT_TRUE(w.audio.IsMuted());
    w.Data().GameSettingsService().SetSoundIsOn(true);
    EXPECT_FALSE(w.audio.IsMuted());
}

TEST_F(SceneVisualsTest, EverySoundTheGameNamesIsInTheBank) {
    const char* names[] = {// the bottle, the level end and the room dressing
                           "bottle_jump", "level_done", "level_lose", "bottle_land", "floor_hit",
                           // room props and objects
                           "hydrant", "mushrooms", "bottle_lands_grill", "birdhouse_bird",
                           "mailbox", "parasol", "axe_going_down", "light_on", "grill_flame",
                           "ventilator", "police_car", "wood_shelf_02", "vacuum_edited",
                           "garbage_can", "monster_truck", "skateboard_rolling", "lawnmower",
                           "loudspeaker_01", "loudspeaker_02", "loudspeaker_03",
                           // screens
                           "daily_chest", "count_up_coins", "button_click"};
    for (const char* name : names) {
        EXPECT_TRUE(w.audio.HasSound(name)) << name;
    }
    // The manager's own loudspeaker list is checked as well, so a name added there is covered
    // without extending the table above.
    for (const std::string& name : w.Manager().loudspeakerSounds) {
        EXPECT_TRUE(w.audio.HasSound(name)) << name;
    }
}

TEST_F(SceneVisualsTest, TheLoudspeakerPlaysOneOfItsSoundsThenRestsTenSeconds) {
    // Counts the recent plays whose name begins with "loudspeaker_", because which of the sounds
    // gets picked is not fixed.
    auto plays = [&] {
        size_t n = 0;
        for (const auto& p : w.audio.RecentPlays()) {
            n += p.name.rfind("loudspeaker_", 0) == 0 ? 1 : 0;
        }
        return n;
    };
    ASSERT_FALSE(w.Manager().loudspeakerSounds.empty());
    w.Manager().PlayLoudspeaker();
    EXPECT_EQ(plays(), 1u);
    w.Manager().PlayLoudspeaker();
    EXPECT_EQ(plays(), 1u);  // resting
    // At sixty frames a second 601 frames come to about 10.02 seconds, one frame more than the
    // ten-second rest, so the next call is allowed to play again.
    w.Frames(601);
    w.Manager().PlayLoudspeaker();
    EXPECT_EQ(plays(), 2u);

    // Without any loudspeaker sound nothing plays (and nothing is picked from an empty list).
    w.Frames(601);
    // The list is emptied after the rest has been waited out. Otherwise the silence that follows
    // could be due to the rest and would prove nothing about the empty list.
    w.Manager().loudspeakerSounds.clear();
    w.Manager().PlayLoudspeaker();
    EXPECT_EQ(plays(), 2u);
}

TEST_F(SceneVisualsTest, AKickAndALandingPlayTheirSounds) {
    w.Manager().BackDropClick();
    // Long enough to hold both the jump and the landing, whose sounds are then looked for among
    // the recent plays in any order.
    w.Frames(120);
    std::set<std::string> played;
    for (const auto& p : w.audio.RecentPlays()) {
        played.insert(p.name);
    }
    EXPECT_TRUE(played.count("bottle_jump"));
    EXPECT_TRUE(played.count("bottle_land"));
}

TEST_F(SceneVisualsTest, EverySkinOfTheCatalogueHasItsOwnModelAndTheEffectsOfItsGroup) {
    const BottlesSettings& catalogue = *w.game->Bottle()->bottlesSettings;
    std::vector<BottleData> all = catalogue.bottleList;
    // The premium bottles are kept in a separate list, so both are joined into one copy and go
    // through the same checks.
    all.insert(all.end(), catalogue.premiumBottleList.begin(), catalogue.premiumBottleList.end());
    ASSERT_EQ(all.size(), 69u);
    // One entry per distinct look: vertex count, the body's extent in x and y, and its red, green
    // and blue. A set folds equal entries together, so its final size tells whether two skins
    // coincide.
    std::set<std::tuple<size_t, float, float, float, float, float>> looks;
    for (const BottleData& b : all) {
        SCOPED_TRACE(b.bottlePrefab);
        w.game->Bottle()->UpdateModel(b.bottleType);
        w.Frames(1);
        ASSERT_TRUE(w.game->Bottle()->SkinModel());
        GameObject* skin = nullptr;
        for (Transform* t : w.game->Bottle()->modelRoot->transform().Children()) {
            // Skins replaced by UpdateModel may still be listed under the root after being
            // destroyed, so those are passed over and the live child is taken.
            if (!t->gameObject().IsDestroyed()) {
                skin = &t->gameObject();
            }
        }
        ASSERT_TRUE(skin);
        EXPECT_TRUE(skin->GetComponent<Bottle>());
        EXPECT_TRUE(skin->GetComponent<BottleBlackEffect>());
        auto* body = skin->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
        const Color c = body->SharedMaterial()->GetMainColor();
        const Mesh& mesh = *body->GetMesh();
        looks.insert(
            {mesh.Vertices().size(), mesh.BoundsMax().x, mesh.BoundsMax().y, c.r, c.g, c.b});

        auto trails = skin->GetComponentsInChildren<TrailRenderer>(true);
        auto particles = skin->GetComponentsInChildren<ParticleSystem>(true);
        // The group decides which effects a skin must carry. Chest skins may have either particles
        // or the sand clock animation, and groups without a case of their own are merely required
        // to have no trails.
        switch (b.groupType) {
            case EBottleGroupType::Premium:
                EXPECT_TRUE(skin->GetComponent<PremiumBottle>());
                EXPECT_TRUE(skin->GetComponent<PremiumBubbles>());
                break;
            case EBottleGroupType::UniqueSkins:
                EXPECT_FALSE(trails.empty());
                EXPECT_FALSE(particles.empty());
                break;
            case EBottleGroupType::FromQuest:
                EXPECT_FALSE(trails.empty());
                break;
            case EBottleGroupType::FromChest:
                EXPECT_TRUE(!particles.empty() ||
                            skin->GetComponent<Vfx::SandClockLandingAnimation>());
                break;
            case EBottleGroupType::ForProgress:
                EXPECT_TRUE(skin->GetComponentInChildren<Vfx::LiquidRotation>());
                break;
            default:
                EXPECT_TRUE(trails.empty());
                break;
        }
    }
    // A skin sharing all six values with another adds nothing to the set, so one such pair would
    // leave 68 entries for 69 skins.
    EXPECT_EQ(looks.size(), all.size()) << "two skins look the same";
}

TEST_F(SceneVisualsTest, ABurnAndARevivePutBackEveryColour) {
    BottleControl& bottle = *w.game->Bottle();
    bottle.UpdateModel(EBottleType::BottlePremium1);
    w.Frames(1);
    std::vector<MeshRenderer*> renderers;
    for (Transform* t : bottle.modelRoot->transform().Children()) {
        if (!t->gameObject().IsDestroyed()) {
            // The assignment replaces the whole list, so it ends up with the renderers of the live
            // skin and none from a destroyed one.
            renderers = t->gameObject().GetComponentsInChildren<MeshRenderer>();
        }
    }
    // At least two renderers are needed to show that every part gets its own colour back and not
    // one colour for all.
    ASSERT_GE(renderers.size(), 2u);
    std::vector<Color> before;
    for (MeshRenderer* r : renderers) {
        // The colours are copied by value before the burn, since the burn changes the materials
        // they are read from.
        before.push_back(r->GetMaterial().GetMainColor());
    }
    bottle.SkinModel()->ApplyBurntEffect();
    for (MeshRenderer* r : renderers) {
        EXPECT_EQ(r->GetMaterial().GetMainColor(), Color::Black());
    }
    // No frame passes between the reset and the checks, so the colours must be restored by the
    // time the call returns.
    bottle.ResetEffects();
    for (size_t i = 0; i < renderers.size(); ++i) {
        EXPECT_EQ(renderers[i]->GetMaterial().GetMainColor(), before[i]);
    }
}

TEST_F(SceneVisualsTest, APremiumSkinsParticlesPlayOnlyWhileTheBottleFlies) {
    BottleControl& bottle = *w.game->Bottle();
    bottle.UpdateModel(EBottleType::BottlePremium2);
    w.Frames(2);
    PremiumBottle* premium = nullptr;
    for (Transform* t : bottle.modelRoot->transform().Children()) {
        if (!t->gameObject().IsDestroyed()) {
            premium = t->gameObject().GetComponent<PremiumBottle>();
        }
    }
    ASSERT_TRUE(premium && premium->particles);
    // Checked at rest first, so that the later change shows the flight starting the particles.
    EXPECT_FALSE(premium->particles->IsPlaying());
    w.Manager().BackDropClick();
    w.Frames(2);
    ASSERT_TRUE(bottle.IsInAir());
    EXPECT_TRUE(premium->particles->IsPlaying());
    // Waits for the landing but gives up after 240 frames, so a bottle that stays in the air fails
    // the assertion below instead of hanging the test.
    for (int i = 0; i < 240 && bottle.IsInAir(); ++i) {
        w.Frames(1);
    }
    ASSERT_FALSE(bottle.IsInAir());
    // One more frame after the landing lets the skin notice it and stop its particles before they
    // are checked.
    w.Frames(1);
    EXPECT_FALSE(premium->particles->IsPlaying());
}

}  // namespace
}  // namespace bh
