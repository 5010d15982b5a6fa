// The autoplay bot: its flight model against the game's own bottle, the planner's choices on
// small layouts, and the bot getting through a window by clicking its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/answered_consent.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/FlightModel.h"
#include "app/autoplay/KickPlanner.h"
#include "app/game_app.h"
#include "data/game_data_service.h"
#include "data/player_progress_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "platform/clickable.h"
#include "platform/input.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/screen_type.h"

namespace bh::test {
namespace {

// A box from its left, right, bottom and top.
FlatBox Box(float x0, float x1, float y0, float y1, bool ground = false, bool goal = false) {
    FlatBox b;
    b.centre = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    b.half = {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f};
    b.ground = ground;
    b.goal = goal;
    return b;
}

std::unique_ptr<GameApp> StartApp(bool autoplay) {
    AppOptions options;
    options.headless = true;
    options.autoplay = autoplay;
    auto app = std::make_unique<GameApp>(options, std::make_unique<TestClock>());
    EXPECT_EQ(app->Init(), "");
    return app;
}

void Frames(GameApp& app, int n) {
    for (int i = 0; i < n; ++i) {
        app.Frame(1.0 / 60.0);
    }
}

// Answers the first run's privacy window and consent layer as a player would, so that every tap
// reaches the level.
void AcceptConsent(GameApp& app) {
    for (const char* button : {"PrivacyWindow/AcceptButton", "ConsentLayer/AcceptButton"}) {
        int waited = 0;
        while (!app.GetEngine().GetScene().Find(button) && waited++ < 600) {
            Frames(app, 1);
        }
        Frames(app, 30);  // the window's show animation
        EXPECT_TRUE(app.ClickByPath(button, 0)) << button;
        ASSERT_LE(waited, 600) << button << " never appeared";
    }
}

// The model's picture of a flight must match the game's bottle in the real physics: the same
// frame of the landing and nearly the same spot, for one kick and for a second kick at several
// moments (the timing conventions of taps, kicks and the bottle's own gravity all show here).
TEST(AutoplayFlightModelTest, PredictsTheLandingsOfTheGamesBottle) {
    for (int second : {0, 6, 15, 30}) {
        SCOPED_TRACE(second);
        auto app = StartApp(false);
        AcceptConsent(*app);
        Frames(*app, 60);  // the first level is built; the bottle settles on its spawn
        BottleControl& bottle = *app->Game()->Bottle();
        ASSERT_FALSE(bottle.IsInAir());

        FlightModel model;
        model.Capture(*app->Game()->World(), bottle.Body());
        ASSERT_FALSE(model.Boxes().empty());
        std::vector<int> taps{1};
        if (second) {
            taps.push_back(1 + second);
        }
        const FlightResult predicted =
            model.Predict(FlightModel::StateOf(bottle), FlightModel::ParamsOf(bottle), taps);
        ASSERT_NE(predicted.outcome, FlightResult::Outcome::Timeout);

        // The same taps through the input queue, queued after a frame as the bot does.
        Input& input = app->GetEngine().GetInput();
        int frame = 0;
        int landedAt = 0;
        const int totalBefore = bottle.TotalLanded();
        while (frame < FlightModel::kMaxFrames && !landedAt) {
            if (std::find(taps.begin(), taps.end(), frame + 1) != taps.end()) {
                input.QueuePointer({PointerPhase::Down, {400, 480}});
                input.QueuePointer({PointerPhase::Up, {400, 480}});
            }
            Frames(*app, 1);
            ++frame;
            if (bottle.TotalLanded() > totalBefore || bottle.IsDead()) {
                landedAt = frame;
            }
        }
        ASSERT_GT(landedAt, 0);
        if (predicted.outcome == FlightResult::Outcome::Landed) {
            EXPECT_NEAR(landedAt, predicted.frames, 1);
            // Within about a frame of horizontal travel.
            EXPECT_NEAR(bottle.transform().Position().x, predicted.position.x, 0.08f);
        } else {
            // A predicted crash or finish happens no later than the real end of the flight.
            EXPECT_LE(predicted.frames, landedAt + 1);
        }
    }
}

// The props the bot knows change the predicted flight: one kick from a bench at x 0 (top 0.8)
// towards a second bench 2.3 ahead; each row adds one prop on the way.
TEST(AutoplayFlightModelTest, FollowsThePropsThatMoveTheBottle) {
    auto with = [](FlatBox b, FlatBox::Effect effect, bool trigger) {
        b.effect = effect;
        b.trigger = trigger;
        return b;
    };
    FlatBox teleport = with(Box(0.9f, 1.3f, 2.0f, 3.2f), FlatBox::Effect::Teleport, true);
    teleport.target = {9.2f, 2.0f};
    FlatBox fan = with(Box(0.5f, 2.5f, 0.9f, 3.5f), FlatBox::Effect::Fan, true);
    fan.fanX = 0.5f;
    fan.fanReach = 2.0f;
    fan.fanPower = 10;
    struct Row {
        const char* name;
        std::vector<FlatBox> props;
        FlightResult::Outcome outcome;
        int surface;  // the box landed on
        float minX = -100;
    };
    const Row rows[] = {
        {"nothing", {}, FlightResult::Outcome::Landed, 2},
        // The second bench bounces: the bottle goes on to the third.
        {"relaunch", {}, FlightResult::Outcome::Landed, 3},
        // Thrown up again on the way: it lands further along the same bench.
        {"hydrant",
         {with(Box(0.8f, 1.4f, 1.5f, 3.5f), FlatBox::Effect::RelaunchZone, true)},
         FlightResult::Outcome::Landed,
         2,
         2.7f},
        {"fire",
         {with(Box(0.8f, 1.4f, 1.5f, 3.5f), FlatBox::Effect::Avoid, true)},
         FlightResult::Outcome::Crash,
         -1},
        {"teleport", {teleport}, FlightResult::Outcome::Landed, 4},
        // Blown over the second bench onto the third.
        {"fan", {fan}, FlightResult::Outcome::Landed, 3, 4.0f},
    };
    const FlightParams params;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<FlatBox> boxes{Box(-3, 30, -1, 0, true), Box(-0.8f, 0.8f, 0, 0.8f),
                                   Box(1.5f, 3.1f, 0, 0.8f), Box(3.8f, 5.4f, 0, 0.8f),
                                   Box(8.5f, 12.0f, 0, 0.8f)};
        if (std::string(row.name) == "relaunch") {
            boxes[2].effect = FlatBox::Effect::Relaunch;
        }
        boxes.insert(boxes.end(), row.props.begin(), row.props.end());
        FlightModel model;
        model.SetBoxes(boxes);
        const FlightResult r = model.Predict(FlightModel::StandingAt(0, 0.8f, params), params, {1});
        EXPECT_EQ(r.outcome, row.outcome) << r.reason;
        if (row.outcome == FlightResult::Outcome::Landed) {
            EXPECT_EQ(r.surface, row.surface);
            EXPECT_GT(r.position.x, row.minX);
        }
    }
}

struct PlannerCase {
    const char* name;
    std::vector<FlatBox> boxes;
    FlightResult::Outcome outcome;
    int surface;     // the box landed on (-1: none)
    int secondKick;  // whether the chosen plan uses a second tap (1, 0; -1: either)
};

// From a bench at x 0 (top 0.8) the planner picks the flight the layout needs.
TEST(AutoplayKickPlannerTest, ChoosesTheFlightTheLayoutNeeds) {
    const FlatBox floor = Box(-3, 30, -1, 0, true);
    const FlatBox bench = Box(-0.8f, 0.8f, 0, 0.8f);
    const PlannerCase cases[] = {
        // A table one kick away: land on it, not on the floor.
        {"near table",
         {floor, bench, Box(1.4f, 3.4f, 0, 0.8f)},
         FlightResult::Outcome::Landed,
         2,
         -1},
        // A shelf higher than one kick reaches: the second tap is needed.
        {"high shelf",
         {floor, bench, Box(3.2f, 5.2f, 0, 3.2f)},
         FlightResult::Outcome::Landed,
         2,
         1},
        // The finish volume in reach: the flight ends in it.
        {"finish",
         {floor, bench, Box(1.4f, 3.4f, 0, 0.8f), Box(1.6f, 3.2f, 0.8f, 3.8f, false, true)},
         FlightResult::Outcome::Win,
         -1,
         -1},
    };
    FlightParams params;
    for (const PlannerCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlightModel model;
        model.SetBoxes(c.boxes);
        KickPlanner planner(model, params);
        const KickPlan plan = planner.PlanFromGround(FlightModel::StandingAt(0, 0.8f, params));
        EXPECT_EQ(plan.result.outcome, c.outcome);
        if (c.secondKick >= 0) {
            EXPECT_EQ(plan.secondKick != 0, c.secondKick == 1) << plan.secondKick;
        }
        EXPECT_EQ(plan.result.surface, c.surface);
        if (c.outcome == FlightResult::Outcome::Landed) {
            EXPECT_GE(plan.result.margin, 0.1f);
            EXPECT_LT(plan.result.tilt, 25.0f);
        }
    }
}

// A prediction tests only the boxes filed under the bottle's column, none while the bottle is
// above or below all of them; it must end as testing every box does, trigger zones entered and
// left on the way included. A far box makes the second snapshot too wide to file, so it tests
// them all.
TEST(AutoplayFlightModelTest, FiledBoxesPredictAsTestingEveryBox) {
    std::vector<FlatBox> boxes = {Box(-3, 30, -1, 0, true),
                                  Box(-0.8f, 0.8f, 0, 0.8f),
                                  Box(1.0f, 2.0f, 0, 0.8f),
                                  Box(2.0f, 3.0f, 0, 1.6f),
                                  Box(3.5f, 4.0f, 0, 3.0f),
                                  Box(5.0f, 7.0f, 0.5f, 2.4f),
                                  Box(6.0f, 6.5f, 2.4f, 4.0f, false, true)};
    // A zone that throws the bottle up again, low over the first table, and a fan's reach high
    // above the shelves: flights pass through them, or over and under them.
    FlatBox zone = Box(1.2f, 1.8f, 1.4f, 1.9f);
    zone.trigger = true;
    zone.effect = FlatBox::Effect::RelaunchZone;
    FlatBox fan = Box(2.2f, 4.2f, 3.6f, 4.4f);
    fan.trigger = true;
    fan.effect = FlatBox::Effect::Fan;
    fan.fanX = 2.2f;
    fan.fanReach = 2.0f;
    fan.fanPower = 15.0f;
    boxes.push_back(zone);
    boxes.push_back(fan);
    FlightModel plain;
    plain.SetBoxes({boxes.begin(), boxes.end() - 2});
    FlightModel filed;
    filed.SetBoxes(boxes);
    boxes.push_back(Box(1.0e7f, 1.0e7f + 1, 0, 1));
    FlightModel linear;
    linear.SetBoxes(boxes);
    FlightParams params;
    const FlightState start = FlightModel::StandingAt(0, 0.8f, params);
    int landings = 0;
    int changedByZones = 0;
    for (int second = 0; second <= 40; ++second) {
        std::vector<int> taps{1};
        if (second > 1) {
            taps.push_back(second);
        }
        const FlightResult a = filed.Predict(start, params, taps);
        const FlightResult b = linear.Predict(start, params, taps);
        SCOPED_TRACE(second);
        EXPECT_EQ(a.outcome, b.outcome);
        EXPECT_EQ(a.frames, b.frames);
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.surface, b.surface);
        EXPECT_EQ(a.tilt, b.tilt);
        EXPECT_EQ(a.margin, b.margin);
        EXPECT_EQ(a.reason, b.reason);
        landings += a.outcome == FlightResult::Outcome::Landed ? 1 : 0;
        changedByZones += plain.Predict(start, params, taps).position != a.position ? 1 : 0;
    }
    EXPECT_GT(landings, 0);  // the table of kicks reaches surfaces, not only the floor
    EXPECT_GT(changedByZones, 0);
}

