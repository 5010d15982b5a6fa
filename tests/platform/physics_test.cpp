#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace bh {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Records every contact and trigger callback its object receives.
class ContactLog : public Component {
  public:
    struct Entry {
        std::string what;
        std::string other;
        std::vector<ContactPoint> contacts;
        Vector3 impulse{};
    };
    std::vector<Entry> entries;
    std::vector<std::string>* journal = nullptr;  // outlives the component when set
    std::function<void(const Collision&)> onEnter;

    void OnCollisionEnter(const Collision& c) override {
        Add("Enter", c);
        if (onEnter) {
            onEnter(c);
        }
    }
    void OnCollisionStay(const Collision& c) override { Add("Stay", c); }
    void OnCollisionExit(const Collision& c) override { Add("Exit", c); }
    void OnTriggerEnter(Collider& other) override {
        entries.push_back({"TriggerEnter", other.gameObject().Name(), {}, {}});
    }
    void OnTriggerExit(Collider& other) override {
        entries.push_back({"TriggerExit", other.gameObject().Name(), {}, {}});
    }

    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries) {
            n += e.what == what ? 1 : 0;
        }
        return n;
    }

  private:
    void Add(const char* what, const Collision& c) {
        entries.push_back({what, c.gameObject->Name(), c.contacts, c.impulse});
        if (journal) {
            journal->push_back(what);
        }
    }
};

// Runs a hook in every FixedUpdate (before the step of that fixed step).
class FixedHook : public Component {
  public:
    explicit FixedHook(std::function<void()> fn) : fn_(std::move(fn)) {}
    void FixedUpdate() override { fn_(); }

  private:
    std::function<void()> fn_;
};

// One engine in fixed-frame mode with a physics world: one step per Tick.
class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() { engine.SetPhysics(&world); }

    GameObject& StaticBox(const std::string& name, Vector3 pos, Vector3 size,
                          int layer = Layers::Default) {
        GameObject& go = scene.CreateGameObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(pos);
        go.AddComponent<BoxCollider>(size);
        return go;
    }
    Rigidbody& DynamicBox(const std::string& name, Vector3 pos, Vector3 size = Vector3::One(),
                          RigidbodyDef def = {}, int layer = Layers::Default) {
        GameObject& go = scene.CreateGameObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(pos);
        go.AddComponent<BoxCollider>(size);
        return go.AddComponent<Rigidbody>(def);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick();
        }
    }

    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();
    PhysicsWorld world{scene};
};

TEST_F(PhysicsTest, BoxFallsOnFloorRestsAndReportsOrientedContacts) {
    GameObject& floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& floorLog = floor.AddComponent<ContactLog>();
    Rigidbody& box = DynamicBox("Box", {0, 2, 0});
    auto& boxLog = box.gameObject().AddComponent<ContactLog>();

    Frames(120);
    EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.Velocity().Magnitude(), 0.0f, 0.05f);
    EXPECT_EQ(boxLog.Count("Enter"), 1);
    EXPECT_EQ(floorLog.Count("Enter"), 1);
    EXPECT_GT(boxLog.Count("Stay"), 10);
    EXPECT_EQ(boxLog.Count("Exit"), 0);
    ASSERT_FALSE(boxLog.entries.empty());
    const auto& enter = boxLog.entries.front();
    EXPECT_EQ(enter.what, "Enter");
    EXPECT_EQ(enter.other, "Floor");
    ASSERT_FALSE(enter.contacts.empty());
    for (const ContactPoint& cp : enter.contacts) {
        EXPECT_GT(cp.normal.y, 0.99f);  // from the floor towards the box
        EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
    }
    EXPECT_GT(enter.impulse.y, 0.0f);  // the floor pushed the box up
    for (const ContactPoint& cp : floorLog.entries.front().contacts) {
        EXPECT_LT(cp.normal.y, -0.99f);  // from the box towards the floor
    }

    // Lifted away: both sides get exactly one exit in the next step.
    box.transform().SetPosition({0, 3, 0});
    Frames(1);
    EXPECT_EQ(boxLog.Count("Exit"), 1);
    EXPECT_EQ(floorLog.Count("Exit"), 1);
    EXPECT_EQ(boxLog.entries.back().what, "Exit");
    Frames(1);
    EXPECT_EQ(boxLog.Count("Exit"), 1);
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceWithoutPushing) {
    GameObject& zone = StaticBox("Zone", {0, 0, 0}, {1, 1, 1});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Rigidbody& ball = DynamicBox("Ball", {-2, 0, 0}, {0.2f, 0.2f, 0.2f}, {.useGravity = false});
    auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
    ball.SetVelocity({3, 0, 0});

    Frames(30);  // 1.5 units: inside
    EXPECT_EQ(zoneLog.Count("TriggerEnter"), 1);
    EXPECT_EQ(ballLog.Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog.Count("TriggerExit"), 0);
    Frames(30);  // through and out
    EXPECT_EQ(zoneLog.Count("TriggerExit"), 1);
    EXPECT_EQ(ballLog.Count("TriggerExit"), 1);
    EXPECT_EQ(ballLog.entries.front().other, "Zone");
    EXPECT_EQ(zoneLog.entries.front().other, "Ball");
    EXPECT_EQ(ballLog.Count("Enter") + ballLog.Count("Stay"), 0);
    EXPECT_FLOAT_EQ(ball.Velocity().x, 3.0f);
}

