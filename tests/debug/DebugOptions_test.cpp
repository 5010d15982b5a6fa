// The debug console's options in the running game: each option's effect on the record (value
// before, after, and whether the change is in the store after the frame), the scene actions,
// the read-outs, the hooks of the two screen actions, and the options with no game behind them.
#include "debug/DebugOptions.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/BannerBackground.h"
#include "app/game_app.h"
#include "app/startup_world.h"
#include "data/data_persistence_service.h"
#include "data/debug_actions.h"
#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "meta/meta_events.h"
#include "platform/clock.h"
#include "platform/debug_console.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/prefs_memory.h"
#include "platform/ui_image.h"
#include "world/WorldControl.h"

namespace bh {
namespace {

// Runs the whole game headless with its data in a temporary directory. Each test calls Start
// itself, so it can first choose the mode or clear the directory. The game is declared after the
// directory and is therefore destroyed before it.
struct DebugOptionsRun : ::testing::Test {
    test::TempDir dir{"bh_debug_options"};
    std::unique_ptr<GameApp> app;
    std::vector<nlohmann::json> events;

    // Only the text "offline" has an effect; anything else starts the game normally.
    void Start(const std::string& extraArgs = "") {
        AppOptions options;
        options.headless = true;
        options.dataDir = dir.path.string();
        options.offline = extraArgs == "offline";
        app = std::make_unique<GameApp>(options, std::make_unique<TestClock>());
        ASSERT_EQ(app->Init(), "");
        Frames(2);
    }
    // Every frame advances by a fixed 1/60 second, so 60 frames are one second of game time
    // whatever the speed of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Frame(1.0 / 60.0);
        }
    }
    IGameDataService& Data() { return app->GetContainer().Resolve<IGameDataService>(); }
    // The record as the store holds it now.
    GameDataDto Stored() {
        // A second persistence service reads the same preferences, so the result shows what was
        // written and not the live record that Data() returns. The id has to be the one the game
        // saves under.
        DataPersistenceService persistence(app->Prefs(), app->Clock(), "001");
        return persistence.Load();
    }
    // Runs an option that must succeed and returns the value read back after it. The console
    // reports a refusal as a non-empty text, so tests that expect one call the console directly.
    std::string Run(const std::string& option, const std::string& value = "") {
        std::string after;
        std::string error = app->Console().Run(option, value, after);
        EXPECT_EQ(error, "") << option;
        return after;
    }
};

