// The moving room objects on fixed frames: the movers' timelines, the breaking shelf, the falling
// chair, the fading shelf, the carriers and the skateboard's endless reset.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/render.h"
#include "world/objects/Books.h"
#include "world/objects/BreakRightMover.h"
#include "world/objects/CopCar.h"
#include "world/objects/FaillingChair.h"
#include "world/objects/HorizontalMover.h"
#include "world/objects/MonsterCar.h"
#include "world/objects/RoomObjectResetter.h"
#include "world/objects/ShelfTransparent.h"
#include "world/objects/SkateboardMover.h"
#include "world/objects/room_objects_fixture.h"

namespace bh {
namespace {

const char* kRoomHead = R"({
  "anchors": {"startPoint": [0, 0, 0], "endPoint": [20, 0, 0], "spawnPoint": [1, 1, 0]},
  "colliders": [{"name": "floor", "position": [10, -0.5, 0], "size": [20, 1, 2],
                 "layer": "Ground"}],
  "objects": [)";

std::string RoomWith(const std::string& objects) {
    return std::string(kRoomHead) + objects + "]}";
}

struct MovingObjectsTest : test::RoomObjectsTest {
    MovingObjectsTest() {
        Frames(1);
        // The bottle hangs frozen outside the rooms; tests hand the objects its contacts.
        MakeBottle({-5, 6, 0});
        bottle->Freeze();
    }