// A body held still in a zone keeps the zone's answer only while nothing about the two shapes
// changes: a zone or a body that shrinks in place (same poses) leaves it, one that stays or
// grows in place does not.
TEST_F(PhysicsTest, TriggerAnswersFollowShapeChangesOfABodyHeldStill) {
    struct Case {
        const char* what;
        bool shrinkZone;
        Vector3 size;  // the new size of the zone or of the body's box
        bool leaves;
    };
    const Case cases[] = {
        {"zone shrinks", true, {0.6f, 1, 1}, true},
        {"body shrinks", false, {0.1f, 0.4f, 0.4f}, true},
        {"zone grows", true, {1.4f, 1, 1}, false},
        {"nothing changes", false, {0.4f, 0.4f, 0.4f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine eng{EngineOptions{.fixedFrameTime = true}};
        Scene& sc = eng.GetScene();
        PhysicsWorld w(sc);
        eng.SetPhysics(&w);
        GameObject& zone = sc.CreateGameObject("Zone");
        auto& zoneBox = zone.AddComponent<BoxCollider>();
        zoneBox.SetIsTrigger(true);
        auto& log = zone.AddComponent<ContactLog>();
        // A kinematic box from x 0.4 to 0.8, into the zone's side (at 0.5) by 0.1.
        GameObject& body = sc.CreateGameObject("Body");
        body.transform().SetPosition({0.6f, 0, 0});
        auto& bodyBox = body.AddComponent<BoxCollider>(Vector3{0.4f, 0.4f, 0.4f});
        body.AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
        for (int i = 0; i < 10; ++i) {
            eng.Tick();
        }
        ASSERT_EQ(log.Count("TriggerEnter"), 1);
        (c.shrinkZone ? zoneBox : bodyBox).SetSize(c.size);
        for (int i = 0; i < 10; ++i) {
            eng.Tick();
        }
        EXPECT_EQ(log.Count("TriggerEnter"), 1);
        EXPECT_EQ(log.Count("TriggerExit"), c.leaves ? 1 : 0);
    }
}

struct LayerCase {
    int bodyLayer;
    int floorLayer;
    bool ignoreDefaultGround;
    bool lands;
};

class PhysicsLayerTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PhysicsLayerTest, MatrixDecidesWhetherABoxLands) {
    const LayerCase& c = GetParam();
    if (c.ignoreDefaultGround) {
        world.IgnoreLayerCollision(Layers::Default, Layers::Ground);
    }
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, c.floorLayer);
    Rigidbody& box = DynamicBox("Box", {0, 1, 0}, Vector3::One(), {}, c.bodyLayer);
    Frames(60);
    if (c.lands) {
        EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.05f);
    } else {
        EXPECT_LT(box.transform().Position().y, -1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, PhysicsLayerTest,
    ::testing::Values(LayerCase{Layers::Default, Layers::Default, false, true},
                      LayerCase{Layers::Default, Layers::Ground, false, true},
                      LayerCase{Layers::IgnoreCollision, Layers::Ground, false, true},
                      LayerCase{Layers::IgnoreCollision, Layers::Default, false, false},
                      LayerCase{Layers::Default, Layers::IgnoreCollision, false, false},
                      LayerCase{Layers::UI, Layers::Default, false, false},
                      LayerCase{Layers::Default, Layers::Ground, true, false},
                      LayerCase{Layers::Default, Layers::Default, true, true}));

TEST_F(PhysicsTest, LayerChangeTakesEffectAtTheNextStep) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody& toast = DynamicBox("Toast", {0, 2, 0}, Vector3::One(), {}, Layers::IgnoreCollision);
    Rigidbody& held = DynamicBox("Held", {3, 0.5f, 0}, Vector3::One(), {.isKinematic = true});
    (void)held;
    Frames(10);  // falls towards the floor it cannot touch yet
    toast.gameObject().SetLayer(Layers::Default);
    Frames(90);
    EXPECT_NEAR(toast.transform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, KinematicMovePositionCarriesARestingBox) {
    Rigidbody& platform = DynamicBox("Platform", {0, 0, 0}, {6, 0.2f, 4}, {.isKinematic = true});
    Rigidbody& box = DynamicBox("Box", {0, 0.6f, 0});
    Frames(30);
    ASSERT_NEAR(box.transform().Position().y, 0.6f, 0.02f);

    float x = 0;
    platform.gameObject().AddComponent<FixedHook>([&] {
        x += 1.5f * kDt;
        platform.MovePosition({x, 0, 0});
    });
    Frames(90);
    EXPECT_NEAR(platform.transform().Position().x, x, 1e-5f);
    // Friction (0.6 x 9.81) brings the box to the platform's speed within a quarter second; it
    // slips about v^2 / 2a = 0.19 units meanwhile, then rides along.
    EXPECT_NEAR(box.Velocity().x, 1.5f, 0.02f);
    EXPECT_NEAR(box.transform().Position().x, x - 0.19f, 0.05f);
    EXPECT_NEAR(box.transform().Position().y, 0.6f, 0.02f);
}

TEST_F(PhysicsTest, KinematicBodyMovedThroughItsTransformPushesAndCarries) {
    // A tween moves a platform's transform: the move is made in the next step with the velocity
    // it implies, so a box resting on it rides along and a box in its way is pushed.
    Rigidbody& platform = DynamicBox("Platform", {0, 0, 0}, {6, 0.2f, 4}, {.isKinematic = true});
    Rigidbody& rider = DynamicBox("Rider", {0, 0.6f, 0});
    StaticBox("Floor", {0, -3.5f, 0}, {40, 1, 10});
    Rigidbody& wall = DynamicBox("Wall", {-8, -2, 0}, {0.5f, 2, 4}, {.isKinematic = true});
    Rigidbody& pushed = DynamicBox("Pushed", {-6, -2.5f, 0});
    Frames(30);
    platform.gameObject().AddComponent<FixedHook>([&] {
        platform.transform().Translate({1.5f * kDt, 0, 0});
        wall.transform().Translate({2.0f * kDt, 0, 0});
    });
    Frames(90);
    EXPECT_NEAR(rider.Velocity().x, 1.5f, 0.05f);
    EXPECT_NEAR(rider.transform().Position().y, 0.6f, 0.02f);
    EXPECT_GT(rider.transform().Position().x, 1.5f);
    // The wall meets the box after about 1.5 s and shoves it along.
    Frames(60);
    EXPECT_GT(pushed.transform().Position().x, -6.0f + 0.3f);
    EXPECT_GT(pushed.transform().Position().x, wall.transform().Position().x);

    // A jump too far for one step is a placement: nothing resting on it is flung.
    Vector3 v = rider.Velocity();
    platform.transform().Translate({20, 0, 0});
    Frames(1);
    EXPECT_LT((rider.Velocity() - v).Magnitude(), 1.0f);
}

// The bottle carries a trigger of its own (the toaster kick): a room trigger it passes through
// reports it once, with the bottle's collider as the other side; trigger pairs never report.
TEST_F(PhysicsTest, TriggerOnABodyDoesNotMakeARoomTriggerFireTwice) {
    GameObject& room = StaticBox("RoomTrigger", {0, 0, 0}, {2, 1, 4});
    room.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& roomLog = room.AddComponent<ContactLog>();
    Rigidbody& bottle = DynamicBox("Bottle", {0, 3, 0}, {0.3f, 0.8f, 0.3f});
    bottle.gameObject().SetTag("Player");
    GameObject& kick = scene.CreateGameObject("ToasterKick", &bottle.transform());
    kick.AddComponent<BoxCollider>(Vector3{1.2f, 1.2f, 1.2f}).SetIsTrigger(true);
    auto& bottleLog = bottle.gameObject().AddComponent<ContactLog>();
    Rigidbody& toast = DynamicBox("Toast", {3, 0.6f, 0}, {0.4f, 0.4f, 0.4f}, {.useGravity = false});
    toast.gameObject().SetTag("Toaster");
    Frames(60);
    EXPECT_EQ(roomLog.Count("TriggerEnter"), 1);
    ASSERT_FALSE(roomLog.entries.empty());
    EXPECT_EQ(roomLog.entries.front().other, "Bottle");
    EXPECT_EQ(bottleLog.Count("TriggerEnter"), 1);  // the room's trigger, reported once

    // The bottle's own trigger reports a solid body it overlaps, by the body's tag and layer.
    toast.SetPosition(bottle.transform().Position() + Vector3{0.5f, 0, 0});
    bottleLog.entries.clear();
    Frames(2);
    ASSERT_EQ(bottleLog.Count("TriggerEnter"), 1);
    EXPECT_EQ(bottleLog.entries.front().other, "Toast");
    GameObject* other = scene.Find("Toast");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->CompareTag("Toaster"));
    EXPECT_STREQ(Layers::LayerToName(other->Layer()), "Default");
}