TEST_F(DebugOptionsRun, EachOptionChangesTheRecordAsTheTableSays) {
    struct Row {
        const char* option;
        const char* value;
        // May be null; otherwise it prepares the record before the option runs, and the result is
        // saved.
        std::function<void(IGameDataService&)> setup;
        // Applied to both the live record and the stored one, so that the two can be compared.
        std::function<int(const GameDataDto&)> read;
        int before;
        int after;
        bool saved;  // the change is in the store once the frame has ended
    };
    // Progress is kept per world, and the level is counted over all of them from 1: level 12 is a
    // total of 11, and levels 1, 0 and -3 all give 0.
    auto totalProgress = [](const GameDataDto& d) {
        int total = 0;
        for (const auto& [world, progress] : d.CurrentProgress) {
            total += progress;
        }
        return total;
    };
    // Looks the key up without inserting it; a missing entry counts as 0. The captured pointer
    // stays valid because the callers pass string literals.
    auto daily = [](const char* kind) {
        return [kind](const GameDataDto& d) {
            auto it = d.DailyTaskProgression.find(kind);
            return it == d.DailyTaskProgression.end() ? 0 : it->second;
        };
    };
    auto lives = [](int n) {
        return [n](IGameDataService& data) {
            data.ChallengeService().SetChallengeHealth(n);
            data.ChallengeService().SetChallengeHealthTimer(200);  // no life due yet
        };
    };
    auto progressAt = [](int level) {
        return [level](IGameDataService&) {
            if (WorldControl* w = WorldControl::Instance()) {
                w->SetCurrentProgressCheats(level);
            }
        };
    };
    // Rows marked false change the live record and leave the store as it was. The last row shows
    // that an option's value need not be what the record holds: SessionGamesPlayed is given 4, but
    // GamesPlayed goes from 0 to 1.
    const Row rows[] = {
        {"Add1000Gems", "", nullptr, [](const GameDataDto& d) { return d.Gems; }, 0, 1000, true},
        {"Level", "12", nullptr, totalProgress, 0, 11, false},
        {"Level", "1", progressAt(5), totalProgress, 5, 0, false},
        {"Level", "0", progressAt(5), totalProgress, 5, 0, false},
        {"Level", "-3", progressAt(5), totalProgress, 5, 0, false},
        {"InfiniteChallengeHealth", "true", lives(2),
         [](const GameDataDto& d) { return d.ChallengeHealth; }, 2, 5, true},
        {"InfiniteChallengeHealth", "false", lives(2),
         [](const GameDataDto& d) { return d.ChallengeHealth; }, 2, 2, false},
        {"Jumps", "7", nullptr, daily("jump"), 0, 7, false},
        {"Jumps", "-1", nullptr, daily("jump"), 0, 0, false},
        {"RewardedWatched", "3", nullptr, daily("watchRewarded"), 0, 3, false},
        {"DoubleJumps", "4", nullptr, daily("doubleJump"), 0, 4, false},
        {"ActivateObjects", "2", nullptr, daily("activateObj"), 0, 2, false},
        {"CompleteInsideLevel", "6", nullptr, daily("completeInside"), 0, 6, false},
        {"CompleteOutsideLevel", "8", nullptr, daily("completeOutside"), 0, 8, false},
        {"CompleteAny", "9", nullptr, daily("completeLevels"), 0, 9, false},
        {"SessionGamesPlayed", "4", nullptr, [](const GameDataDto& d) { return d.GamesPlayed; }, 0,
         1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.option) + " " + row.value);
        // The running game is destroyed before its directory is removed, and the next one starts
        // from an empty directory, so no row sees the changes of another.
        app.reset();
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        Start();
        if (row.setup) {
            row.setup(Data());
            // The prepared state has to be in the store as well, since both records are compared
            // with the same starting value below.
            Data().SaveAll();
            Frames(1);
        }
        EXPECT_EQ(row.read(Data().GetData()), row.before);
        EXPECT_EQ(row.read(Stored()), row.before);
        Run(row.option, row.value);
        Frames(1);
        EXPECT_EQ(row.read(Data().GetData()), row.after);
        // For an unsaved row the store must still hold the old value; this would catch an option
        // that starts to save.
        EXPECT_EQ(row.read(Stored()), row.saved ? row.after : row.before);
    }
}

TEST_F(DebugOptionsRun, SettersReadBackWhatTheyChanged) {
    Start();
    // Without a value a setter only reads: a new game has a total progress of 0, which is level 1.
    EXPECT_EQ(Run("Level"), "1");
    EXPECT_EQ(Run("Level", "12"), "12");
    Frames(1);
    // The total of 11 for level 12 is spread over the worlds in order, 10 in the first and 1 in
    // the second.
    EXPECT_EQ(Run("CurrentProgress"), "{House=10,Park=1}");
    EXPECT_EQ(Run("Jumps", "5"), "5");
    EXPECT_EQ(Run("Jumps", "-1"), "5");  // ignored: the current daily count
    EXPECT_EQ(Run("SessionGamesPlayed", "4"), "4");
    EXPECT_EQ(Run("InfiniteChallengeHealth", "true"), "true");
    // Besides refilling the lives, the option sets this static switch, which the game's other code
    // can read.
    EXPECT_TRUE(GameManager::InfiniteChallengeHealth);
    EXPECT_EQ(Run("InfiniteChallengeHealth", "false"), "false");
    EXPECT_FALSE(GameManager::InfiniteChallengeHealth);
}