    template <class T>
    T& Only(RoomDef& room) {
        auto all = room.gameObject().GetComponentsInChildren<T>(true);
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }
    // A contact of the bottle as the physics reports it to the object.
    Collision Touch() {
        Collision c;
        c.gameObject = &bottle->gameObject();
        c.transform = &bottle->transform();
        c.collider = bottle->GetComponent<Collider>();
        c.rigidbody = bottleBody;
        return c;
    }
};

TEST_F(MovingObjectsTest, HorizontalMoverSwingsOnAFixedTimeline) {
    AddRoom("t/mover", RoomWith(R"({"kind": "horizontalMover", "position": [5, 1, 0],
        "size": [1.5, 0.2, 1], "randomTime": false},
        {"kind": "horizontalMover", "position": [12, 1, 0], "size": [1.5, 0.2, 1],
         "randomTime": false, "reverseMovement": true})"));
    RoomDef& room = Build("t/mover");
    auto movers = room.gameObject().GetComponentsInChildren<HorizontalMover>(true);
    ASSERT_EQ(movers.size(), 2u);
    HorizontalMover& m = *movers[0];
    HorizontalMover& reverse = *movers[1];
    EXPECT_EQ(m.localX, -0.5f);
    EXPECT_EQ(reverse.localX, 0.5f);
    struct Row {
        int frame;  // frames since the mover was enabled
        float x;
    };
    int at = 0;
    for (Row row :
         {Row{45, -0.35355f}, Row{90, 0.0f}, Row{180, 0.5f}, Row{270, 0.0f}, Row{360, -0.5f}}) {
        Frames(row.frame - at);
        at = row.frame;
        EXPECT_NEAR(m.localX, row.x, 1e-3f) << "frame " << row.frame;
        EXPECT_NEAR(reverse.localX, -row.x, 1e-3f) << "frame " << row.frame;
        // The body follows one physics step behind its tween.
        EXPECT_NEAR(m.transform().LocalPosition().x, m.localX, 0.03f) << "frame " << row.frame;
    }
    m.gameObject().SetActive(false);
    EXPECT_FALSE(m.mover.IsActive());
}

TEST_F(MovingObjectsTest, BreakingShelfTiltsOnceAndAgainAfterAReenable) {
    AddRoom("t/shelf", RoomWith(R"({"kind": "breakRightMover", "position": [4, 2, 0],
        "size": [1.6, 0.15, 1], "books": [{"position": [0.4, 0.3, 0]}]})"));
    RoomDef& room = Build("t/shelf");
    auto& shelf = Only<BreakRightMover>(room);
    auto& book = Only<RoomObjectResetter>(room);
    Frames(1);
    EXPECT_TRUE(book.rb->IsKinematic());
    shelf.OnCollisionEnter(Touch());
    EXPECT_EQ(ActivatedObjects(), 1);
    EXPECT_FALSE(book.rb->IsKinematic());  // the books fall
    struct Row {
        int frame;
        float angle;
    };
    int at = 0;
    for (Row row : {Row{90, -21.2132f}, Row{180, -30.0f}}) {
        Frames(row.frame - at);
        at = row.frame;
        EXPECT_NEAR(shelf.angle, row.angle, 0.01f) << "frame " << row.frame;
    }
    EXPECT_TRUE(shelf.triggered);
    Frames(1);
    EXPECT_NEAR(shelf.transform().EulerAngles().z, 330.0f, 0.05f);
    shelf.OnCollisionEnter(Touch());  // broken: nothing more
    EXPECT_EQ(ActivatedObjects(), 1);

    // A shelf switched off half-way through a tilt stops, stands up again and breaks anew.
    shelf.gameObject().SetActive(false);
    shelf.gameObject().SetActive(true);
    shelf.OnCollisionEnter(Touch());
    Frames(45);
    float half = shelf.angle;
    EXPECT_LT(half, -5.0f);
    shelf.OnCollisionEnter(Touch());  // hit while tilting: no restart
    shelf.gameObject().SetActive(false);
    EXPECT_FALSE(shelf.tweenRot.IsActive());
    Frames(30);
    EXPECT_EQ(shelf.angle, half);
    EXPECT_EQ(shelf.transform().LocalRotation(), Quaternion::Identity());
    shelf.gameObject().SetActive(true);
    EXPECT_FALSE(shelf.triggered);
    shelf.OnCollisionEnter(Touch());
    Frames(180);
    EXPECT_NEAR(shelf.angle, -30.0f, 0.01f);
    EXPECT_EQ(ActivatedObjects(), 3);
}

TEST_F(MovingObjectsTest, FallingChairTipsOncePausesOnlyWhileTippingAndFalls) {
    AddRoom("t/chairs", RoomWith(R"({"kind": "faillingChair", "position": [4, 0, 0],
        "size": [0.8, 0.9, 0.8]},
        {"kind": "faillingChair", "position": [8, 0, 0], "size": [0.8, 0.9, 0.8],
         "whenToRotate": "OnContactEnd"})"));
    RoomDef& room = Build("t/chairs");
    auto chairs = room.gameObject().GetComponentsInChildren<FaillingChair>(true);
    ASSERT_EQ(chairs.size(), 2u);
    FaillingChair& onBegin = *chairs[0];
    FaillingChair& onEnd = *chairs[1];
    Frames(1);

    onBegin.PauseFallingChair();  // before it tips: nothing to hold
    EXPECT_FALSE(onBegin.inRotate);
    onBegin.OnCollisionEnter(Touch());
    onBegin.OnCollisionEnter(Touch());
    EXPECT_TRUE(onBegin.inRotate);
    EXPECT_EQ(ActivatedObjects(), 1);
    Frames(30);
    onBegin.PauseFallingChair();
    Frames(1);  // the last physics rotation asked for is made in this step
    const float mid = onBegin.transform().EulerAngles().z;
    EXPECT_NEAR(mid, 22.5f, 0.5f);  // half-way through the in-out sine
    Frames(30);
    EXPECT_NEAR(onBegin.transform().EulerAngles().z, mid, 0.5f);
    room.ResumeChairs();
    Frames(40);
    EXPECT_FALSE(onBegin.rBody->IsKinematic());  // it falls freely now

    // Tipping on exit counts no task.
    onEnd.OnCollisionEnter(Touch());
    EXPECT_FALSE(onEnd.inRotate);
    onEnd.OnCollisionExit(Touch());
    EXPECT_TRUE(onEnd.inRotate);
    EXPECT_EQ(ActivatedObjects(), 1);
    onEnd.gameObject().SetActive(false);
    EXPECT_FALSE(onEnd.inRotate);
    EXPECT_TRUE(onEnd.rBody->IsKinematic());
}

TEST_F(MovingObjectsTest, FadingShelfIsSolidFromEachFadeInToTheEndOfTheFadeOut) {
    AddRoom("t/fade", RoomWith(R"({"kind": "shelfTransparent", "position": [4, 2, 0],
        "size": [1.5, 0.15, 1], "startDelay": 1, "delayBetweenFade": 2, "fadeInOutSpeed": 1})"));
    RoomDef& room = Build("t/fade");
    auto& shelf = Only<ShelfTransparent>(room);
    auto& renderer = shelf.gameObject().AddComponent<MeshRenderer>(
        Mesh::Box(), Material::Create("glass", Color::White()));
    shelf.renderer = &renderer;
    Collider& collider = *shelf.GetComponent<Collider>();
    auto alpha = [&] { return renderer.GetMaterials()[0]->GetFloat("_Transparency", 1); };
    collider.SetEnabled(false);
    renderer.GetMaterials()[0]->SetFloat("_Transparency", 0);
    struct Row {
        double t;
        bool solid;
        float alpha;
    };
    // Start runs in the first frame; the loop waits 1 s, fades in over 1 s, holds 2 s, fades
    // out over 1 s and is off for 2 s.
    int at = 0;
    for (Row row : {Row{0.5, false, 0}, Row{1.55, true, 0.5f}, Row{2.5, true, 1},
                    Row{4.55, true, 0.5f}, Row{5.5, false, 0}, Row{7.55, true, 0.5f}}) {
        int frame = static_cast<int>(std::lround(row.t * 60));
        Frames(frame - at);
        at = frame;
        EXPECT_EQ(collider.Enabled(), row.solid) << "t " << row.t;
        EXPECT_NEAR(alpha(), row.alpha, 0.08f) << "t " << row.t;
    }
}

// The carriers: the bottle rides while it touches them, may be kicked again at once, and is let
// go only by the carrier it rides.
TEST_F(MovingObjectsTest, CarriersTakeTheBottleAlongOnceAndLetItGo) {
    AddRoom("t/cars", RoomWith(R"({"kind": "monsterCar", "position": [4, 0.5, 0],
        "size": [2, 1, 1.2], "destinationX": 9, "duration": 2},
        {"kind": "copCar", "position": [14, 0.5, 0], "size": [2, 1, 1.2], "destinationX": 18,
         "duration": 2})"));
    RoomDef& room = Build("t/cars");
    auto& truck = Only<MonsterCar>(room);
    auto& cop = Only<CopCar>(room);
    bottle->DisableJumps();
    truck.OnCollisionEnter(Touch());
    EXPECT_EQ(bottle->transform().Parent(), &truck.transform());
    EXPECT_EQ(bottle->Jumps(), 0);
    EXPECT_TRUE(truck.moving);
    EXPECT_EQ(ActivatedObjects(), 1);
    EXPECT_TRUE(truck.carLight->ActiveSelf());
    for (const auto& wheel : truck.wheels) {  // 0.7 across, standing on the floor
        EXPECT_NEAR(wheel->transform().Position().y, 0.35f, 1e-4f);
    }
    // The wheels spin in their plane: their discs keep facing the camera (axle along z).
    auto axles = [&] {
        std::vector<Vector3> out;
        for (const auto& wheel : truck.wheels) {
            Transform* disc = wheel->transform().Find("Tread");
            out.push_back(disc ? disc->Rotation() * Vector3::Up() : Vector3{});
        }
        return out;
    };
    const Vector3 offset = bottle->transform().Position() - truck.transform().Position();
    Frames(20);
    for (const Vector3& axle : axles()) {
        EXPECT_NEAR(std::abs(axle.z), 1, 1e-3f) << axle.x << " " << axle.y;
    }
    Frames(40);
    const float truckX = truck.transform().Position().x;
    EXPECT_GT(truckX, 5.5f);
    EXPECT_NEAR(bottle->transform().Position().x - truckX, offset.x, 0.05f);
    truck.OnCollisionEnter(Touch());  // a second contact does not start it again
    EXPECT_EQ(truck.rotateTweens.size(), 2u);
    EXPECT_EQ(ActivatedObjects(), 1);
    Frames(70);
    EXPECT_NEAR(truck.transform().Position().x, 9, 1e-3f);

    // The bottle moves over to the police car: leaving the truck does not take it off the car.
    cop.OnCollisionEnter(Touch());
    EXPECT_EQ(bottle->transform().Parent(), &cop.transform());
    truck.OnCollisionExit(Touch());
    EXPECT_EQ(bottle->transform().Parent(), &cop.transform());
    EXPECT_FALSE(truck.carLight->ActiveSelf());
    Frames(13);
    EXPECT_TRUE(cop.lightsOn);
    EXPECT_NE(cop.redLight->ActiveSelf(), cop.blueLight->ActiveSelf());
    cop.OnCollisionExit(Touch());
    EXPECT_EQ(bottle->transform().Parent(), nullptr);
    EXPECT_FALSE(cop.lightsOn);

    // A disable stops the car; enabled again it may move again.
    cop.gameObject().SetActive(false);
    EXPECT_FALSE(cop.moving);
    EXPECT_FALSE(cop.moveTween.IsActive());
}

TEST_F(MovingObjectsTest, EndlessReviveResetsSkateboardsOfLiveRoomsOnly) {
    AddRoom("t/skate", RoomWith(R"({"kind": "skateboardMover", "position": [4, 0.1, 0],
        "size": [1, 0.1, 0.5], "destinationX": 10, "duration": 2})"));
    RoomDef& room = Build("t/skate");
    auto& board = Only<SkateboardMover>(room);
    Frames(1);
    EXPECT_EQ(GameManager::EndlessReviveAction().ListenerCount(), 1u);
    board.OnTriggerEnter(*bottle->GetComponent<Collider>());
    EXPECT_EQ(bottle->transform().Parent(), &board.transform());
    Frames(60);
    EXPECT_GT(board.transform().Position().x, 5);
    board.OnTriggerExit(*bottle->GetComponent<Collider>());
    EXPECT_EQ(bottle->transform().Parent(), nullptr);

    GameManager::EndlessReviveAction().Invoke();
    EXPECT_FALSE(board.moving);
    EXPECT_EQ(board.transform().Position().x, 4);
    Frames(60);
    EXPECT_EQ(board.transform().Position().x, 4);             // stopped
    board.OnTriggerEnter(*bottle->GetComponent<Collider>());  // the next entry starts it again
    EXPECT_TRUE(board.moving);

    // Every enable adds one handler, every disable removes it; a gone room leaves none behind.
    board.gameObject().SetActive(false);
    board.gameObject().SetActive(true);
    EXPECT_EQ(GameManager::EndlessReviveAction().ListenerCount(), 1u);
    scene.Destroy(room.gameObject());
    Frames(1);
    EXPECT_EQ(GameManager::EndlessReviveAction().ListenerCount(), 0u);
    GameManager::EndlessReviveAction().Invoke();
}

}  // namespace
}  // namespace bh