// What a collider of a trigger-overlap case is.
struct ShapeSpec {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;
    float height = 1.0f;
    Axis axis = Axis::Y;
};
ShapeSpec Box(Vector3 size) {
    return {.kind = ColliderShape::Kind::Box, .size = size};
}
ShapeSpec Sphere(float radius) {
    return {.kind = ColliderShape::Kind::Sphere, .radius = radius};
}
ShapeSpec Capsule(float radius, float height, Axis axis = Axis::Y) {
    return {.kind = ColliderShape::Kind::Capsule, .radius = radius, .height = height, .axis = axis};
}
ShapeSpec Cylinder(float radius, float height, Axis axis = Axis::Y) {
    return {
        .kind = ColliderShape::Kind::Cylinder, .radius = radius, .height = height, .axis = axis};
}
Collider& AddShape(GameObject& go, const ShapeSpec& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return go.AddComponent<BoxCollider>(s.size);
        case ColliderShape::Kind::Sphere:
            return go.AddComponent<SphereCollider>(s.radius);
        case ColliderShape::Kind::Capsule:
            return go.AddComponent<CapsuleCollider>(s.radius, s.height, s.axis);
        case ColliderShape::Kind::Cylinder:
            break;
    }
    return go.AddComponent<CylinderCollider>(s.radius, s.height, s.axis);
}

struct OverlapCase {
    const char* name;
    ShapeSpec trigger;  // rests at the origin, unturned
    ShapeSpec other;
    Vector3 otherAt;
    Vector3 away;  // the mover comes from its place in this direction and leaves along it
    bool overlaps;
    bool triggerMoves = false;  // else the other collider moves (a solid kinematic body)
    Vector3 otherTurn{};        // Euler angles of the other collider
};

// A trigger overlaps a collider when their shapes share volume, as the colliders describe them:
// a box's corners and a cylinder's rims are sharp, spheres and capsules are round, and bounding
// boxes that meet are not enough. In each row one side comes from afar, rests where the row puts
// it for a few steps and leaves the way it came: exactly one enter and one exit when the shapes
// overlap there, nothing at all otherwise.
TEST(PhysicsTriggerTest, OverlapIsOfTheTrueShapesWithOneEnterAndExitPerPass) {
    const Vector3 diagonal = Vector3{1, 1, 0}.Normalized();
    const Vector3 corner = Vector3{1, 1, 1}.Normalized();
    const OverlapCase cases[] = {
        // A unit box turned 45 degrees about z near the unit box's edge: 0.42 from it, then 0.08
        // into it, while their bounding boxes overlap on x and y in both rows (by 0.06, then
        // 0.41).
        {.name = "turned box apart, bounding boxes overlapping",
         .trigger = Box({1, 1, 1}),
         .other = Box({1, 1, 1}),
         .otherAt = {1.15f, 1.15f, 0},
         .away = diagonal,
         .overlaps = false,
         .otherTurn = {0, 0, 45}},
        {.name = "turned box into the edge",
         .trigger = Box({1, 1, 1}),
         .other = Box({1, 1, 1}),
         .otherAt = {0.8f, 0.8f, 0},
         .away = diagonal,
         .overlaps = true,
         .otherTurn = {0, 0, 45}},
        // A sphere of radius 0.1 off the unit box's corner: 0.087 from it (inside the sharp
        // corner, outside a corner rounded by Bullet's 0.04 margin), then 0.113.
        {.name = "sphere inside a box's corner",
         .trigger = Box({1, 1, 1}),
         .other = Sphere(0.1f),
         .otherAt = {0.55f, 0.55f, 0.55f},
         .away = corner,
         .overlaps = true},
        {.name = "sphere just off a box's corner",
         .trigger = Box({1, 1, 1}),
         .other = Sphere(0.1f),
         .otherAt = {0.565f, 0.565f, 0.565f},
         .away = corner,
         .overlaps = false},
        {.name = "trigger sphere riding into a solid box's corner",
         .trigger = Sphere(0.1f),
         .other = Box({1, 1, 1}),
         .otherAt = {-0.55f, -0.55f, -0.55f},
         .away = corner,
         .overlaps = true,
         .triggerMoves = true},
        // A box of 0.1 off a sphere of radius 0.3: 0.054 apart, its centre 0.42 from the
        // sphere's.
        {.name = "small box off a sphere, inside its bounding box",
         .trigger = Sphere(0.3f),
         .other = Box({0.1f, 0.1f, 0.1f}),
         .otherAt = {0.3f, 0.3f, 0},
         .away = diagonal,
         .overlaps = false},
        // Side by side: 0.005 apart, then 0.005 into each other.
        {.name = "capsule beside a cylinder",
         .trigger = Cylinder(0.2f, 1),
         .other = Capsule(0.1f, 1),
         .otherAt = {0.305f, 0, 0},
         .away = {1, 0, 0},
         .overlaps = false},
        {.name = "capsule into a cylinder's side",
         .trigger = Cylinder(0.2f, 1),
         .other = Capsule(0.1f, 1),
         .otherAt = {0.295f, 0, 0},
         .away = {1, 0, 0},
         .overlaps = true},
        {.name = "trigger capsule's cap into a solid box",
         .trigger = Capsule(0.1f, 0.6f),
         .other = Box({1, 1, 1}),
         .otherAt = {0, -0.795f, 0},
         .away = {0, 1, 0},
         .overlaps = true,
         .triggerMoves = true},
        {.name = "trigger capsule's cap above a solid box",
         .trigger = Capsule(0.1f, 0.6f),
         .other = Box({1, 1, 1}),
         .otherAt = {0, -0.805f, 0},
         .away = {0, 1, 0},
         .overlaps = false,
         .triggerMoves = true},
        // A sphere of radius 0.1 off a cylinder's rim: 0.092 from it (inside the sharp rim,
        // outside a rounded one), then 0.106.
        {.name = "sphere inside a cylinder's rim",
         .trigger = Cylinder(0.5f, 1),
         .other = Sphere(0.1f),
         .otherAt = {0.565f, 0.565f, 0},
         .away = diagonal,
         .overlaps = true},
        {.name = "sphere just off a cylinder's rim",
         .trigger = Cylinder(0.5f, 1),
         .other = Sphere(0.1f),
         .otherAt = {0.575f, 0.575f, 0},
         .away = diagonal,
         .overlaps = false},
        // A cylinder along x (radius 0.2, length 1): a sphere of radius 0.02 whose centre is
        // 0.026 off its round side (0.006 apart, inside its bounding box), and a box of 0.2
        // inside it near its end.
        {.name = "sphere off the side of a cylinder along x",
         .trigger = Cylinder(0.2f, 1, Axis::X),
         .other = Sphere(0.02f),
         .otherAt = {0, 0.16f, 0.16f},
         .away = Vector3{0, 1, 1}.Normalized(),
         .overlaps = false},
        {.name = "box inside a cylinder along x near its end",
         .trigger = Cylinder(0.2f, 1, Axis::X),
         .other = Box({0.2f, 0.2f, 0.2f}),
         .otherAt = {0.45f, 0, 0},
         .away = {0, 1, 0},
         .overlaps = true},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine{EngineOptions{.fixedFrameTime = true}};
        Scene& scene = engine.GetScene();
        PhysicsWorld world(scene);
        engine.SetPhysics(&world);

        GameObject& trigger = scene.CreateGameObject("Trigger");
        AddShape(trigger, c.trigger).SetIsTrigger(true);
        auto& log = trigger.AddComponent<ContactLog>();
        GameObject& other = scene.CreateGameObject("Other");
        other.transform().SetRotation(Quaternion::Euler(c.otherTurn));
        AddShape(other, c.other);
        // The mover is a kinematic body moved through its transform, 0.25 units a step.
        GameObject& mover = c.triggerMoves ? trigger : other;
        const Vector3 rest = c.triggerMoves ? Vector3::Zero() : c.otherAt;
        const Vector3 away = c.away;
        if (c.triggerMoves) {
            other.transform().SetPosition(c.otherAt);
        }
        mover.AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
        auto place = [&](float distance) {
            mover.transform().SetPosition(rest + away * distance);
            engine.Tick();
        };
        for (float d = 3; d > 0; d -= 0.25f) {
            place(d);
        }
        for (int i = 0; i < 4; ++i) {
            place(0);
        }
        EXPECT_EQ(log.Count("TriggerEnter") - log.Count("TriggerExit"), c.overlaps ? 1 : 0);
        for (float d = 0.25f; d <= 3; d += 0.25f) {
            place(d);
        }
        EXPECT_EQ(log.Count("TriggerEnter"), c.overlaps ? 1 : 0);
        EXPECT_EQ(log.Count("TriggerExit"), c.overlaps ? 1 : 0);
        for (const auto& e : log.entries) {
            EXPECT_EQ(e.other, "Other");
        }
    }
}

