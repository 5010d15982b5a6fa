// The level and game analytics events: each event's name and its parameters in order with their
// types, by mode and outcome; the level name's padding; the level timer carried over a loss; the
// social-network app events of a win and a loss; the skin unlock reported once.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "analytics/AppAnalytics.h"
#include "analytics/analytics_config_controller.h"
#include "app/game_app.h"
#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelProgressControl.h"
#include "world/WorldControl.h"

namespace bh::test {
namespace {

using nlohmann::json;

// Runs a whole headless game and keeps each event line it emits as parsed JSON. A test notes
// lines.size(), calls the analytics code directly and looks only at the lines added since.
struct LevelEventsTest : ::testing::Test {
    std::unique_ptr<GameApp> app;
    std::vector<json> lines;

    void SetUp() override {
        AppOptions options;
        options.headless = true;
        app = std::make_unique<GameApp>(options, std::make_unique<TestClock>());
        // Set before Init, so events raised while the game starts are recorded too.
        app->Events().SetObserver(
            [this](const std::string& l) { lines.push_back(json::parse(l)); });
        ASSERT_EQ(app->Init(), "");
        // The controller may not exist in the first frames, so the pointer is tested before its
        // state.
        ASSERT_TRUE(RunUntil([] {
            auto* c = AnalyticsConfigController::Instance();
            return c && c->IsAnalyticsInitialized();
        }));
        // The social events depend on this consent; the win and loss test takes it back and
        // expects silence.
        Data().Consent().SetAnalyticsConsent(true);
    }
    // Mode, challenge type and tower level are static members of GameManager and outlive the app.
    // Without this reset a tower test would hand its mode to the next test in the same process.
    void TearDown() override {
        GameManager::SetCurrentGameMode(GameMode::Normal);
        GameManager::ChallengeType = ChallengeType::None;
        GameManager::TowerJumpLevelIndex = 0;
        GameManager::TowerJumpLevelId = 0;
        app->Shutdown("test");
    }
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last. The default of 600 frames is 10 s of game time.
    bool RunUntil(const std::function<bool()>& condition, int frames = 600) {
        for (int i = 0; i < frames && !condition(); ++i) {
            app->Frame(1.0 / 60);
        }
        return condition();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Frame(1.0 / 60);
        }
    }
    IGameDataService& Data() { return app->GetContainer().Resolve<IGameDataService>(); }
    GameManager& Manager() { return *app->Game()->Manager(); }
    WorldControl& World() { return *app->Game()->World(); }

    // "name(param:type, ...)" of each analytics (or social) event since `from`.
    std::vector<std::string> Shapes(size_t from, const char* type = "analytics") const {
        std::vector<std::string> out;
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i]["type"] != type || !lines[i].contains("name")) {
                continue;
            }
            // A blank follows each parameter, the last one included, which is why the expected
            // texts end in " )".
            std::string s = lines[i]["name"].get<std::string>() + "(";
            if (lines[i]["params"].is_array()) {
                for (const json& p : lines[i]["params"]) {
                    s += p["name"].get<std::string>() + ":" + p["type"].get<std::string>() + " ";
                }
            } else {
                // Social parameters are a JSON object, which the library iterates in sorted key
                // order, not in the order of sending. Capitals sort first, so World comes before
                // fb_level.
                for (auto& [k, v] : lines[i]["params"].items()) {
                    s += k + "=" + (v.is_string() ? v.get<std::string>() : v.dump()) + " ";
                }
            }
            out.push_back(s + ")");
        }
        return out;
    }
    // The value of a parameter of the last analytics event of that name.
    json Param(const std::string& event, const std::string& name) const {
        // Walks backwards so that the newest event wins. If that event lacks the parameter, the
        // search goes on to older events of the same name.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if ((*it)["type"] == "analytics" && (*it)["name"] == event) {
                for (const json& p : (*it)["params"]) {
                    if (p["name"] == name) {
                        return p["value"];
                    }
                }
            }
        }
        // Null differs from the numbers and texts the tests expect, so an absent parameter fails
        // the comparison instead of throwing.
        return nullptr;
    }
};