TEST_F(DebugOptionsRun, ReadOutsShowTheLabelsAndTheSkipLevelFeature) {
    Start();
    EXPECT_EQ(Run("ABGroup"), "undefined");
    EXPECT_EQ(Run("ABTest"), "undefined");
    EXPECT_EQ(Run("CombinedAB"), "undefined");
    // 3 is the answer with nothing stored. The stored number is read on each call, so the 5 below
    // shows without a restart.
    EXPECT_EQ(Run("SkipLevelAfterFail"), "3");
    app->Prefs().SetInt("skip_level_after_fail", 5);
    EXPECT_EQ(Run("SkipLevelAfterFail"), "5");
    GameManager::failCount = 2;
    EXPECT_EQ(Run("FailCount"), "2");
    EXPECT_EQ(Run("IsTutorialLevel"), GameManager::TutorialLevel ? "true" : "false");
    // Read-outs take no value.
    std::string after;
    EXPECT_NE(app->Console().Run("ABGroup", "x", after), "");
    EXPECT_NE(app->Console().Run("FailCount", "3", after), "");
}

TEST_F(DebugOptionsRun, InfiniteLivesRefillThroughTheLivesPopUp) {
    Start();
    Data().ChallengeService().SetChallengeHealth(1);
    Data().ChallengeService().SetChallengeHealthTimer(200);
    // One announcement with the final count is expected, not one for each life between 1 and 5.
    std::vector<int> announced;
    ScopedConnection c = MetaEvents::LivesChanged().Add([&](int n) { announced.push_back(n); });
    Run("InfiniteChallengeHealth", "true");
    EXPECT_EQ(Data().ChallengeService().ChallengeHealth(), 5);
    // The popup's one way of changing the count ran, so the lives shown follow.
    EXPECT_EQ(announced, std::vector<int>{5});
}

TEST_F(DebugOptionsRun, SceneActionsReachTheGame) {
    Start();
    // The banner background switches on the frame after the action, and off again.
    BannerBackground* banner = BannerBackground::Instance();
    ASSERT_NE(banner, nullptr);
    Run("ShowBannerBackground");
    Frames(2);
    EXPECT_TRUE(banner->backgroundImage->gameObject().ActiveSelf());
    Run("HideBannerBackground");
    Frames(2);
    EXPECT_FALSE(banner->backgroundImage->gameObject().ActiveSelf());

    // Each start replaces the boss type of the one before, and a replay goes back to none.
    Run("StartTimeBossLevel");
    EXPECT_EQ(GameManager::BossLevelType, BossLevelType::Time);
    Run("StartJumpsBossLevel");
    EXPECT_EQ(GameManager::BossLevelType, BossLevelType::Jumps);
    Run("ReplayLevel");
    EXPECT_EQ(GameManager::BossLevelType, BossLevelType::None);

    Run("WinLevel");
    Frames(1);
    ASSERT_NE(GamePlayControl::Instance(), nullptr);
    EXPECT_TRUE(GamePlayControl::Instance()->IsWon());
}

