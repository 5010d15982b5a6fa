#include "gameplay/CameraFollow.h"

#include <gtest/gtest.h>

#include "gameplay/BottleControl.h"
#include "gameplay/FinishTrigger.h"
#include "gameplay/GameManager.h"
#include "platform/engine.h"

namespace bh {
namespace {

// A follow camera on a rig at z -10 tracking a plain object, stepped frame by frame.
struct FollowHarness : ::testing::Test {
    FollowHarness() {
        GameManager::ResetStatics();
        target.transform().SetPosition({2, 1, 0});
        rig.transform().SetPosition({0, 0, -10});
        follow = &rig.AddComponent<CameraFollow>();
        follow->trackingObject = &target;
        follow->offset = {-1, 0.5f, 0};
    }
    ~FollowHarness() override { GameManager::ResetStatics(); }

    void MoveTarget(Vector3 p) {
        target.transform().SetPosition(p);
        engine.Tick();
    }
    Vector3 Camera() const { return rig.transform().Position(); }

    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();
    GameObject& target = scene.CreateGameObject("Bottle");
    GameObject& rig = scene.CreateGameObject("Rig");
    CameraFollow* follow = nullptr;
};

TEST_F(FollowHarness, AlignPutsTheRigAtTheBottleAtTheFixedHeight) {
    EXPECT_EQ(CameraFollow::Instance(), follow);
    // Enabling aligns: x of the bottle, height 4.4, its own z.
    rig.SetActive(false);
    rig.SetActive(true);
    EXPECT_FLOAT_EQ(Camera().x, 2);
    EXPECT_FLOAT_EQ(Camera().y, CameraFollow::kHeight);
    EXPECT_FLOAT_EQ(Camera().z, -10);
    target.transform().SetPosition({7, 3, 0});
    follow->Align();
    EXPECT_FLOAT_EQ(Camera().x, 7);
    EXPECT_FLOAT_EQ(follow->lastPosition.x, 7 - follow->offset.x);
    EXPECT_FLOAT_EQ(follow->lastPosition.y, CameraFollow::kHeight - follow->offset.y);
}

TEST_F(FollowHarness, SideScrollingFollowsXOnlyAndAddsUpTheTravel) {
    follow->Align();
    const float start = follow->TotalTraveled();
    MoveTarget({3, 2, 0});
    EXPECT_FLOAT_EQ(Camera().x, 3 - follow->offset.x);
    EXPECT_FLOAT_EQ(Camera().y, CameraFollow::kHeight);  // the bottle's height is ignored
    EXPECT_FLOAT_EQ(Camera().z, -10);
    MoveTarget({6, 5, 0});
    MoveTarget({5, 0, 0});  // backwards counts negatively
    EXPECT_FLOAT_EQ(Camera().x, 6);
    // The first follow after an alignment adds the alignment's jump (lastPosition is the
    // aligned position minus the offset).
    EXPECT_NEAR(follow->TotalTraveled() - start, 6 - (2 + 1), 1e-5f);
}

TEST_F(FollowHarness, TowerJumpOnlyRisesAndStopsAboveTheFinish) {
    GameManager::SetCurrentGameMode(GameMode::TowerJump);
    follow->cameraPosition = {0.5f, 0, 0};
    follow->AlignForTowerJump();
    EXPECT_EQ(BottleControl::TeleportSkipFrames, 1);
    EXPECT_FLOAT_EQ(Camera().x, 0.5f);
    EXPECT_FLOAT_EQ(Camera().y, CameraFollow::kHeight);

    GameObject& finish = scene.CreateGameObject("Finish");
    finish.transform().SetPosition({0, 9, 0});
    finish.AddComponent<FinishTrigger>();

    struct Step {
        float bottleY, cameraY;
    } timeline[] = {
        {2.0f, 4.4f},   // below the rig: the camera stays
        {6.5f, 6.0f},   // rises to the bottle minus the offset
        {5.0f, 6.0f},   // the bottle falls back: the camera does not follow down
        {9.3f, 8.8f},   // still below the finish (9): rises
        {9.6f, 9.1f},   // crosses the finish's height
        {14.0f, 9.1f},  // above the finish: no more rising
    };
    const float before = follow->TotalTraveled();
    for (const Step& s : timeline) {
        MoveTarget({0.5f, s.bottleY, 0});
        EXPECT_NEAR(Camera().y, s.cameraY, 1e-4f) << "bottle at " << s.bottleY;
    }
    // The travel is along y in tower jump (from the aligned height minus the offset).
    EXPECT_NEAR(follow->TotalTraveled() - before, 9.1f - (4.4f - 0.5f), 1e-4f);
    BottleControl::TeleportSkipFrames = 0;
}

TEST_F(FollowHarness, AModeChangeWithoutANewAlignmentKeepsTheOldRule) {
    follow->Align();  // Normal
    GameManager::SetCurrentGameMode(GameMode::TowerJump);
    MoveTarget({4, 8, 0});
    EXPECT_FLOAT_EQ(Camera().x, 5);
    EXPECT_FLOAT_EQ(Camera().y, CameraFollow::kHeight);
    follow->AlignForTowerJump();
    MoveTarget({9, 8, 0});
    EXPECT_FLOAT_EQ(Camera().x, follow->cameraPosition.x);  // x is the tower's, not the bottle's
    EXPECT_FLOAT_EQ(Camera().y, 7.5f);
    BottleControl::TeleportSkipFrames = 0;
}

TEST_F(FollowHarness, OffsetByAspectScalesTheOffsetForTheScreenWhenItStarts) {
    engine.GetInput().SetScreen({.width = 1080, .height = 2400});
    GameObject& other = scene.CreateGameObject("OtherRig");
    auto& scaled = other.AddComponent<CameraFollow>();
    scaled.trackingObject = &target;
    scaled.offset = {-2, 1, 4};
    scaled.offsetByAspect = true;
    engine.Tick();
    const float a = (1920.0f / 1080.0f) / (2400.0f / 1080.0f);  // 0.8
    EXPECT_NEAR(scaled.offset.x, -2 * a, 1e-5f);
    EXPECT_NEAR(scaled.offset.y, 1 * a, 1e-5f);
    EXPECT_NEAR(scaled.offset.z, 4 * a, 1e-5f);
    EXPECT_EQ(CameraFollow::Instance(), &scaled);  // the last one enabled
}

}  // namespace
}  // namespace bh
