// The game manager's level end: the revive rule, the level reward and the rate-us prompt.
#include "gameplay/GameManager.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "data/date_time.h"
#include "gameplay/LevelProgressControl.h"
#include "ui/screens_harness.h"

namespace bh::test {
namespace {

const std::string kMenuPath = "UI/Screens/MainMenuScreen/Content";

struct GameManagerLevelEnd : ScreensHarness {
    // Builds an ISO text for the given hour of a day in 2026 and moves the harness clock there.
    // The two-digit padding matters: month 6, day 1, hour 12 gives "2026-06-01T12:00:00". The
    // assertion only leaves this helper, so after a failed parse the test goes on with the clock
    // unchanged.
    void SetLocal(int month, int day, int hour) {
        char text[32];
        std::snprintf(text, sizeof text, "2026-%02d-%02dT%02d:00:00", month, day, hour);
        LocalTime t;
        ASSERT_TRUE(ParseLocalIso(text, t));
        clock.SetLocal(t);
    }
};

// Each row sets the rule's inputs afresh and asks once. In the regular rows a landing, a
// checkpoint, a loaded ad and the network are all needed; a challenge drops the landing and the
// checkpoint but still needs the ad and the network.
TEST_F(GameManagerLevelEnd, NeedReviveFollowsTheModeTheLandingTheCheckpointTheAdAndTheNetwork) {
    struct Case {
        const char* name;
        GameMode mode;
        bool challenge;
        bool landed;
        // Zero stands for no checkpoint; the rows with one use x = 2.
        float checkpointX;
        bool adLoaded;
        bool internet;
        float progress;
        bool reviveUsed;
        // Tells a revive spent late from one spent early. A regular level gives a second revive
        // above 80 % only while this is false: with one used, 0.85 passes, but 0.8 and 0.6 do not.
        bool reviveUsedAfter80;
        bool expected;
    } cases[] = {
        {"regular, all given", GameMode::Normal, false, true, 2, true, true, 0.5f, false, false,
         true},
        {"no checkpoint", GameMode::Normal, false, true, 0, true, true, 0.5f, false, false, false},
        {"no ad", GameMode::Normal, false, true, 2, false, true, 0.5f, false, false, false},
        {"offline", GameMode::Normal, false, true, 2, true, false, 0.5f, false, false, false},
        {"used at 50 %, crash at 85 %", GameMode::Normal, false, true, 2, true, true, 0.85f, true,
         false, true},
        {"used at 50 %, crash at 60 %", GameMode::Normal, false, true, 2, true, true, 0.6f, true,
         false, false},
        {"used at 85 %, crash at 90 %", GameMode::Normal, false, true, 2, true, true, 0.9f, true,
         true, false},
        {"exactly 80 % is not above", GameMode::Normal, false, true, 2, true, true, 0.8f, true,
         false, false},
        {"endless after one rewarded revive", GameMode::Endless, false, true, 2, true, true, 0.95f,
         true, true, false},
        {"tower jump, all given", GameMode::TowerJump, false, true, 2, true, true, 0.3f, false,
         false, true},
        {"challenge revived once", GameMode::Normal, true, true, 2, true, true, 0.9f, true, false,
         false},
        {"challenge without an ad", GameMode::Normal, true, true, 2, false, true, 0.5f, false,
         false, false},
        {"challenge offline", GameMode::Normal, true, true, 2, true, false, 0.5f, false, false,
         false},
        // The bottle is spawned again for these: no landing since.
        {"no landing yet", GameMode::Normal, false, false, 2, true, true, 0.5f, false, false,
         false},
        {"challenge without landing or checkpoint", GameMode::Normal, true, false, 0, true, true,
         0.1f, false, false, true},
    };
    // The bottle needs time to come down on the start, because the rows marked as landed rely on
    // this one landing.
    Frames(30);
    ASSERT_GE(Bottle().TotalLanded(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::SetCurrentGameMode(c.mode);
        GameManager::ChallengeType = c.challenge ? ChallengeType::Time : ChallengeType::None;
        // Only the false case is acted on. Nothing in the loop lands the bottle again, so rows
        // without a landing must stay at the end of the table; a landed row added after them would
        // run with no landing.
        if (!c.landed) {
            Bottle().SpawnAtPosition(game->World()->SpawnPoint());
        }
        game->World()->SetLastCheckpoint({c.checkpointX, 0, 0});
        ads.loaded = c.adLoaded;
        ads.reachable = c.internet;
        // Written directly as a fraction of the level. No frame runs between this and the question
        // below, so the value can't be recomputed from the bottle's place.
        container.Resolve<LevelProgressControl>().CurrentProgressNormalized = c.progress;
        Manager().ReviveUsed = c.reviveUsed;
        Manager().ReviveUsedAfter80 = c.reviveUsedAfter80;
        EXPECT_EQ(Manager().NeedRevive(), c.expected);
    }
}

// Normal levels pay by world progress, with steps at 5, 30 and 60, and the rows on either side of
// each step pin the edges: 29 gives 150, 30 gives 225. Tower jump ignores the progress and adds 5,
// 15 or 25 to a base of 50 for one, two or three stars; a count of four falls back to the base.
TEST_F(GameManagerLevelEnd, GemsRewardByWorldProgressAndTowerJumpStars) {
    struct Case {
        GameMode mode;
        int worldProgress;
        int stars;
        int gems;
    } cases[] = {
        {GameMode::Normal, 0, 0, 75},     {GameMode::Normal, 4, 0, 75},
        {GameMode::Normal, 5, 0, 150},    {GameMode::Normal, 29, 0, 150},
        {GameMode::Normal, 30, 0, 225},   {GameMode::Normal, 59, 0, 225},
        {GameMode::Normal, 60, 0, 300},   {GameMode::Normal, 500, 3, 300},
        {GameMode::TowerJump, 70, 0, 50}, {GameMode::TowerJump, 0, 1, 55},
        {GameMode::TowerJump, 0, 2, 65},  {GameMode::TowerJump, 0, 3, 75},
        {GameMode::TowerJump, 0, 4, 50},
    };
    for (const Case& c : cases) {
        GameManager::SetCurrentGameMode(c.mode);
        GameManager::TowerJumpStars = c.stars;
        game->World()->SetCurrentWorldProgressLevel(c.worldProgress);
        EXPECT_EQ(Manager().GemsReward(), c.gems)
            << int(c.mode) << " progress " << c.worldProgress << " stars " << c.stars;
    }
}

TEST_F(GameManagerLevelEnd, ARevivePutsTheAttemptBackInPlayAndHidesTheSecondChance) {
    // The ad and the checkpoint below have to be in place before the crash, since without them the
    // second chance is not offered.
    ads.loaded = true;
    ASSERT_TRUE(Click("UI/Screens/MainMenuScreen/Content/PlayButton"));
    game->World()->SetLastCheckpoint({2, 0, 0});
    // Above 80 %, so the one revive must set both used flags; it is also the source of the "85%"
    // text.
    container.Resolve<LevelProgressControl>().CurrentProgressNormalized = 0.85f;
    Bottle().OnTouchedFireGrill();
    Seconds(0.5);
    ASSERT_EQ(TopName(), "SecondChanceScreen");
    EXPECT_EQ(TextAt("UI/Screens/SecondChanceScreen/Content/Percent"), "85%");
    // Called directly, so the test covers what a granted revive does without playing an ad.
    Manager().LevelRevive();
    EXPECT_FALSE(UIManager::reviveScreen);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GamePlay);
    EXPECT_TRUE(Manager().ReviveUsed);
    EXPECT_TRUE(Manager().ReviveUsedAfter80);
    EXPECT_EQ(Manager().ReviveCount, 1);
    EXPECT_TRUE(GameManager::Playing);
    EXPECT_TRUE(Screens().Stack().empty());
    EXPECT_TRUE(Screens().GetGamePlayHUD()->IsShown());
    // The checkpoint's x, with room for the bottle to settle.
    EXPECT_NEAR(Bottle().transform().Position().x, 2.0f, 0.5f);
}

// At most three prompts in the game's lifetime, more than a day apart, after five minutes of
// play in this run, never once rated.
TEST_F(GameManagerLevelEnd, TheRateUsPromptKeepsItsLimits) {
    auto& settings = Data().GameSettingsService();
    SetLocal(6, 1, 12);
    auto rateUsShown = [&] { return Active("UI/Waiting/RateUsScreen/Content"); };
    // The play time is in seconds and set by hand: 299 and 301 sit on either side of the five
    // minutes.
    Manager().timer = 299;
    Manager().RequestStoreReview();
    EXPECT_EQ(settings.RateUsShown(), 0) << "before five minutes of play";
    Manager().timer = 301;
    Manager().RequestStoreReview();
    EXPECT_EQ(settings.RateUsShown(), 1);
    EXPECT_TRUE(rateUsShown());
    ASSERT_TRUE(Click("UI/Waiting/RateUsScreen/Content/Card/ExitButton"));
    EXPECT_FALSE(rateUsShown());
    EXPECT_TRUE(Screens().Stack().size() == 1u) << "never on the stack";

    SetLocal(6, 2, 11);  // 23 hours later
    Manager().RequestStoreReview();
    EXPECT_EQ(settings.RateUsShown(), 1);
    // Four requests for the two prompts left. June 3 at 13:00 is 49 hours after the first prompt
    // and brings the count to 2; the later days bring it to 3, where it must stay.
    for (int day = 3; day <= 6; ++day) {
        SetLocal(6, day, 13);
        Manager().RequestStoreReview();
    }
    EXPECT_EQ(settings.RateUsShown(), 3) << "three in the game's lifetime";

    // Clears the other reasons to refuse, so that only the rating can: the lifetime count is back
    // at 0, the date is weeks after the last prompt and the play time is still above five minutes.
    settings.SetRateUsShown(0);
    settings.SetRatedAlready(true);
    SetLocal(7, 1, 13);
    Manager().RequestStoreReview();
    EXPECT_EQ(settings.RateUsShown(), 0) << "rated already";
}

// The park comes after one House level; the menu's House side then builds a House level (with
// the House counter's room) until the next level's continuation returns to the progress's world.
TEST_F(ScreensHarness, TheWorldSwitcherBuildsTheLevelOfTheWorldChosen) {
    WorldsSettings worlds = TestHouseWorlds();
    // A copy of the House entry with only its type changed, so both worlds can be built from the
    // same test data.
    WorldData park = worlds.dataList[0];
    park.worldType = WorldType::Park;
    worlds.dataList.push_back(park);
    worlds.levelWorldSequence = {{1, WorldType::House}, {5, WorldType::Park}};
    game->World()->SetWorldsSettings(worlds);
    Data().PlayerProgressService().CurrentProgress()[WorldType::House] = 15;
    // Must follow the new settings and progress, which decide the world it builds. Starting in the
    // park makes the switch below a real change.
    Manager().PrepareScene();
    ASSERT_EQ(game->World()->CurrentWorld(), WorldType::Park);
    // Forgets the events of the builds so far, so the single level-built event expected below can
    // only come from the switch.
    lines.clear();
    game->World()->SwitchWorld(WorldType::House);
    EXPECT_EQ(game->World()->CurrentWorld(), WorldType::House);
    EXPECT_EQ(Manager().WorldType, WorldType::House);
    auto built = Events("level-built");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]["world"], "House");
    // The main menu shows the House side as the current one.
    UIManager::ShowScreen(EScreenType::MainMenuScreen);
    EXPECT_TRUE(Active(kMenuPath + "/HouseButton/Selected"));
    EXPECT_FALSE(Active(kMenuPath + "/ParkButton/Selected"));
    // Stands for the next level's continuation: the menu's choice does not stick, and the world
    // comes from the progress again.
    Manager().PrepareScene();
    EXPECT_EQ(game->World()->CurrentWorld(), WorldType::Park);
}

}  // namespace
}  // namespace bh::test