// Each solid part of a body overlaps a trigger on its own (one enter and one exit per part), and
// a body that falls asleep inside a trigger stays inside it.
TEST_F(PhysicsTest, TriggerTracksEachPartOfABodyAndASleepingBody) {
    GameObject& zone = StaticBox("Zone", {0, 0, 0}, {1, 1, 1});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Rigidbody& body = DynamicBox("Body", {3, 0, 0}, {0.4f, 0.4f, 0.4f}, {.isKinematic = true});
    GameObject& arm = scene.CreateGameObject("Arm", &body.transform());
    arm.transform().SetLocalPosition({-1, 0, 0});
    arm.AddComponent<SphereCollider>(0.2f);
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : zoneLog.entries) {
            out.push_back(e.what + " " + e.other);
        }
        return out;
    };
    Frames(2);
    body.transform().SetPosition({1.6f, 0, 0});  // the arm reaches 0.1 into the zone
    Frames(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"TriggerEnter Arm"}));
    body.transform().SetPosition({0.5f, 0, 0});  // both parts inside
    Frames(2);
    body.transform().SetPosition({3, 0, 0});
    Frames(2);
    EXPECT_EQ(zoneLog.Count("TriggerEnter"), 2);
    EXPECT_EQ(zoneLog.Count("TriggerExit"), 2);
    ASSERT_EQ(zoneLog.entries.size(), 4u);
    EXPECT_EQ(zoneLog.entries[1].what + " " + zoneLog.entries[1].other, "TriggerEnter Body");

    // A box dropped onto a floor inside the zone rests and falls asleep there.
    StaticBox("Floor", {0, -1, 0}, {4, 1, 4});
    Rigidbody& box = DynamicBox("Box", {0, 0, 0}, {0.3f, 0.3f, 0.3f});
    zoneLog.entries.clear();
    Frames(300);
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_EQ(names(), (std::vector<std::string>{"TriggerEnter Box"}));
}

TEST_F(PhysicsTest, DynamicBodyParentedToAMovingObjectFollowsIt) {
    GameObject& car = StaticBox("Car", {0, -0.5f, 0}, {10, 1, 4});
    Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0});
    Frames(20);
    box.transform().SetParent(&car.transform(), true);
    Vector3 before = box.transform().Position();
    car.transform().SetPosition({2, -0.5f, 0});  // the carrier jumps 2 units
    Frames(1);
    EXPECT_NEAR(box.transform().Position().x, before.x + 2, 0.01f);
    EXPECT_NEAR(box.transform().Position().y, before.y, 0.02f);
    box.transform().SetParent(nullptr, true);
    Frames(5);
    EXPECT_NEAR(box.transform().Position().x, before.x + 2, 0.01f);
}

TEST_F(PhysicsTest, PlanarConstraintsKeepMotionInTheXYPlane) {
    GameObject& ramp = StaticBox("Ramp", {0, -0.5f, 0}, {10, 1, 10});
    ramp.transform().SetRotation(Quaternion::Euler(20, 0, 15));  // tilts towards x and z
    auto frozen = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                  RigidbodyConstraints::FreezeRotationY;
    Rigidbody& box = DynamicBox("Box", {0, 2, 0.25f}, Vector3::One(), {.constraints = frozen});
    box.SetVelocity({1, 0, 5});
    box.SetAngularVelocity({3, 3, 3});
    EXPECT_EQ(box.Velocity().z, 0.0f);
    EXPECT_EQ(box.AngularVelocity().x, 0.0f);
    Frames(120);
    EXPECT_EQ(box.transform().Position().z, 0.25f);
    Quaternion q = box.transform().Rotation();
    EXPECT_NEAR(q.x, 0.0f, 1e-4f);
    EXPECT_NEAR(q.y, 0.0f, 1e-4f);
    EXPECT_GT(std::fabs(q.z), 0.01f);  // it did turn about z on the ramp
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDefinedAndActOnce) {
    struct Row {
        ForceMode mode;
        float expected;  // velocity change of a 2 kg body from 10 units
    };
    const Row rows[] = {{ForceMode::Force, 10.0f / 2.0f * kDt},
                        {ForceMode::Acceleration, 10.0f * kDt},
                        {ForceMode::Impulse, 5.0f},
                        {ForceMode::VelocityChange, 10.0f}};
    float y = 0;
    for (const Row& row : rows) {
        Rigidbody& body = DynamicBox("Body", {0, y, 0}, Vector3::One(),
                                     {.mass = 2, .drag = 0, .useGravity = false});
        y += 5;
        world.Step(kDt);  // joins the world
        body.AddForce({10, 0, 0}, row.mode);
        world.Step(kDt);
        EXPECT_NEAR(body.Velocity().x, row.expected, 1e-5f) << int(row.mode);
        world.Step(kDt);
        EXPECT_NEAR(body.Velocity().x, row.expected, 1e-5f) << int(row.mode);
    }
    Rigidbody& kinematic =
        DynamicBox("Kinematic", {0, y, 0}, Vector3::One(), {.isKinematic = true});
    kinematic.AddForce({10, 0, 0}, ForceMode::VelocityChange);
    world.Step(kDt);
    EXPECT_EQ(kinematic.Velocity().x, 0.0f);
}