TEST_F(LevelEventsTest, EachLevelEventHasItsNameAndOrderedTypedParameters) {
    // The trailing blanks let these shared beginnings join with the rest of a row in the form
    // Shapes produces.
    const std::string regular =
        "ab_group:string level_name:string level_number:int level_count:int ";
    const std::string finish = regular +
                               "result:string time:int progress:int continue:int "
                               "level_type:string game_mode:string ";
    // One call to the controller and the complete list of events it must raise, in order. An empty
    // list, as for the endless win, means that the call raises nothing.
    const struct Row {
        const char* name;
        GameMode mode;
        ChallengeType challenge;
        char what;  // s: start, w: won, l: lost
        // Only the normal mode, challenges included, carries vip_camera_enabled. A lost tower
        // level raises its own event without a level_finish, and endless progress is a float where
        // the other modes send an int.
        std::vector<std::string> events;
    } rows[] = {
        {"regular start",
         GameMode::Normal,
         ChallengeType::None,
         's',
         {"level_start(" + regular +
          "level_type:string game_mode:string vip_camera_enabled:string )"}},
        {"regular won",
         GameMode::Normal,
         ChallengeType::None,
         'w',
         {"level_finish(" + finish + "vip_camera_enabled:string )"}},
        {"regular lost",
         GameMode::Normal,
         ChallengeType::None,
         'l',
         {"level_finish(" + finish + "vip_camera_enabled:string )"}},
        {"challenge won",
         GameMode::Normal,
         ChallengeType::Time,
         'w',
         {"level_finish(" + finish + "vip_camera_enabled:string )"}},
        {"tower start",
         GameMode::TowerJump,
         ChallengeType::None,
         's',
         {"level_start(" + regular + "level_type:string game_mode:string )",
          "tower_mode_level_start(ab_group:string tower_number:int game_mode:string )"}},
        {"tower won",
         GameMode::TowerJump,
         ChallengeType::None,
         'w',
         {"level_finish(" + finish + ")",
          "tower_mode_level_win(ab_group:string tower_number:int game_mode:string )"}},
        {"tower lost",
         GameMode::TowerJump,
         ChallengeType::None,
         'l',
         {"tower_mode_level_lose(ab_group:string tower_number:int )"}},
        {"endless start",
         GameMode::Endless,
         ChallengeType::None,
         's',
         {"level_start(ab_group:string level_count:int game_mode:string )",
          "end_mode_level_start(ab_group:string game_mode:string )"}},
        {"endless won", GameMode::Endless, ChallengeType::None, 'w', {}},
        {"endless lost",
         GameMode::Endless,
         ChallengeType::None,
         'l',
         {"level_finish(ab_group:string level_count:int time:int progress:float continue:int "
          "game_mode:string )",
          "end_mode_level_finish(ab_group:string game_mode:string )"}},
    };
    AnalyticsConfigController& c = *AnalyticsConfigController::Instance();
    for (const Row& row : rows) {
        // Adds the row's name to a failure message, since all rows share the same expectation
        // line.
        SCOPED_TRACE(row.name);
        GameManager::SetCurrentGameMode(row.mode);
        GameManager::ChallengeType = row.challenge;
        Frames(1);  // a tower start in the frame before does not hold back this one's
        // Taken after the mode change and the extra frame, so lines from those do not count for
        // the row.
        const size_t from = lines.size();
        const WorldType world = World().CurrentWorld();
        if (row.what == 's') {
            c.OnLevelStartedEvent(world);
        } else if (row.what == 'w') {
            c.OnLevelCompletedEvent(world);
        } else {
            c.OnLevelFailEvent(world);
        }
        EXPECT_EQ(Shapes(from), row.events);
    }
}

