/*
 * Plays levels of the game scene over an in-memory preference store and checks how taps, crashes,
 * limits and finishes move two state machines, the manager's and the level's. The fixture binds
 * the services, builds the scene and ticks it once, which leaves a prepared level waiting for its
 * first tap. Tests then act through queued taps or direct calls on the level, bottle and manager,
 * and read back states, jump counts and progress. Playing, the game mode and the challenge kind
 * are static in GameManager, so they outlive a scene and are reset around each fixture test. The
 * last test checks the progress arithmetic without a scene.
 */
#include "gameplay/GamePlayControl.h"

#include <memory>

#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "data/game_data_service.h"
#include "gameplay/FinishTrigger.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelProgressControl.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "world/RoomLibrary.h"
#include "world/RoomTemplate.h"
#include "world/WorldControl.h"
#include "world/test_level.h"

namespace bh {
namespace {

// The game scene over two hand-made rooms of the House world; the level is 6 long with its
// finish at x 5 of the level room.
struct LevelHarness : ::testing::Test {
    LevelHarness() {
        // The statics may still hold the mode or Playing flag of an earlier test in this process,
        // so they are reset before anything reads them.
        GameManager::ResetStatics();
        engine.GetScene().SetContainer(&container);
        container.BindInstance<IPreferenceStore>(*prefs);
        container.BindInstance<IClock>(clock);
        container.BindInstance<Resources>(resources);
        container.BindInstance<Random>(random);
        container.BindInstance<EventLog>(events);
        RegisterTestRooms(container, resources);

        game = std::make_unique<GameScene>(
            GameSceneDeps{&engine, &container, prefs.get(), &clock, &resources});
        game->Build();
        // The world settings must be in place before the tick below, because the tests expect a
        // prepared level as soon as the constructor ends.
        game->World()->SetWorldsSettings(TestHouseWorlds());
        Data().Consent().SetAnalyticsConsent(true);
        engine.Tick();
    }
    ~LevelHarness() override {
        // This body runs before any member is destroyed, so the crash listeners are dropped while
        // the bottle and the scene still exist.
        game->Bottle()->OnBottleCrashed().Clear();
        GameManager::ResetStatics();
    }

    IGameDataService& Data() { return container.Resolve<IGameDataService>(); }
    GameManager& Manager() { return *game->Manager(); }
    GamePlayControl& Level() { return *game->GamePlay(); }
    BottleControl& Bottle() { return *game->Bottle(); }
    // Both phases are queued before a single tick, so a tap costs exactly one frame.
    void Tap(float x, float y = 480) {
        engine.GetInput().QueuePointer({PointerPhase::Down, {x, y}});
        engine.GetInput().QueuePointer({PointerPhase::Up, {x, y}});
        engine.Tick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick();
        }
    }

    // Destroyed last: the scene's components read its settings.
    std::unique_ptr<GameScene> game;
    std::unique_ptr<IPreferenceStore> prefs = CreateMemoryPreferenceStore();
    TestClock clock;
    Resources resources{"/nonexistent-assets"};
    Random random{3};
    EventLog events;
    // The container takes this engine's scene, so the engine has to be declared before it. Fixed
    // frame time lets tests wait by counting frames.
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Container container{engine.GetScene()};
};

TEST_F(LevelHarness, StartPreparesOneRegularLevelBehindTheMainMenu) {
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
    EXPECT_EQ(GameManager::CurrentGameMode(), GameMode::Normal);
    EXPECT_EQ(Manager().TryCount, 1);
    ASSERT_EQ(game->World()->Rooms().size(), 4u);  // empty, level (with its finish), empty, empty
    EXPECT_EQ(Level().CurrentState(), GamePlayControl::State::Undefined);
    const Vector3 p = Bottle().transform().Position();
    EXPECT_NEAR(p.x, game->World()->SpawnPoint().x, 1e-4f);
    EXPECT_NEAR(p.y, game->World()->SpawnPoint().y + 0.4f, 0.05f);
}

TEST_F(LevelHarness, TheTapThatStartsTheLevelGivesOneKick) {
    Tap(400);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GamePlay);
    EXPECT_EQ(Level().CurrentState(), GamePlayControl::State::Run);
    // One tap both starts the level and kicks. A count of 2 would mean the start and the play
    // input had each handled it.
    EXPECT_EQ(Bottle().Jumps(), 1);
    Tap(400);
    EXPECT_EQ(Bottle().Jumps(), 2);
}