// What a body is given between steps (torques, moves) acts in the next step once, also on a body
// that has had nothing given for a while.
TEST_F(PhysicsTest, TorquesAndMovesGivenBetweenStepsActOnce) {
    struct Row {
        ForceMode mode;
        float expected;  // angular velocity change of a 2 kg unit box (inverse inertia 3)
    };
    const Row rows[] = {{ForceMode::Force, 3 * 10.0f * kDt},
                        {ForceMode::Acceleration, 10.0f * kDt},
                        {ForceMode::Impulse, 30.0f},
                        {ForceMode::VelocityChange, 10.0f}};
    float y = 0;
    for (const Row& row : rows) {
        Rigidbody& body = DynamicBox(
            "Body", {0, y, 0}, Vector3::One(),
            {.mass = 2, .angularDrag = 0, .useGravity = false, .maxAngularVelocity = 100});
        y += 5;
        world.Step(kDt);
        world.Step(kDt);
        body.AddTorque({0, 0, 10}, row.mode);
        world.Step(kDt);
        EXPECT_NEAR(body.AngularVelocity().z, row.expected, 1e-4f) << int(row.mode);
        world.Step(kDt);
        EXPECT_NEAR(body.AngularVelocity().z, row.expected, 1e-4f) << int(row.mode);
    }
    for (const bool kinematic : {false, true}) {
        Rigidbody& body = DynamicBox(kinematic ? "Kinematic" : "Dynamic", {0, y, 0}, Vector3::One(),
                                     {.useGravity = false, .isKinematic = kinematic});
        world.Step(kDt);
        world.Step(kDt);
        body.MovePosition({3, y, 0});
        body.MoveRotation(Quaternion::Euler(0, 90, 0));
        world.Step(kDt);
        EXPECT_NEAR(body.transform().Position().x, 3.0f, 1e-5f) << kinematic;
        EXPECT_NEAR(Quaternion::Angle(body.transform().Rotation(), Quaternion::Euler(0, 90, 0)),
                    0.0f, 0.1f)
            << kinematic;
        y += 5;
    }
}

TEST_F(PhysicsTest, MaximumAngularVelocityLimitsTheMagnitudeWhateverItsSign) {
    Rigidbody& body =
        DynamicBox("Body", {0, 0, 0}, Vector3::One(), {.angularDrag = 0, .useGravity = false});
    body.SetMaxAngularVelocity(-720.0f * 0.0174533f);
    world.Step(kDt);
    body.SetAngularVelocity({0, 0, 150});
    world.Step(kDt);
    EXPECT_NEAR(body.AngularVelocity().Magnitude(), 12.566f, 1e-3f);
    EXPECT_GT(body.AngularVelocity().z, 0.0f);  // keeps its direction
}

// A body that has been resting (its transform written only by the world) must still be rebuilt
// at the size of a later scale change, made on its own transform or on a parent's.
TEST_F(PhysicsTest, RestingBodiesTakeLaterScaleChangesOfTheirOwnOrParentTransform) {
    for (const bool onParent : {false, true}) {
        SCOPED_TRACE(onParent ? "parent scaled" : "own scale");
        StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
        GameObject& holder = scene.CreateGameObject("Holder");
        GameObject& go = scene.CreateGameObject("Box", &holder.transform());
        go.transform().SetPosition({0, 0.6f, 0});
        go.AddComponent<BoxCollider>(Vector3::One());
        go.AddComponent<Rigidbody>();
        Frames(90);
        ASSERT_NEAR(go.transform().Position().y, 0.5f, 0.02f);
        (onParent ? holder : go).transform().SetLocalScale({2, 2, 2});
        Frames(90);
        EXPECT_NEAR(go.transform().Position().y, 1.0f, 0.03f);
        scene.Destroy(holder);
        scene.Destroy(*scene.Find("Floor"));
        Frames(1);
    }
}

// Components that override only some callbacks, inherit them or hide them: the world calls only
// the callbacks a component's class overrides, so each must still get exactly its own.
class CountsEnter : public Component {
  public:
    int enters = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
};
class InheritsEnter : public CountsEnter {};
class CountsStayPrivately : public Component {
  public:
    int stays = 0;

  private:
    void OnCollisionStay(const Collision&) override { ++stays; }
};
class CountsTriggerExit : public Component {
  public:
    int exits = 0;
    void OnTriggerExit(Collider&) override { ++exits; }
};
class OverloadsEnter : public Component {
  public:
    int enters = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionEnter(int) {}
};

TEST_F(PhysicsTest, EachComponentGetsTheCallbacksItsClassOverrides) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody& box = DynamicBox("Box", {0, 1, 0});
    GameObject& go = box.gameObject();
    auto& log = go.AddComponent<ContactLog>();
    auto& enter = go.AddComponent<CountsEnter>();
    auto& inherited = go.AddComponent<InheritsEnter>();
    auto& stay = go.AddComponent<CountsStayPrivately>();
    auto& overloads = go.AddComponent<OverloadsEnter>();
    auto& triggerExit = go.AddComponent<CountsTriggerExit>();
    // A trigger riding on the box leaves a beam as the box falls: its exit reaches the box's
    // object.
    StaticBox("Beam", {0, 3.5f, 0}, {1, 0.4f, 1});
    GameObject& sensor = scene.CreateGameObject("Sensor", &go.transform());
    sensor.transform().SetLocalPosition({0, 2.5f, 0});
    sensor.AddComponent<BoxCollider>(Vector3{0.2f, 0.2f, 0.2f}).SetIsTrigger(true);

    Frames(60);
    EXPECT_EQ(log.Count("Enter"), 1);
    EXPECT_EQ(enter.enters, 1);
    EXPECT_EQ(inherited.enters, 1);
    EXPECT_EQ(overloads.enters, 1);
    EXPECT_GT(log.Count("Stay"), 10);
    EXPECT_EQ(stay.stays, log.Count("Stay"));
    EXPECT_EQ(log.Count("TriggerExit"), 1);
    EXPECT_EQ(triggerExit.exits, 1);
}

TEST_F(PhysicsTest, ObjectDestroyedMidFrameGetsNoFurtherCallbacks) {
    GameObject& floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& floorLog = floor.AddComponent<ContactLog>();
    Rigidbody& a = DynamicBox("A", {-2, 0.5f, 0});
    Rigidbody& b = DynamicBox("B", {2, 0.5f, 0});
    std::vector<std::string> aJournal;
    a.gameObject().AddComponent<ContactLog>().journal = &aJournal;
    auto& bLog = b.gameObject().AddComponent<ContactLog>();
    // The floor reacts first (lower id) and destroys A: A's own side of the contact is skipped.
    floorLog.onEnter = [&](const Collision& c) {
        if (c.gameObject->Name() == "A") {
            scene.Destroy(c.gameObject->transform().gameObject());
        }
    };
    Frames(1);  // A is freed at the end of this frame
    EXPECT_TRUE(aJournal.empty());
    EXPECT_EQ(bLog.Count("Enter"), 1);
    Frames(3);
    EXPECT_EQ(scene.Find("A"), nullptr);

    // Destroyed in FixedUpdate, right before the step: no stay, no exit on either side.
    Handle<ContactLog> bHandle(&bLog);
    std::vector<std::string> bJournal;
    bLog.journal = &bJournal;
    int floorExitsBefore = floorLog.Count("Exit");
    auto& killer = floor.AddComponent<FixedHook>([&] {
        if (GameObject* go = scene.Find("B")) {
            scene.Destroy(*go);
        }
    });
    Frames(1);
    EXPECT_TRUE(bJournal.empty());
    killer.SetEnabled(false);
    Frames(2);
    EXPECT_FALSE(bHandle);
    EXPECT_TRUE(bJournal.empty());
    EXPECT_EQ(floorLog.Count("Exit"), floorExitsBefore);
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_EQ(world.ColliderCount(), 1u);
}