TEST_F(LevelEventsTest, TheValuesFollowProgressModeAndRevives) {
    AnalyticsConfigController& c = *AnalyticsConfigController::Instance();
    c.OnLevelStartedEvent(WorldType::House);
    // The first level is number 1, padded to two digits in the name.
    EXPECT_EQ(Param("level_start", "level_name"), "01_House");
    EXPECT_EQ(Param("level_start", "level_number"), 1);
    EXPECT_EQ(Param("level_start", "level_type"), "house");
    EXPECT_EQ(Param("level_start", "game_mode"), "normal");
    // Read after the first start, so the second start below must report exactly one more.
    const int count = Data().PlayerProgressService().LevelCount();

    // Total progress 12, the Park at its counter 2: no padding, the Park's own number.
    auto& progress = Data().PlayerProgressService().CurrentProgress();
    progress[WorldType::House] = 10;
    progress[WorldType::Park] = 2;
    World().SetCurrentWorld(WorldType::Park);
    // One revive must come out as a "continue" of 1 when the level is lost.
    Manager().ReviveCount = 1;
    c.OnLevelStartedEvent(WorldType::Park);
    // The name counts within the Park, 2 + 1 = 3, while level_number counts over all worlds, 10 +
    // 2 + 1 = 13.
    EXPECT_EQ(Param("level_start", "level_name"), "3_Park");
    EXPECT_EQ(Param("level_start", "level_number"), 13);
    EXPECT_EQ(Param("level_start", "level_type"), "park");
    EXPECT_EQ(Param("level_start", "level_count"), count + 1);
    c.OnLevelFailEvent(WorldType::Park);
    EXPECT_EQ(Param("level_finish", "result"), "lose");
    EXPECT_EQ(Param("level_finish", "continue"), 1);

    GameManager::SetCurrentGameMode(GameMode::TowerJump);
    GameManager::TowerJumpLevelIndex = 7;
    GameManager::TowerJumpLevelId = 31;
    Frames(1);
    c.OnLevelStartedEvent(WorldType::House);
    // In tower mode the name and number come from TowerJumpLevelIndex as it stands: 7, padded to
    // 07, with nothing added and the House's progress of 10 left out. tower_number is the level's
    // id, 31, not its index.
    EXPECT_EQ(Param("level_start", "level_name"), "07_House");
    EXPECT_EQ(Param("level_start", "level_number"), 7);
    EXPECT_EQ(Param("tower_mode_level_start", "tower_number"), 31);
    EXPECT_EQ(Param("tower_mode_level_start", "game_mode"), "towerjump");
}

TEST_F(LevelEventsTest, TheLevelTimerCarriesALostAttemptIntoTheNextLevel) {
    AnalyticsConfigController& c = *AnalyticsConfigController::Instance();
    c.OnLevelStartedEvent(WorldType::House);
    // 150 frames at 60 per second are 2.5 s, reported as 2 whole seconds.
    Frames(150);
    c.OnLevelFailEvent(WorldType::House);
    EXPECT_EQ(Param("level_finish", "time"), 2);
    Frames(300);  // not counted: no level runs
    c.OnLevelStartedEvent(WorldType::House);
    // The fraction of the lost attempt must survive: 2.5 + 1.5 gives 4, while cutting each part to
    // whole seconds first would give 2 + 1 = 3.
    Frames(90);
    c.OnLevelCompletedEvent(WorldType::House);
    EXPECT_EQ(Param("level_finish", "time"), 4);  // 2.5 s lost + 1.5 s won
    c.OnLevelStartedEvent(WorldType::House);
    // 1.5 s on its own is reported as 1. Had the win not reset the timer, 4 + 1.5 = 5.5 would be
    // reported as 5.
    Frames(90);
    c.OnLevelCompletedEvent(WorldType::House);
    EXPECT_EQ(Param("level_finish", "time"), 1);  // reset by the win
}

