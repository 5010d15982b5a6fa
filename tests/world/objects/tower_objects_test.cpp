// The tower-jump level objects: stars, walls, platform copies, side platforms, tutorial hints.
#include <gtest/gtest.h>

#include "gameplay/gameplay_seams.h"
#include "platform/render.h"
#include "world/objects/PlatformSide.h"
#include "world/objects/TowerJumpMovingPlatform.h"
#include "world/objects/TowerJumpStar.h"
#include "world/objects/TowerJumpTutorialTrigger.h"
#include "world/objects/TowerJumpWalls.h"
#include "world/objects/room_objects_fixture.h"

namespace bh {
namespace {

const char* kTower = R"({
  "anchors": {"startPoint": [0, 0, 0], "endPoint": [0, 0, 0], "spawnPoint": [-1, 0.6, 0]},
  "colliders": [{"name": "floor", "position": [0, -0.5, 0], "size": [8, 1, 4],
                 "layer": "Ground"}],
  "objects": [
    {"kind": "towerJumpStar", "position": [0, 4, 0]},
    {"kind": "towerJumpStar", "position": [1, 8, 0]},
    {"kind": "towerJumpStar", "position": [-1, 12, 0]},
    {"kind": "towerJumpWalls", "leftX": -3.25, "rightX": 3.25, "y": 10, "size": [0.3, 20, 3]},
    {"kind": "towerJumpMovingPlatform", "position": [0, 6, 0], "size": [1.4, 0.15, 1.2],
     "randomTime": false},
    {"kind": "platformSide", "side": "Left", "position": [-2.8, 3, 0], "size": [0.8, 0.15, 1]},
    {"kind": "platformSide", "side": "Right", "position": [2.8, 3, 0], "size": [0.8, 0.15, 1]},
    {"kind": "towerJumpTutorialTrigger", "position": [0, 2, 0], "size": [1, 1, 2],
     "tutorialType": "Coin", "coinPosition": [0, 4, 0]}
  ]
})";

// Answers that a tutorial exists, so a hint that fails to appear was held back elsewhere. Each
// call is kept as text with the height cut to a whole number: y 4 becomes "coin 4".
class RecordingTutorials : public IGameplayTutorials {
  public:
    std::vector<std::string> shown;
    bool HasTowerJumpTutorial() const override { return true; }
    void ShowTowerJumpCoinTutorial(const Vector3& p) override {
        shown.push_back("coin " + std::to_string(static_cast<int>(p.y)));
    }
};

class CountingHud : public IGameplayHud {
  public:
    int updates = 0;
    void UpdateTowerJumpStars() override { ++updates; }
};

struct TowerObjectsTest : test::RoomObjectsTest {
    RecordingTutorials tutorials;
    CountingHud hud;
    TowerObjectsTest() {
        container.BindInstance<IGameplayTutorials>(tutorials);
        container.BindInstance<IGameplayHud>(hud);
        // The tutorial flags are static and outlive a test, so they are reset here and again in
        // the destructor.
        ResetTutorialFlags();
        Frames(1);
        MakeBottle({-1, 0.6f, 0});
        bottle->Freeze();
    }
    ~TowerObjectsTest() override { ResetTutorialFlags(); }
    RoomDef& BuildTower(int width, int height) {
        ScreenInfo screen = engine.GetInput().Screen();
        screen.width = width;
        screen.height = height;
        // The screen size is set before the room is built because the side platforms depend on it.
        // Starting from the current ScreenInfo keeps its other fields.
        engine.GetInput().SetScreen(screen);
        AddRoom("t/tower", kTower);
        RoomDef& room = Build("t/tower");
        Frames(2);
        return room;
    }
};

TEST_F(TowerObjectsTest, StarsCountOnceEachAndRateTheLevel) {
    RoomDef& room = BuildTower(1080, 1920);
    auto stars = room.gameObject().GetComponentsInChildren<TowerJumpStar>(true);
    ASSERT_EQ(stars.size(), 3u);
    PlaceBottle({0, 4, 0});
    // Moves off the star, so the next placement is a new arrival at the same spot.
    PlaceBottle({0, 2.6f, 0});
    PlaceBottle({0, 4, 0});  // the same star again
    EXPECT_EQ(GameManager::TowerJumpStars, 1);
    // Index 0 is taken to be the star at y 4, so the search must return stars in JSON order.
    EXPECT_FALSE(stars[0]->root->ActiveSelf());
    EXPECT_TRUE(stars[0]->vfx->ActiveSelf());
    PlaceBottle({1, 8, 0});
    PlaceBottle({-1, 12, 0});
    EXPECT_EQ(GameManager::TowerJumpStars, 3);
    // Four placements land on a star but only three updates are expected: the repeat must not
    // refresh the HUD.
    EXPECT_EQ(hud.updates, 3);
}