TEST_F(DebugOptionsRun, ScreenActionsReachTheScreensThatListen) {
    Start();
    // Counts the skins still locked in the live record, so the same check serves before and after
    // the shop is opened.
    auto lockedSkins = [this] {
        int locked = 0;
        for (const auto& state : Data().GetData().BottlesStates) {
            locked += state.isUnlocked ? 0 : 1;
        }
        return locked;
    };
    Run("UnlockAllBottles");  // the shop was never opened: nothing
    EXPECT_GT(lockedSkins(), 0);

    // The tasks screen listens from start-up: every task on offer is completed.
    ITaskProgressService& tasks = Data().TaskProgressService();
    // The names are copied, and slots without a task are skipped, as they have no count to check.
    std::vector<std::string> offered;
    for (const OptionalText& kind : tasks.GetSavedDailyTasks()) {
        if (kind && !kind->empty()) {
            offered.push_back(*kind);
        }
    }
    // With nothing on offer the loop at the end would pass without checking anything.
    ASSERT_FALSE(offered.empty());
    // A listener of the test's own shows that the action is raised exactly once and that the tasks
    // screen does not have to be its only listener.
    int extra = 0;
    ScopedConnection listener = DebugActions::CompleteAllTasksAction().Add([&] { ++extra; });
    Run("CompleteAllTasks");
    EXPECT_EQ(extra, 1);
    for (const std::string& kind : offered) {
        EXPECT_GE(tasks.GetDailyTaskCompletion(kind), 1000) << kind;
    }

    // Once the shop has been opened it unlocks every skin (the menu's buttons answer once the
    // consent windows are answered).
    ASSERT_TRUE(app->ClickByPath("PrivacyWindow/AcceptButton", 0));
    // The second consent window appears some time after the first is accepted. The wait ends as
    // soon as its button exists, or after 600 frames, which is ten seconds of game time; if it
    // never came, the click below fails the test.
    for (int i = 0; i < 600 && !app->GetEngine().GetScene().Find("ConsentLayer/AcceptButton");
         ++i) {
        Frames(1);
    }
    ASSERT_TRUE(app->ClickByPath("ConsentLayer/AcceptButton", 0));
    Frames(10);
    ASSERT_TRUE(app->ClickByPath("UI/Screens/MainMenuScreen/Content/ShopButton", 0));
    Frames(3);
    // The same option that did nothing above now finds the shop listening.
    Run("UnlockAllBottles");
    EXPECT_EQ(lockedSkins(), 0);
}

TEST_F(DebugOptionsRun, TheSdkActionsLogTheirAnswers) {
    Start("offline");
    test::LogCapture log;
    Run("SDKVersions");
    Run("LoadTestSuite");
    Frames(5);  // the inspector answers on the SDK's thread, the warning comes on the main one
    // The order of the two messages does not matter: each flag stays set once any entry matches.
    // The warning is matched by its beginning only.
    bool version = false, inspector = false;
    for (const auto& e : log.Entries()) {
        version = version || e.message == "Social network: v16.0";
        inspector = inspector || (e.level == LogLevel::Warning &&
                                  e.message.find("ad inspector closed with an error") == 0);
    }
    EXPECT_TRUE(version);
    EXPECT_TRUE(inspector);
}

TEST(DebugOptionsTest, WithoutTheGameEveryOptionIsHarmless) {
    // Static state from games in earlier tests would otherwise still be within reach of the
    // options.
    DefaultServicesInstaller::ResetStatics();
    DebugConsole console;
    MemoryPreferenceStore prefs;
    // Only the console and the preferences are given; the other dependencies keep their defaults.
    DebugOptionsDeps deps;
    deps.console = &console;
    deps.prefs = &prefs;
    DebugOptions options(deps);
    // Goes through whatever is registered, so a new option is covered without a change here.
    // Settable options get a value that fits their kind; the rest are run without one, because
    // read-outs refuse any value.
    for (const DebugConsole::Group& g : console.Groups()) {
        for (const DebugOption* o : g.options) {
            std::string after;
            const std::string value = o->kind == DebugOption::Kind::Bool  ? "true"
                                      : o->kind == DebugOption::Kind::Int ? "3"
                                                                          : "";
            EXPECT_EQ(console.Run(o->name, o->Settable() ? value : "", after), "") << o->name;
        }
    }
    // Without a game the level reads 0, which differs from the 1 of a new game, and the progress
    // is an empty text instead of "{}".
    EXPECT_EQ(options.Level(), 0);
    EXPECT_EQ(options.CurrentProgress(), "");
}

}  // namespace
}  // namespace bh