// A flight with a later tap, resumed from the shared flight before it, ends exactly as its own
// prediction from the start does: over plain boxes, a tilted one and props that carry state
// from frame to frame (a bounce, a relaunching zone, a fan, a finish).
TEST(AutoplayFlightModelTest, BranchedFlightsPredictAsWholeFlights) {
    std::vector<FlatBox> boxes = {Box(-3, 30, -1, 0, true),
                                  Box(-0.8f, 0.8f, 0, 0.8f),
                                  Box(1.0f, 2.0f, 0, 0.8f),
                                  Box(2.6f, 3.4f, 0, 1.2f),
                                  Box(4.0f, 5.0f, 0, 0.5f),
                                  Box(5.5f, 6.5f, 0.8f, 3.0f),
                                  Box(8.0f, 9.0f, 0, 2.0f, false, true)};
    boxes[3].cosA = std::cos(0.3f);  // tilted: its bounds are wider than its sides
    boxes[3].sinA = std::sin(0.3f);
    boxes[4].effect = FlatBox::Effect::Relaunch;
    boxes[5].trigger = true;
    boxes[5].effect = FlatBox::Effect::Fan;
    boxes[5].fanX = 5.0f;
    boxes[5].fanReach = 3.0f;
    boxes[5].fanPower = 20.0f;
    FlatBox zone = Box(2.0f, 2.6f, 1.5f, 2.5f);
    zone.trigger = true;
    zone.effect = FlatBox::Effect::RelaunchZone;
    boxes.push_back(zone);
    FlightModel model;
    model.SetBoxes(boxes);
    FlightParams params;
    const FlightState standing = FlightModel::StandingAt(0, 0.8f, params);
    struct Start {
        const char* what;
        FlightState state;
        std::vector<int> taps;
    };
    FlightState flying = standing;
    flying.inAir = true;
    flying.jumps = 1;
    flying.velocity = params.firstKick;
    flying.pendingAccel = -params.gravity;
    flying.framesSinceKick = 2;
    const Start starts[] = {{"standing, kicked at once", standing, {1}},
                            {"standing, kicked later", standing, {4}},
                            {"flying", flying, {}}};
    std::set<FlightResult::Outcome> outcomes;
    for (const Start& start : starts) {
        const FlightBranches branches(model, start.state, params, start.taps);
        for (int at = 0; at <= FlightModel::kMaxFrames + 2; ++at) {
            if (at && !start.taps.empty() && at <= start.taps.back()) {
                continue;
            }
            std::vector<int> taps = start.taps;
            if (at) {
                taps.push_back(at);
            }
            const FlightResult whole = model.Predict(start.state, params, taps);
            const FlightResult branched = branches.With(at);
            SCOPED_TRACE(std::string(start.what) + ", tap at " + std::to_string(at));
            EXPECT_EQ(branched.outcome, whole.outcome);
            EXPECT_EQ(branched.frames, whole.frames);
            EXPECT_EQ(branched.position, whole.position);
            EXPECT_EQ(branched.surface, whole.surface);
            EXPECT_EQ(branched.tilt, whole.tilt);
            EXPECT_EQ(branched.margin, whole.margin);
            EXPECT_EQ(branched.reason, whole.reason);
            outcomes.insert(whole.outcome);
        }
    }
    // The table reaches landings, crashes and the finish, not one outcome only.
    EXPECT_GE(outcomes.size(), 3u);
}

