#include "gameplay/BottleControl.h"

#include <cmath>

#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace bh {
namespace {

// A bottle in empty space (no floor) on an engine with the given frame pacing.
struct BottleRig {
    explicit BottleRig(EngineOptions options) : engine(options) {
        GameManager::ResetStatics();
        engine.SetPhysics(&world);
        scene.SetContainer(&container);
        container.BindInstance<Random>(random);
        GameObject& go = scene.CreateGameObject("Bottle");
        body = &AddBottleBody(go);
        bottle = &go.AddComponent<BottleControl>();
        bottle->SpawnAtPosition({0, 10, 0});
    }
    ~BottleRig() { GameManager::ResetStatics(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick();
        }
    }
    // A contact with a surface whose normal makes `degrees` with the x axis.
    void Touch(GameObject& other, float degrees) {
        Collision c;
        c.gameObject = &other;
        c.transform = &other.transform();
        float r = degrees * Mathf::Deg2Rad;
        c.contacts.push_back({bottle->transform().Position(), {std::cos(r), std::sin(r), 0}, 0});
        bottle->OnCollisionEnter(c);
    }
    static float Tilt(const Quaternion& q) {
        float a = BottleControl::ClockwiseAngle(q);
        return std::min(a, 360.0f - a);
    }

    Engine engine;
    Scene& scene = engine.GetScene();
    PhysicsWorld world{scene};
    Container container{scene};
    Random random{7};
    Rigidbody* body = nullptr;
    BottleControl* bottle = nullptr;
};

// The headless pacing: every frame is one fixed step of 1/60 s.
struct BottleHarness : ::testing::Test, BottleRig {
    BottleHarness() : BottleRig(EngineOptions{.fixedFrameTime = true}) {}
};

TEST_F(BottleHarness, FirstKickFlipsOnceClockwiseIn0_7105SecondsAndPeaksAt0_444) {
    Frames(1);
    bottle->Kick(true, true);
    EXPECT_NEAR(bottle->JumpHalfTime(), 1.6f * 11.138f / 25.082f, 1e-5f);
    EXPECT_NEAR(bottle->JumpHalfTime(), 0.7105f, 5e-4f);
    EXPECT_FLOAT_EQ(bottle->StartAngle(), 0.0f);
    EXPECT_FLOAT_EQ(bottle->FinishAngle(), 360.0f);
    EXPECT_FLOAT_EQ(body->Velocity().y, 11.138f);

    int apexFrame = -1;
    float maxTilt = 0;
    for (int frame = 1; frame <= 50; ++frame) {
        Frames(1);
        if (apexFrame < 0 && body->Velocity().y <= 0) {
            apexFrame = frame;
        }
        maxTilt = std::max(maxTilt, Tilt(body->Rotation()));
    }
    ASSERT_GT(apexFrame, 0);
    EXPECT_NEAR(apexFrame / 60.0f, 0.444f, 1.5f / 60.0f);
    EXPECT_GT(maxTilt, 170.0f);  // it turned through upside down
    // The flip is complete after 0.7105 s and the bottle is upright again.
    EXPECT_FLOAT_EQ(bottle->JumpTimer(), bottle->JumpHalfTime());
    EXPECT_LT(Tilt(body->Rotation()), 0.5f);
    EXPECT_TRUE(bottle->IsInAir());
}

TEST_F(BottleHarness, SecondKickInTheAirTurnsTheRestOfTheTurnPlusOne) {
    bottle->Kick(true, true);
    Frames(10);
    const float a = BottleControl::ClockwiseAngle(body->Rotation());
    bottle->Kick(true, true);
    EXPECT_EQ(bottle->Jumps(), 2);
    EXPECT_NEAR(bottle->StartAngle(), a, 1e-3f);
    EXPECT_NEAR(bottle->FinishAngle(), 720.0f - a, 1e-3f);
}

TEST_F(BottleHarness, ThirdKickInTheAirIsIgnoredUnlessTheBottleHangsStill) {
    bottle->Kick(true, true);
    Frames(5);
    bottle->Kick(true, true);
    Frames(5);
    const Vector3 before = body->Velocity();
    bottle->Kick(true, true);
    EXPECT_EQ(bottle->Jumps(), 2);
    EXPECT_FLOAT_EQ(body->Velocity().y, before.y);

    // Stuck on something that did not count as a landing: the kick goes on.
    body->SetVelocity(Vector3::Zero());
    bottle->Kick(true, true);
    EXPECT_EQ(bottle->Jumps(), 3);
    EXPECT_FLOAT_EQ(body->Velocity().y, 11.138f);
}

TEST_F(BottleHarness, LandsOnlyThreeFramesAfterAKickAndNotOnAWall) {
    GameObject& table = scene.CreateGameObject("Table");
    Frames(1);
    bottle->Kick(true, true);
    for (int frame = 0; frame < 3; ++frame) {
        Touch(table, 90);
        EXPECT_TRUE(bottle->IsInAir()) << "frame " << frame << " after the kick";
        Frames(1);
    }
    // Walls and overhangs (normals within 15 degrees of horizontal, or pointing down) never land.
    for (float degrees : {0.0f, 14.5f, 165.5f, 180.0f, -90.0f, -45.0f}) {
        Touch(table, degrees);
        EXPECT_TRUE(bottle->IsInAir()) << degrees << " degrees";
        Frames(1);
    }
    Touch(table, 15.5f);
    EXPECT_FALSE(bottle->IsInAir());
    EXPECT_EQ(bottle->TotalLanded(), 1);
    EXPECT_EQ(bottle->Jumps(), 0);
}

TEST_F(BottleHarness, LandingDropsTheHorizontalSpeedAndKeepsTheVerticalOne) {
    GameObject& table = scene.CreateGameObject("Table");
    bottle->Kick(true, true);
    Frames(5);
    body->SetVelocity({3, -2, 0});
    Touch(table, 90);
    EXPECT_FALSE(bottle->IsInAir());
    EXPECT_FLOAT_EQ(body->Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->Velocity().y, -2.0f);
    EXPECT_EQ(bottle->Jumps(), 0);
    // One landing per frame.
    Touch(table, 90);
    EXPECT_EQ(bottle->TotalLanded(), 1);
}

TEST_F(BottleHarness, ReviveIsAboveThePointInThePlaneUprightWithNoLandings) {
    GameObject& table = scene.CreateGameObject("Table");
    bottle->Kick(true, true);
    Frames(5);
    Touch(table, 90);
    ASSERT_EQ(bottle->TotalLanded(), 1);
    bottle->ReviveAtPosition({3, 2, 5});
    EXPECT_NEAR(bottle->transform().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(bottle->transform().Position().y, 2.4f, 1e-5f);
    EXPECT_NEAR(bottle->transform().Position().z, 0.0f, 1e-5f);
    EXPECT_LT(Tilt(bottle->transform().Rotation()), 1e-3f);
    EXPECT_EQ(bottle->TotalLanded(), 0);
    EXPECT_EQ(bottle->CurrentState(), BottleControl::State::Grounded);
}

TEST_F(BottleHarness, EndlessFloorPenaltyCostsOneHeartPerHalfSecondWindow) {
    GameManager::SetCurrentGameMode(GameMode::Endless);
    GameManager::EndlessHealth = 2;
    GameObject& floor = scene.CreateGameObject("Floor");
    floor.SetLayer(Layers::Ground);
    Frames(1);
    Touch(floor, 90);
    EXPECT_FALSE(bottle->CanJump);
    EXPECT_TRUE(bottle->EndlessDelay());
    Frames(10);
    Touch(floor, 90);  // inside the window: ignored
    Frames(18);
    EXPECT_EQ(GameManager::EndlessHealth, 2);
    Frames(3);
    EXPECT_EQ(GameManager::EndlessHealth, 1);
    EXPECT_TRUE(bottle->CanJump);
    EXPECT_FALSE(bottle->IsDead());

    // Without hearts a floor contact kills.
    GameManager::EndlessHealth = 0;
    Touch(floor, 90);
    EXPECT_TRUE(bottle->IsDead());
    EXPECT_TRUE(GameManager::TouchedGround);
}

TEST_F(BottleHarness, EndlessPenaltyIsCancelledByDeathAndByASpawn) {
    GameManager::SetCurrentGameMode(GameMode::Endless);
    GameObject& floor = scene.CreateGameObject("Floor");
    floor.SetLayer(Layers::Ground);
    Frames(1);
    Touch(floor, 90);
    bottle->OnTouchedFireGrill();
    Frames(40);
    EXPECT_EQ(GameManager::EndlessHealth, 2);
    EXPECT_TRUE(bottle->IsDead());

    bottle->SpawnAtPosition({0, 10, 0});
    Touch(floor, 90);
    bottle->SpawnAtPosition({0, 10, 0});
    Frames(40);
    EXPECT_EQ(GameManager::EndlessHealth, 2);
    EXPECT_TRUE(bottle->CanJump);
}

TEST_F(BottleHarness, FloorContactOutsideEndlessKillsAndRaisesTheCrashOnce) {
    int crashes = 0;
    ScopedConnection c = bottle->OnBottleCrashed().Add([&] { ++crashes; });
    GameObject& floor = scene.CreateGameObject("Floor");
    floor.SetLayer(Layers::Ground);
    Frames(1);
    Touch(floor, 90);
    Touch(floor, 90);
    EXPECT_TRUE(bottle->IsDead());
    EXPECT_EQ(crashes, 1);
    bottle->Kick(true, true);
    EXPECT_EQ(bottle->Jumps(), 0);  // a dead bottle takes no kick
}

TEST_F(BottleHarness, FallingBelowTheWorldKills) {
    bottle->SpawnAtPosition({0, -0.5f, 0});
    Frames(30);
    EXPECT_TRUE(bottle->IsDead());
}

// A window run on a loaded machine gets long frames, each running several physics steps. The
// kick's flight must not depend on that: every step gets the bottle's gravity.
TEST(BottleControlFrameLength, FirstKickFliesTheSameHopAtAnyFrameLength) {
    struct Flight {
        float apexHeight;
        Vector3 endPosition;  // after 1.2 s of game time
    };
    auto fly = [](double frameSeconds) {
        BottleRig rig(EngineOptions{});
        const int frames = int(std::lround(1.2 / frameSeconds));
        rig.engine.Tick(frameSeconds);
        const float startY = rig.body->Position().y;
        rig.bottle->Kick(false, false);
        float apex = startY;
        for (int i = 0; i < frames; ++i) {
            rig.engine.Tick(frameSeconds);
            apex = std::max(apex, rig.body->Position().y);
        }
        EXPECT_FALSE(rig.bottle->IsDead()) << frameSeconds << " s frames";
        return Flight{apex - startY, rig.body->Position() - Vector3{0, startY, 0}};
    };
    const Flight reference = fly(1.0 / 60.0);
    // v^2 / 2g with the first kick's 11.138 m/s and the bottle's gravity of 25.082 m/s^2.
    EXPECT_NEAR(reference.apexHeight, 2.47f, 0.05f);
    // Frames of 3, 6 and 8 steps (8 is the engine's cap per frame).
    for (double frameSeconds : {1.0 / 20.0, 0.1, 2.0 / 15.0}) {
        const Flight flight = fly(frameSeconds);
        // Long frames see the apex only at frame ends, so up to half a frame's fall short of it.
        EXPECT_NEAR(flight.apexHeight, reference.apexHeight, 0.1f) << frameSeconds << " s frames";
        EXPECT_NEAR(flight.endPosition.x, reference.endPosition.x, 1e-3f)
            << frameSeconds << " s frames";
        EXPECT_NEAR(flight.endPosition.y, reference.endPosition.y, 1e-3f)
            << frameSeconds << " s frames";
    }
}

TEST(BottleControlFlip, ZeroDurationFlipIsCompleteAtOnce) {
    EXPECT_FLOAT_EQ(BottleControl::FlipAngle(10, 350, 0, 0, 1), 360.0f);
    EXPECT_FLOAT_EQ(BottleControl::FlipAngle(0, 360, 0.35f, 0.7f, 1), 180.0f);
    EXPECT_FLOAT_EQ(BottleControl::FlipAngle(0, 360, 2.0f, 0.7f, 0.5f), 360.0f);
}

}  // namespace
}  // namespace bh