// A contact callback may change what receives contacts: here the first receiver of a landing
// adds a receiver to its object (called from the next contact on, not for this one), destroys
// the receiver listed after it (which is not called), gives another body a new part and takes
// a collider out of a third body's contact (whose callbacks stop at once).
TEST_F(PhysicsTest, CallbacksMayAddAndRemoveReceiversAndColliders) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& box = DynamicBox("Box", {0, 0.49f, 0});
    Rigidbody& spare = DynamicBox("Spare", {4, 3, 0});
    Rigidbody& third = DynamicBox("Third", {-4, 0.49f, 0});
    auto& first = box.gameObject().AddComponent<ContactLog>();
    auto& second = box.gameObject().AddComponent<ContactLog>();
    auto& thirdLog = third.gameObject().AddComponent<ContactLog>();
    Handle<ContactLog> secondHandle(&second);
    std::vector<std::string> secondJournal;
    second.journal = &secondJournal;
    ContactLog* added = nullptr;
    first.onEnter = [&](const Collision&) {
        if (added) {
            return;
        }
        added = &box.gameObject().AddComponent<ContactLog>();
        scene.Destroy(second);
        GameObject& part = scene.CreateGameObject("SparePart", &spare.transform());
        part.transform().SetLocalPosition({1, 0, 0});
        part.AddComponent<BoxCollider>();
        third.GetComponent<BoxCollider>()->SetEnabled(false);
    };
    Frames(1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(first.Count("Enter"), 1);
    EXPECT_TRUE(added->entries.empty());
    EXPECT_TRUE(secondJournal.empty());
    EXPECT_FALSE(secondHandle);
    // Third's contact with the floor came after the box's (a higher id): it was dropped.
    EXPECT_TRUE(thirdLog.entries.empty());
    Frames(1);
    EXPECT_EQ(added->Count("Stay"), 1);
    EXPECT_EQ(first.Count("Stay"), 1);
    EXPECT_TRUE(thirdLog.entries.empty());
    Frames(120);
    // The spare body fell with its new part and rests on both.
    auto hit = world.Raycast({5, 10, 0}, Vector3::Down(), 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), "SparePart");
    EXPECT_NEAR(hit->point.y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, RaycastHonoursLayersTriggersAndCompoundParts) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, Layers::Ground);
    GameObject& zone = StaticBox("Zone", {0, 2, 0}, {1, 1, 1});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    Rigidbody& body = DynamicBox("Body", {3, 1, 0}, Vector3::One(), {.isKinematic = true});
    GameObject& arm = scene.CreateGameObject("Arm", &body.transform());
    arm.transform().SetLocalPosition({0, 1, 0});
    arm.AddComponent<SphereCollider>(0.25f);

    auto hit = world.Raycast({0, 5, 0}, Vector3::Down(), 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), "Floor");
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit->rigidbody, nullptr);

    auto withTriggers = world.Raycast({0, 5, 0}, Vector3::Down(), 10, kAllLayers, true);
    ASSERT_TRUE(withTriggers.has_value());
    EXPECT_EQ(withTriggers->collider->gameObject().Name(), "Zone");

    EXPECT_FALSE(world.Raycast({0, 5, 0}, Vector3::Down(), 10, ~LayerBit(Layers::Ground)));
    EXPECT_FALSE(world.Raycast({0, 5, 0}, Vector3::Down(), 4.5f));

    auto part = world.Raycast({3, 5, 0}, Vector3::Down(), 10);
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->collider->gameObject().Name(), "Arm");
    EXPECT_EQ(part->rigidbody, &body);
    EXPECT_NEAR(part->point.y, 2.25f, 1e-3f);
}

// Static colliders are looked at only when something about them changed; every kind of change
// still reaches the world, however long the collider sat idle before.
TEST_F(PhysicsTest, IdleStaticCollidersFollowEveryLaterChange) {
    GameObject& room = scene.CreateGameObject("Room");
    GameObject& shelf = scene.CreateGameObject("Shelf", &room.transform());
    shelf.transform().SetLocalPosition({0, 1, 0});
    shelf.AddComponent<BoxCollider>(Vector3{1, 0.2f, 1});
    GameObject& other = scene.CreateGameObject("OtherRoom");
    other.transform().SetPosition({20, 0, 0});
    auto topAt = [&](float x) -> float {
        auto hit = world.Raycast({x, 10, 0}, Vector3::Down(), 20);
        return hit ? 10 - hit->distance : -1;
    };
    Frames(30);
    EXPECT_NEAR(topAt(0), 1.1f, 1e-4f);

    room.transform().SetPosition({5, 0, 0});  // the ancestor moves, the shelf does not
    Frames(30);
    EXPECT_EQ(topAt(0), -1);
    EXPECT_NEAR(topAt(5), 1.1f, 1e-4f);

    shelf.transform().SetParent(&other.transform(), false);  // into another room
    Frames(1);
    EXPECT_NEAR(topAt(20), 1.1f, 1e-4f);
    EXPECT_EQ(topAt(5), -1);

    shelf.SetLayer(Layers::Ground);
    Frames(30);
    EXPECT_FALSE(world.Raycast({20, 10, 0}, Vector3::Down(), 20, ~LayerBit(Layers::Ground)));
    EXPECT_TRUE(world.Raycast({20, 10, 0}, Vector3::Down(), 20, LayerBit(Layers::Ground)));

    // A room that moves in every frame gains a shelf: the new shelf moves with the room.
    GameObject& moving = scene.CreateGameObject("MovingRoom");
    for (int f = 0; f < 3; ++f) {
        moving.transform().SetPosition({float(6 + f), 0, 0});
        Frames(1);
    }
    GameObject& added = scene.CreateGameObject("AddedShelf", &moving.transform());
    added.transform().SetLocalPosition({0, 2, 0});
    added.AddComponent<BoxCollider>(Vector3{1, 0.2f, 1});
    for (int f = 0; f < 3; ++f) {
        moving.transform().SetPosition({float(10 + f), 0, 0});
        Frames(1);
    }
    EXPECT_NEAR(topAt(12), 2.1f, 1e-4f);
    EXPECT_EQ(topAt(10), -1);

    // Queued for destruction inside a fixed step: gone from the world at that step already.
    bool destroyed = false;
    scene.CreateGameObject("Hook").AddComponent<FixedHook>([&] {
        if (!destroyed) {
            destroyed = true;
            scene.Destroy(shelf);
            EXPECT_EQ(topAt(20), -1);
        }
    });
    Frames(3);  // the hook starts in the frame after it was added
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(world.ColliderCount(), 1u);  // the added shelf
}