// A limit failure leaves both machines in play (GamePlay and Run) with Playing cleared; the
// restart goes back to the main menu, and the tap that starts the next attempt kicks once.
TEST_F(LevelHarness, AfterALimitFailureTheNextStartingTapGivesOneKick) {
    Tap(400);
    GameManager::Playing = false;
    Manager().LevelRestart();
    ASSERT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
    // The level's own state still says Run after the restart, so it can't tell a waiting level
    // from a running one; the manager's state can.
    ASSERT_EQ(Level().CurrentState(), GamePlayControl::State::Run);
    Tap(400);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GamePlay);
    // The first attempt also had one kick, so 1 shows both that the count began anew and that the
    // starting tap was not counted twice.
    EXPECT_EQ(Bottle().Jumps(), 1);
}

TEST_F(LevelHarness, TowerJumpTapsSplitAtTheMiddlePixel) {
    Tap(400);
    GameManager::SetCurrentGameMode(GameMode::TowerJump);
    struct Case {
        float x;
        // Pixel 270 still belongs to the left half and 271 is the first of the right; 0 and 539
        // probe the far ends.
        bool forward;
    } cases[] = {{270, false}, {271, true}, {0, false}, {539, true}};
    for (const Case& c : cases) {
        // Spawning again sets the jump count back to zero, so each case must end with exactly one
        // jump.
        Bottle().SpawnAtPosition(game->World()->SpawnPoint());
        Level().Backdrop_PointerDown({c.x, 480});
        ASSERT_EQ(Bottle().Jumps(), 1) << c.x;
        // No tick runs between the kick and this line, so the velocity is what the kick itself
        // gave.
        EXPECT_EQ(Bottle().Body()->Velocity().x > 0, c.forward) << c.x;
    }
}

TEST_F(LevelHarness, ADeadBottleInTheFinishIsALossAndKicksDoNotEndItAgain) {
    Tap(400);
    Bottle().OnTouchedFireGrill();
    EXPECT_EQ(Level().CurrentState(), GamePlayControl::State::Finish);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GameFinish);
    EXPECT_FALSE(GameManager::Playing);
    // The crash has already put the level in Finish, so reaching the finish line now neither turns
    // the loss into a win nor counts a second game.
    Level().FinishLevel();
    EXPECT_FALSE(Level().IsWon());
    EXPECT_EQ(Manager().SessionGamesPlayed(), 1);
    EXPECT_EQ(Data().PlayerProgressService().GetWorldProgress(WorldType::House), 0);
}

TEST_F(LevelHarness, AWinRaisesTheWorldProgressOnceAndSurvivesACrash) {
    Tap(400);
    Level().FinishLevel();
    EXPECT_TRUE(Level().IsWon());
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GameFinish);
    // The reverse order of the loss test: a crash after the win must not take the win back or
    // change the progress of 1.
    Bottle().OnTouchedFireGrill();
    EXPECT_TRUE(Level().IsWon());
    EXPECT_EQ(Data().PlayerProgressService().GetWorldProgress(WorldType::House), 1);
    // The game-over screen opens half a second later; its tap goes on to the next level.
    Frames(31);
    // At 60 frames a second the 31 frames above make about 0.52 s, just past the delay, so the
    // screen is there to be tapped.
    GameObject* tapArea = engine.GetScene().Find("UI/Screens/GameOverScreen/Content/TapArea");
    ASSERT_NE(tapArea, nullptr);
    tapArea->GetComponent<Button>()->OnClick();
    Frames(2);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
    // The count was 1 after the first preparation, so a win followed by this tap raises it by two.
    EXPECT_EQ(Manager().TryCount, 3);
}