// After a lost attempt the bot avoids the kick that lost, while the layout offers another one.
TEST(AutoplayKickPlannerTest, AvoidsBannedKicksWhileThereIsAnotherChoice) {
    FlightModel model;
    model.SetBoxes({Box(-3, 30, -1, 0, true), Box(-0.8f, 0.8f, 0, 0.8f), Box(1.4f, 6.0f, 0, 0.8f)});
    FlightParams params;
    const FlightState standing = FlightModel::StandingAt(0, 0.8f, params);
    KickPlanner planner(model, params);
    const KickPlan first = planner.PlanFromGround(standing);
    ASSERT_EQ(first.result.outcome, FlightResult::Outcome::Landed);

    std::set<long> banned{KickPlanner::BanKey(0, first.secondKick)};
    KickPlanner again(model, params);
    const KickPlan second = again.PlanFromGround(standing, banned);
    EXPECT_NE(second.secondKick, first.secondKick);
    EXPECT_EQ(second.result.outcome, FlightResult::Outcome::Landed);
}

// A landing whose centre ends off the surface, or that the ray check rejects, is no landing.
TEST(AutoplayKickPlannerTest, RejectsLandingsTheBottleCannotStandOn) {
    FlightModel model;
    // Only a thin post is in reach: anything but the floor is an edge landing.
    model.SetBoxes({Box(-3, 30, -1, 0, true), Box(-0.8f, 0.8f, 0, 0.8f), Box(1.8f, 1.9f, 0, 0.8f)});
    FlightParams params;
    KickPlanner planner(model, params);
    const KickPlan plan = planner.PlanFromGround(FlightModel::StandingAt(0, 0.8f, params));
    EXPECT_LT(plan.score, 0) << "a plan on a 10 cm post scored as a safe landing";

    FlightModel wide;
    wide.SetBoxes({Box(-3, 30, -1, 0, true), Box(-0.8f, 0.8f, 0, 0.8f), Box(1.4f, 3.4f, 0, 0.8f)});
    KickPlanner doubting(wide, params, [](const FlightResult&) { return false; });
    EXPECT_LT(doubting.PlanFromGround(FlightModel::StandingAt(0, 0.8f, params)).score, 0);
}