TEST_F(TowerObjectsTest, WallsSendTheBottleToTheOtherSideAtItsHeight) {
    BuildTower(1080, 1920);
    PlaceBottle({3.3f, 7.5f, 0}, 1);
    // The left wall's inner face is at -3.25 + 0.3 / 2 = -3.1, and a further 0.45 puts the bottle
    // at -2.65. The return trip mirrors this at 2.65.
    EXPECT_NEAR(bottle->transform().Position().x, -3.25f + 0.15f + 0.45f, 1e-4f);
    EXPECT_NEAR(bottle->transform().Position().y, 7.5f, 1e-3f);
    PlaceBottle({-3.3f, 9, 0}, 1);
    EXPECT_NEAR(bottle->transform().Position().x, 3.25f - 0.15f - 0.45f, 1e-4f);
}

TEST_F(TowerObjectsTest, MovingPlatformIsDrawnAtBothEdgesOfTheTower) {
    RoomDef& room = BuildTower(1080, 1920);
    auto& platform = *room.gameObject().GetComponentInChildren<TowerJumpMovingPlatform>(true);
    // The room's look stands in for the dressing of the game scene.
    GameObject& look = scene.CreateGameObject("Visual", &platform.transform());
    look.AddComponent<MeshRenderer>(Mesh::Box(), Material::Create("board", Color::White()));
    // The look must be assigned before Start, which is called by hand here so that the copies
    // exist for the checks below.
    platform.fakePlatform = &look;
    platform.Start();
    ASSERT_TRUE(platform.LeftCopy());
    ASSERT_TRUE(platform.RightCopy());
    const float x = look.transform().Position().x;
    // The offset is the distance between the walls, 3.25 - (-3.25) = 6.5.
    EXPECT_NEAR(platform.LeftCopy()->transform().Position().x, x - 6.5f, 1e-4f);
    EXPECT_NEAR(platform.RightCopy()->transform().Position().x, x + 6.5f, 1e-4f);
    EXPECT_TRUE(platform.RightCopy()->ActiveSelf());
    EXPECT_EQ(platform.RightCopy()->GetComponent<Collider>(), nullptr);
    Frames(60);  // the copies ride with the platform
    const float moved = look.transform().Position().x;
    // Without real movement, the next check would pass even for copies that stay put.
    EXPECT_NE(moved, x);
    EXPECT_NEAR(platform.RightCopy()->transform().Position().x, moved + 6.5f, 1e-4f);
}

TEST_F(TowerObjectsTest, SidePlatformsExistOnlyOnWideScreens) {
    struct Case {
        int width, height;
        bool shown;
    };
    // Width is the same in both cases, so only the ratio differs: 0.5625 hides the sides, about
    // 0.667 shows them.
    for (Case c : {Case{1080, 1920, false}, Case{1080, 1620, true}}) {
        RoomDef& room = BuildTower(c.width, c.height);
        // Passing true includes inactive objects; the hidden sides must still be found to be
        // checked.
        auto sides = room.gameObject().GetComponentsInChildren<PlatformSide>(true);
        ASSERT_EQ(sides.size(), 2u);
        for (PlatformSide* side : sides) {
            EXPECT_EQ(side->gameObject().ActiveSelf(), c.shown) << c.width << "x" << c.height;
        }
        scene.Destroy(room.gameObject());
        Frames(1);
    }
}

TEST_F(TowerObjectsTest, TutorialHintWaitsForTheTutorialAndShowsOnce) {
    BuildTower(1080, 1920);
    PlaceBottle({0, 2, 0});
    EXPECT_TRUE(tutorials.shown.empty());
    EXPECT_TRUE(bottle->IsFrozen());  // frozen by the fixture, not by the hint
    PlaceBottle({0, 5, 0});
    // Enabled while the bottle is away from the trigger, so the hint has to come from the next
    // arrival.
    TowerJumpTutorialFlags::TutorialEnabled = true;
    PlaceBottle({0, 2, 0});
    // The 4 is the height of coinPosition, not of the trigger, which sits at y 2.
    EXPECT_EQ(tutorials.shown, std::vector<std::string>{"coin 4"});
    PlaceBottle({0, 5, 0});
    PlaceBottle({0, 2, 0});
    EXPECT_EQ(tutorials.shown.size(), 1u);
}

}  // namespace
}  // namespace bh