// The world looks only at bodies below transforms that changed and at bodies to rebuild: each
// later change to a body that has been left alone must still reach it, made on its own
// transform, on a parent's, by a setter or by destruction.
TEST_F(PhysicsTest, IdleBodiesFollowEveryLaterChange) {
    // A body without colliders: the step writes its object's pose back to its transform, so a
    // move the world misses is undone.
    GameObject& bare = scene.CreateGameObject("Bare");
    bare.AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    // A kinematic body on a child of a carrier that has nothing else to move.
    GameObject& carrier = scene.CreateGameObject("Carrier");
    GameObject& rider = scene.CreateGameObject("Rider", &carrier.transform());
    rider.AddComponent<BoxCollider>();
    rider.AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
    // A body that changes mass while asleep.
    Rigidbody& heavy =
        DynamicBox("Heavy", {0, 0, 10}, Vector3::One(), {.mass = 1, .useGravity = false});
    auto hitAt = [&](Vector3 from) -> std::string {
        auto hit = world.Raycast(from + Vector3{0, 10, 0}, Vector3::Down(), 20);
        return hit ? hit->collider->gameObject().Name() : "";
    };
    Frames(30);
    EXPECT_EQ(world.BodyCount(), 3u);

    bare.transform().SetPosition({3, 4, 5});
    Frames(2);
    EXPECT_EQ(bare.transform().Position(), (Vector3{3, 4, 5}));

    carrier.transform().SetPosition({-6, 0, 0});  // a placement, farther than one step's move
    Frames(2);
    EXPECT_EQ(hitAt({-6, 0, 0}), "Rider");
    EXPECT_EQ(hitAt({0, 0, 0}), "");

    heavy.Sleep();  // asleep, so not even the step writes its transform
    Frames(2);
    heavy.SetMass(4);
    Frames(2);
    heavy.AddForce({8, 0, 0}, ForceMode::Impulse);
    Frames(1);
    EXPECT_NEAR(heavy.Velocity().x, 2.0f, 1e-5f);

    // Queued for destruction: gone from the world at the next step already (before the scene
    // frees it), whether a parent of the body or the body itself is destroyed.
    scene.Destroy(carrier);
    world.Step(kDt);
    EXPECT_EQ(world.BodyCount(), 2u);
    scene.Destroy(*bare.GetComponent<Rigidbody>());
    world.Step(kDt);
    EXPECT_EQ(world.BodyCount(), 1u);
    Frames(2);
    EXPECT_EQ(world.BodyCount(), 1u);
}

// A shape is used as it is unless something needs a compound around it: a collider's centre
// off its object's origin (static colliders and triggers), several parts or a turned part
// (bodies; a lone part's centre becomes the body's centre of mass). Each case builds a setup,
// probes it from above, changes it (scale, centre, turn, a part added or removed) and probes the
// rebuilt shapes again: offsets, turns and the part a hit names must survive either way, and the
// rebuild must pick the kind the new setup needs.
struct ShapeProbe {
    float x;
    const char* name;  // the collider's object hit from above at x, null for none
    float top = 0;     // where the hit is
};
struct ShapeCase {
    const char* what;
    std::function<void(Scene&)> build;
    std::vector<ShapeProbe> probes;
    size_t compounds;
    std::function<void(Scene&)> change;
    std::vector<ShapeProbe> probesAfter;
    size_t compoundsAfter;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.what;
}

BoxCollider& BoxOf(Scene& scene, const char* name) {
    return *scene.Find(name)->GetComponent<BoxCollider>();
}
// A kinematic body "Body" at the origin with box parts on child objects placed at their x.
void BodyWithParts(Scene& scene, std::initializer_list<std::pair<const char*, float>> parts) {
    GameObject& body = scene.CreateGameObject("Body");
    body.AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
    for (const auto& [name, x] : parts) {
        GameObject& part = scene.CreateGameObject(name, &body.transform());
        part.transform().SetLocalPosition({x, 0, 0});
        part.AddComponent<BoxCollider>();
    }
}

class PhysicsShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PhysicsShapeTest, ShapesKeepTheirPlaceAndKindThroughRebuilds) {
    const ShapeCase& c = GetParam();
    auto check = [&](const std::vector<ShapeProbe>& probes, size_t compounds) {
        for (const ShapeProbe& p : probes) {
            SCOPED_TRACE(p.x);
            auto hit = world.Raycast({p.x, 10, 0}, Vector3::Down(), 20, kAllLayers, true);
            if (!p.name) {
                EXPECT_FALSE(hit.has_value());
                continue;
            }
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->collider->gameObject().Name(), p.name);
            EXPECT_NEAR(hit->point.y, p.top, 5e-3f);
        }
        EXPECT_EQ(world.CompoundShapeCount(), compounds);
    };
    c.build(scene);
    Frames(2);
    {
        SCOPED_TRACE("built");
        check(c.probes, c.compounds);
    }
    c.change(scene);
    Frames(2);
    SCOPED_TRACE("changed");
    check(c.probesAfter, c.compoundsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsShapeTest,
    ::testing::Values(
        ShapeCase{"StaticCentredGainsACentre",
                  [](Scene& s) { s.CreateGameObject("A").AddComponent<BoxCollider>(); },
                  {{0, "A", 0.5f}, {2, nullptr}},
                  0,
                  [](Scene& s) {
                      BoxOf(s, "A").SetCenter({2, 1, 0});
                  },
                  {{0, nullptr}, {2, "A", 1.5f}},
                  1},
        ShapeCase{
            "StaticOffCentreScaled",
            [](Scene& s) {
                s.CreateGameObject("A").AddComponent<BoxCollider>(Vector3::One(), Vector3{2, 0, 0});
            },
            {{0, nullptr}, {2, "A", 0.5f}},
            1,
            [](Scene& s) {
                s.Find("A")->transform().SetLocalScale({2, 2, 2});
            },
            {{2, nullptr}, {4, "A", 1.0f}},
            1},
        ShapeCase{
            "StaticCentreBackToTheOrigin",
            [](Scene& s) {
                s.CreateGameObject("A").AddComponent<BoxCollider>(Vector3::One(), Vector3{0, 1, 0});
            },
            {{0, "A", 1.5f}},
            1,
            [](Scene& s) { BoxOf(s, "A").SetCenter(Vector3::Zero()); },
            {{0, "A", 0.5f}},
            0},
        ShapeCase{"TriggerRidingOnABodyOffCentre",
                  [](Scene& s) {
                      BodyWithParts(s, {{"A", 0}});
                      GameObject& zone = s.CreateGameObject("Zone", &s.Find("Body")->transform());
                      zone.AddComponent<BoxCollider>(Vector3{1, 2, 1}, Vector3{3, 0, 0})
                          .SetIsTrigger(true);
                  },
                  {{0, "A", 0.5f}, {3, "Zone", 1.0f}},
                  1,
                  [](Scene& s) { BoxOf(s, "Body/Zone").SetCenter(Vector3::Zero()); },
                  {{0, "Zone", 1.0f}, {3, nullptr}},
                  0},
        ShapeCase{"BodyOfOneOffCentrePartScaled",
                  [](Scene& s) {
                      GameObject& go = s.CreateGameObject("A");
                      go.AddComponent<BoxCollider>(Vector3::One(), Vector3{2, 0, 0});
                      go.AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
                  },
                  {{0, nullptr}, {2, "A", 0.5f}},
                  0,
                  [](Scene& s) {
                      s.Find("A")->transform().SetLocalScale({2, 2, 2});
                  },
                  {{2, nullptr}, {4, "A", 1.0f}},
                  0},
        ShapeCase{"BodyOfOneTurnedPartTurnedBack",
                  [](Scene& s) {
                      BodyWithParts(s, {{"A", 0}});
                      BoxOf(s, "Body/A").SetSize({3, 0.2f, 0.2f});
                      s.Find("Body/A")->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
                  },
                  {{0, "A", 1.5f}, {1, nullptr}},
                  1,
                  [](Scene& s) {
                      s.Find("Body/A")->transform().SetLocalRotation(Quaternion::Identity());
                  },
                  {{0, "A", 0.1f}, {1, "A", 0.1f}},
                  0},
        ShapeCase{"BodyLosesOneOfTwoParts",
                  [](Scene& s) {
                      BodyWithParts(s, {{"A", -1}, {"B", 1}});
                  },
                  {{-1, "A", 0.5f}, {1, "B", 0.5f}},
                  1,
                  [](Scene& s) { BoxOf(s, "Body/B").SetEnabled(false); },
                  {{-1, "A", 0.5f}, {1, nullptr}},
                  0},
        ShapeCase{"BodyGainsASecondPart",
                  [](Scene& s) {
                      BodyWithParts(s, {{"A", 0}});
                  },
                  {{0, "A", 0.5f}, {2, nullptr}},
                  0,
                  [](Scene& s) {
                      GameObject& b = s.CreateGameObject("B", &s.Find("Body")->transform());
                      b.transform().SetLocalPosition({2, 1, 0});
                      b.AddComponent<BoxCollider>();
                  },
                  {{0, "A", 0.5f}, {2, "B", 1.5f}},
                  1}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.what); });