TEST_F(LevelEventsTest, AWinAndALossReachTheSocialNetworkWithTheWorld) {
    World().SetCurrentWorldProgressLevel(24);
    size_t from = lines.size();
    AppAnalytics::LevelFinish();
    // Two of the events carry the progress level 24 as it is, and the third counts from one, 24 +
    // 1 = 25. A loss, checked next, raises a single event.
    EXPECT_EQ(Shapes(from, "social"),
              (std::vector<std::string>{"CompleteLevel_24(World=House )",
                                        "fb_mobile_level_achieved(World=House fb_level=24 )",
                                        "Level_25_Completed(World=House )"}));
    from = lines.size();
    AppAnalytics::LevelFailed();
    EXPECT_EQ(Shapes(from, "social"), (std::vector<std::string>{"FailLevel_24(World=House )"}));
    // Without the player's analytics consent nothing reaches the social network.
    Data().Consent().SetAnalyticsConsent(false);
    // Moved on past the loss already reported, so only lines sent after the consent was withdrawn
    // count.
    from = lines.size();
    AppAnalytics::LevelFailed();
    EXPECT_TRUE(Shapes(from, "social").empty());
}

TEST_F(LevelEventsTest, ASkinUnlockIsReportedOnce) {
    AnalyticsConfigController& c = *AnalyticsConfigController::Instance();
    BottleStateData state{EBottleType::Bottle3, true, 0};
    size_t from = lines.size();
    c.SkinUnlockEvent(state, "common", "gems");
    c.SkinUnlockEvent(state, "common", "gems");
    // The range covers both calls, so a second report would make the list longer and fail.
    EXPECT_EQ(Shapes(from), (std::vector<std::string>{
                                "skin_unlock(ab_group:string skin_type:string "
                                "skin_name:string skin_rarity:string unlock_type:string )"}));
    EXPECT_EQ(Param("skin_unlock", "skin_name"), "Bottle3");
}

// Builds its own app because the fixture's SetUp waits until analytics has started, and this test
// needs the time before that.
TEST(LevelEventsGateTest, ASkinUnlockedBeforeAnalyticsStartedIsRememberedAndNeverSent) {
    AppOptions options;
    options.headless = true;
    GameApp app(options, std::make_unique<TestClock>());
    std::vector<json> lines;
    app.Events().SetObserver([&](const std::string& l) { lines.push_back(json::parse(l)); });
    ASSERT_EQ(app.Init(), "");
    // One frame is enough for the controller to exist but not for analytics to start. Both are
    // asserted below, so a change in startup timing stops the test instead of letting it pass
    // without testing the early unlock.
    app.Frame(1.0 / 60);
    AnalyticsConfigController* c = AnalyticsConfigController::Instance();
    ASSERT_TRUE(c);
    ASSERT_FALSE(c->IsAnalyticsInitialized());
    c->SkinUnlockEvent({EBottleType::Bottle5, true, 0}, "rare", "ads");
    // 120 frames are 2 s of game time, enough for analytics to start, as the assertion after the
    // loop confirms.
    for (int i = 0; i < 120; ++i) {
        app.Frame(1.0 / 60);
    }
    ASSERT_TRUE(c->IsAnalyticsInitialized());
    // Analytics now runs, but the same bottle must still produce no event.
    c->SkinUnlockEvent({EBottleType::Bottle5, true, 0}, "rare", "ads");
    // Looks at everything recorded since before Init, not just at the lines after the second call.
    for (const json& l : lines) {
        EXPECT_NE(l.value("name", ""), "skin_unlock");
    }
    auto& remembered =
        app.GetContainer().Resolve<IGameDataService>().BottleService().UnlockedBottles();
    // Exactly one entry shows that the early call stored the name and the repeat did not add it
    // again.
    EXPECT_EQ(std::count(remembered.begin(), remembered.end(), OptionalText("Bottle5")), 1);
    app.Shutdown("test");
}

}  // namespace
}  // namespace bh::test