TEST_F(LevelHarness, AFailedLimitIsNotEndedAgainByACrashOrAKick) {
    Tap(400);
    GameManager::Playing = false;  // the HUD failed the time limit
    // With Playing cleared the tap is ignored, though both machines still say the level is in
    // play; the count stays at the starting kick.
    Tap(400);
    EXPECT_EQ(Bottle().Jumps(), 1);
    Bottle().OnTouchedFireGrill();
    EXPECT_EQ(Level().CurrentState(), GamePlayControl::State::Run);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GamePlay);
}

TEST_F(LevelHarness, EveryPreparationButAChallengeClearsTheChallengeKind) {
    ChallengeData challenge;
    challenge.type = ChallengeType::Time;
    challenge.challengeId = 3;
    challenge.levelTime = 40;
    challenge.roomPrefab = "t/level";
    Manager().PrepareSceneForChallenge(challenge, 0);
    EXPECT_EQ(GameManager::ChallengeType, ChallengeType::Time);
    EXPECT_FLOAT_EQ(GameManager::ChallengeTime, 40.0f);
    // A challenge goes straight into play, without the main menu and its starting tap.
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GamePlay);
    ASSERT_EQ(game->World()->Rooms().size(), 4u);

    Manager().PrepareSceneForEndless();
    EXPECT_EQ(GameManager::ChallengeType, ChallengeType::None);
    EXPECT_EQ(GameManager::CurrentGameMode(), GameMode::Endless);
    EXPECT_EQ(game->World()->Rooms().size(), 5u);
    EXPECT_FALSE(Manager().ReviveUsedAfter80);

    // Endless has already cleared the kind, so it is set by hand again; otherwise the check after
    // PrepareScene would pass even if that call cleared nothing.
    GameManager::ChallengeType = ChallengeType::Jumps;
    Manager().PrepareScene();
    EXPECT_EQ(GameManager::ChallengeType, ChallengeType::None);
    EXPECT_EQ(GameManager::CurrentGameMode(), GameMode::Normal);
}

TEST_F(LevelHarness, ProgressFollowsTheTravelledDistanceWithinZeroToOne) {
    Tap(400);
    LevelProgressControl& progress = Level().ProgressControl();
    // From the spawn point of room 1 (x 5) to the end of the level room (x 10).
    EXPECT_NEAR(progress.DistanceRequired, 5.0f, 1e-4f);
    Level().BottleStatusUpdate({2.5f, false});
    EXPECT_NEAR(progress.CurrentProgressNormalized, 0.5f, 1e-5f);
    // 9 of 5 would be 1.8, so the value is held at 1; the 2.5 above gives 2.5 / 5 = 0.5.
    Level().BottleStatusUpdate({9.0f, false});
    EXPECT_FLOAT_EQ(progress.CurrentProgressNormalized, 1.0f);
}

TEST(LevelProgressControlTest, ALevelWithoutLengthHasNoProgress) {
    LevelProgressControl progress;
    // The length is 0, so the distance of 5 can't be divided by it and progress has to stay 0.
    progress.Init(GameMode::Normal, 3, 0);
    progress.UpdateDistance(5);
    EXPECT_FLOAT_EQ(progress.CurrentProgressNormalized, 0.0f);
    EXPECT_EQ(progress.CurrentLevel, 3);
    progress.Init(GameMode::Normal, 3, 4);
    // Moving backwards would give -1 / 4 = -0.25, which is held at 0.
    progress.UpdateDistance(-1);
    EXPECT_FLOAT_EQ(progress.CurrentProgressNormalized, 0.0f);
    progress.Init(GameMode::Endless, 4, 100);  // endless keeps the last length
    EXPECT_FLOAT_EQ(progress.DistanceRequired, 4.0f);
}

}  // namespace
}  // namespace bh