// Contacts name the part that touches, whichever kinds of shape meet: a body of two parts
// (a compound) lands across a plain pad and one whose centre is off its origin (a compound), and
// a body of one off-centre part (its shape used as it is) lands on a pad of its own.
TEST_F(PhysicsTest, ContactsNameThePartThatTouches) {
    GameObject& padL = StaticBox("PadL", {-1, -0.5f, 0}, {1, 1, 1});
    GameObject& padR = scene.CreateGameObject("PadR");
    padR.AddComponent<BoxCollider>(Vector3::One(), Vector3{1, -0.5f, 0});
    GameObject& padS = StaticBox("PadS", {6, -0.5f, 0}, {1, 1, 1});
    auto& logL = padL.AddComponent<ContactLog>();
    auto& logR = padR.AddComponent<ContactLog>();
    auto& logS = padS.AddComponent<ContactLog>();

    GameObject& body = scene.CreateGameObject("Body");
    body.transform().SetPosition({0, 1, 0});
    for (const auto& [name, x] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
        GameObject& part = scene.CreateGameObject(name, &body.transform());
        part.transform().SetLocalPosition({x, 0, 0});
        part.AddComponent<BoxCollider>(Vector3{0.8f, 0.8f, 0.8f});
    }
    body.AddComponent<Rigidbody>();
    GameObject& single = scene.CreateGameObject("Single");
    single.transform().SetPosition({4, 1, 0});
    single.AddComponent<BoxCollider>(Vector3{0.8f, 0.8f, 0.8f}, Vector3{2, 0, 0});
    single.AddComponent<Rigidbody>();

    Frames(90);
    EXPECT_NEAR(body.transform().Position().y, 0.4f, 0.02f);
    EXPECT_NEAR(single.transform().Position().y, 0.4f, 0.02f);
    EXPECT_NEAR(single.transform().Position().x, 4.0f, 0.02f);
    for (const auto& [log, part] :
         {std::pair{&logL, "Left"}, std::pair{&logR, "Right"}, std::pair{&logS, "Single"}}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(log->Count("Enter"), 1);
        for (const ContactLog::Entry& e : log->entries) {
            EXPECT_EQ(e.other, part);
            for (const ContactPoint& cp : e.contacts) {
                EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
            }
        }
    }
}

TEST_F(PhysicsTest, ComponentsJoinInAnyOrder) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& late = scene.CreateGameObject("Late");
    late.transform().SetPosition({0, 2, 0});
    late.AddComponent<BoxCollider>();
    Frames(2);  // a static collider so far
    EXPECT_EQ(late.transform().Position().y, 2.0f);
    auto& rb = late.AddComponent<Rigidbody>();
    EXPECT_EQ(late.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
    Frames(90);
    EXPECT_NEAR(late.transform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(world.BodyCount(), 1u);
}

TEST(PhysicsWorldTest, ComponentsEnabledBeforeTheWorldExistsJoinIt) {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    GameObject& floor = engine.GetScene().CreateGameObject("Floor");
    floor.AddComponent<BoxCollider>(Vector3{10, 1, 10});
    GameObject& box = engine.GetScene().CreateGameObject("Box");
    box.transform().SetPosition({0, 2, 0});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    PhysicsWorld world(engine.GetScene());
    engine.SetPhysics(&world);
    for (int i = 0; i < 90; ++i) {
        engine.Tick();
    }
    EXPECT_NEAR(box.transform().Position().y, 1.0f, 0.05f);
    EXPECT_EQ(world.ColliderCount(), 2u);
}

// A bottle-like body (cylinder with a capsule neck) kicked from a table with its own gravity,
// as the game does: the transforms of every step are hashed.
uint64_t KickedBottleHash() {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();
    PhysicsWorld world(scene);
    engine.SetPhysics(&world);
    auto box = [&](const char* name, Vector3 pos, Vector3 size) {
        GameObject& go = scene.CreateGameObject(name);
        go.transform().SetPosition(pos);
        go.AddComponent<BoxCollider>(size);
    };
    box("Floor", {0, -0.5f, 0}, {40, 1, 4});
    box("Table", {0, 0.5f, 0}, {1.5f, 0.1f, 1});
    box("Shelf", {2.4f, 1.4f, 0}, {1.2f, 0.1f, 1});
    box("Sofa", {4.5f, 0.4f, 0}, {2, 0.8f, 1});

    GameObject& bottle = scene.CreateGameObject("Bottle");
    bottle.transform().SetPosition({0, 0.85f, 0});
    bottle.AddComponent<CylinderCollider>(0.12f, 0.45f, Axis::Y, Vector3{0, -0.075f, 0});
    GameObject& neck = scene.CreateGameObject("Neck", &bottle.transform());
    neck.transform().SetLocalPosition({0, 0.2f, 0});
    neck.AddComponent<CapsuleCollider>(0.05f, 0.25f);
    auto& rb = bottle.AddComponent<Rigidbody>(
        RigidbodyDef{.mass = 1,
                     .useGravity = false,
                     .constraints = RigidbodyConstraints::FreezePositionZ |
                                    RigidbodyConstraints::FreezeRotationX |
                                    RigidbodyConstraints::FreezeRotationY});
    bottle.AddComponent<FixedHook>([&] { rb.AddForce({0, -25.082f, 0}, ForceMode::Acceleration); });

    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (int frame = 0; frame < 240; ++frame) {
        if (frame == 10) {
            rb.SetVelocity({2.615f, 11.138f, 0});
            rb.SetMaxAngularVelocity(-720.0f * 0.0174533f);
            rb.SetAngularVelocity({0, 0, -12.566f});
        }
        engine.Tick();
        Vector3 p = bottle.transform().Position();
        Quaternion q = bottle.transform().Rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            mix(f);
        }
    }
    EXPECT_GT(bottle.transform().Position().x, 1.0f);  // it flew off the table
    return hash;
}

TEST(PhysicsDeterminismTest, KickedBottleIsBitIdentical) {
    const uint64_t first = KickedBottleHash();
    const uint64_t second = KickedBottleHash();
    EXPECT_EQ(first, second);
    // Pinned: a change here means replays recorded before it no longer hold.
    EXPECT_EQ(first, 0x8879f82f6d2ad825ull) << std::hex << first;
}

}  // namespace
}  // namespace bh