class CountingButton : public Component, public IClickable {
  public:
    void OnClick() override { ++clicks; }
    int clicks = 0;
};

// While a window is up the bot clicks its button after the show delay and taps nothing else;
// once it is gone, play goes on.
TEST(AutoplayBotTest, ClicksTheButtonOfAWindowAndPlaysOnceItIsGone) {
    auto app = StartApp(true);
    ASSERT_NE(app->Autoplay(), nullptr);
    // Only the test's window is up: the consent windows were answered in an earlier run.
    SeedAnsweredConsent(*app->GetContainer().TryResolve<IGameDataService>(), app->Prefs());
    Scene& scene = app->GetEngine().GetScene();
    GameObject& window = scene.CreateGameObject("TestWindow");
    auto& button = scene.CreateGameObject("Ok", &window.transform()).AddComponent<CountingButton>();
    app->Autoplay()->AddHandlerFront(std::make_unique<AutoplayScreenHandler>(
        std::vector<AutoplayScreenButton>{{"TestWindow", "TestWindow/Ok"}}));

    Frames(*app, AutoplayScreenHandler::kClickDelayFrames * 3 + 5);
    EXPECT_EQ(button.clicks, 3);
    EXPECT_EQ(app->Autoplay()->Taps(), 0);
    EXPECT_EQ(app->Game()->Manager()->CurrentState(), GameManager::State::MainMenu);

    // Then it answers the first run's consent windows the same way and starts the level.
    window.SetActive(false);
    for (int i = 0; i < 900 && app->Autoplay()->Taps() == 0; ++i) {
        Frames(*app, 1);
    }
    Frames(*app, 2);
    EXPECT_GE(app->Autoplay()->Taps(), 1);
    EXPECT_EQ(app->Game()->Manager()->CurrentState(), GameManager::State::GamePlay);
}

// Given the game-over screen's place, the level-complete window is gone through too: the free
// reward taken, then the next level.
TEST(AutoplayBotTest, GoesThroughTheLevelCompleteWindowWhenItIsShown) {
    auto app = StartApp(true);
    IGameDataService& data = *app->GetContainer().TryResolve<IGameDataService>();
    SeedAnsweredConsent(data, app->Prefs());
    app->GetContainer().RegisterTemplate(ScreenTemplateName(EScreenType::GameOverScreen),
                                         [](Container& c, Transform* parent) -> GameObject& {
                                             return BuildLevelCompleteScreen(
                                                 c, parent, RewardMultiplierSettings{});
                                         });
    IPlayerProgressService& progress = data.PlayerProgressService();
    bool seen = false;
    // The first levels may end before a rewarded ad is loaded: then only "next" is offered.
    for (int i = 0;
         i < 60 * 300 && !(progress.ReceivedLevelCompleteReward() && progress.TotalProgress() >= 4);
         ++i) {
        Frames(*app, 1);
        seen = seen || app->GetEngine().GetScene().Find("UI/Screens/LevelCompleteScreen/Content");
    }
    EXPECT_TRUE(seen);
    EXPECT_GE(progress.TotalProgress(), 4);
    EXPECT_TRUE(progress.ReceivedLevelCompleteReward());
}

}  // namespace
}  // namespace bh::test
