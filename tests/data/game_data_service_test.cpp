/*
 * Checks how GameDataService repairs, changes and writes the one game record that its facet
 * services share. A test first builds a persistence object, over the preference map when stored
 * text and keys matter or as CountingPersistence when saves are counted, and then the service on
 * top of it. Construction repairs the record in memory without writing it. Facet calls then change
 * the record and either request a save or leave the change for a later one. The deferSaves
 * callback decides whether a request writes at once or waits for SavePending.
 */
#include "data/game_data_service.h"

#include <functional>

#include <gtest/gtest.h>

#include "data/data_persistence_service.h"
#include "data/game_data_json.h"
#include "data_test_support.h"
#include "platform/log.h"

namespace bh {
namespace {

using test::ClockAt;
using test::CountingPersistence;
using test::Local;
using test::MapPreferenceStore;
using test::RecordingWorldFlags;

// googletest builds a new fixture object for each test, so no test sees another's stored strings
// or write count. The services receive pointers to these members and must not outlive the fixture;
// as locals of a test body they do not.
class GameDataServiceTest : public ::testing::Test {
  protected:
    // deferSaves is left unset, so a save request goes straight to the persistence object. The
    // coalescing test sets it on its own copy.
    GameDataServiceDeps Deps(std::string version = "1.0.0") {
        GameDataServiceDeps d;
        d.clock = &clock;
        d.prefs = &prefs;
        d.appVersion = std::move(version);
        d.worldFlags = &world;
        return d;
    }
    MapPreferenceStore prefs;
    TestClock clock = ClockAt("Europe/Berlin", Local(2026, 7, 1, 12));
    RecordingWorldFlags world;
};

// With an empty store, the repair supplies the app version, a progress of 0 for each world and a
// full list of skin states. Loading alone must not create a stored record, hence the zero writes
// at the end.
TEST_F(GameDataServiceTest, FreshRecordIsRepairedAndNothingIsWritten) {
    DataPersistenceService persistence(prefs, clock, "001");
    GameDataService service(persistence, Deps("1.3.0"));
    const GameDataDto& d = service.GetData();
    EXPECT_EQ(d.SaveVersion, "1.3.0");
    std::vector<WorldType> worlds;
    for (const auto& [w, p] : d.CurrentProgress) {
        worlds.push_back(w);
        EXPECT_EQ(p, 0);
    }
    // The vector was collected by iterating, so this fails on a missing or extra world and also on
    // a changed order.
    EXPECT_EQ(worlds,
              (std::vector<WorldType>{WorldType::House, WorldType::Park, WorldType::Multiplayer,
                                      WorldType::NYC, WorldType::Undefined}));
    // ASSERT ends the test on a wrong size, because the loop below indexes up to 68 and would read
    // past the end of a shorter vector.
    ASSERT_EQ(d.BottlesStates.size(), 69u);
    for (int v = 0; v < 69; ++v) {
        // Only value 0 starts unlocked: v = 0 expects {0, true, 0} and v = 1 expects {1, false,
        // 0}.
        EXPECT_EQ(d.BottlesStates[v], (BottleStateData{static_cast<EBottleType>(v), v == 0, 0}));
    }
    EXPECT_EQ(prefs.writes, 0);
}

// The repair may add entries but not sort, replace or drop them. Stored states stay in front in
// their stored order, even the one with value 120, which lies outside the 69 values the repair
// fills in.
TEST_F(GameDataServiceTest, MissingSkinStatesAreAppendedAndExistingOnesKept) {
    GameDataDto stored;
    stored.BottlesStates = {{EBottleType::Bottle7, true, 2},
                            {static_cast<EBottleType>(120), true, 0},
                            {EBottleType::Bottle3, false, 1}};
    stored.CurrentProgress = {{WorldType::Park, 9}};
    CountingPersistence persistence(stored);
    GameDataService service(persistence, Deps());
    const auto& states = service.GetData().BottlesStates;
    // Of the 69 known skins, Bottle7 and Bottle3 are already stored, so 69 - 2 = 67 are appended.
    // Value 120 counts among the 3 stored entries but fills no gap, which gives 70 in total.
    ASSERT_EQ(states.size(), 3u + 67u);
    EXPECT_EQ(states[0], (BottleStateData{EBottleType::Bottle7, true, 2}));
    EXPECT_EQ(states[1].bottleType, static_cast<EBottleType>(120));
    EXPECT_EQ(states[2], (BottleStateData{EBottleType::Bottle3, false, 1}));
    // The appended run starts at index 3 with the lowest absent values. The default skin comes in
    // unlocked here too, just as in a fresh record.
    EXPECT_EQ(states[3], (BottleStateData{EBottleType::BottleDefault, true, 0}));
    EXPECT_EQ(states[4], (BottleStateData{EBottleType::Bottle1, false, 0}));
    EXPECT_EQ(states.back().bottleType, EBottleType::UniqueSkin2);
    const auto& progress = service.GetData().CurrentProgress;
    // Park keeps its first place and its 9, and the four other worlds are added to make 5.
    EXPECT_EQ(progress.begin()->first, WorldType::Park);
    EXPECT_EQ(progress.Get(WorldType::Park), 9);
    EXPECT_EQ(progress.size(), 5u);
    EXPECT_EQ(persistence.saves, 0);
}

// App 1.8.0 asks for a patch when the saved version is absent, empty or older, and a saved "1.8"
// counts as older than "1.8.0". An equal, newer or unreadable saved version does not trigger it,
// and neither does app 1.8.1 or the two-part "1.8", even over 1.7.
TEST_F(GameDataServiceTest, VersionPatchRule) {
    struct Row {
        const char* app;
        const char* saved;  // null: never saved
        bool patch;
    };
    const Row rows[] = {
        {"1.8.0", "1.7.2", true},  {"1.8.1", "1.7.2", false},   {"1.8.0", "1.8.0", false},
        {"1.8.0", nullptr, true},  {"1.8.0", "", true},         {"1.8.0", "1.8", true},
        {"1.8.0", "1.9.0", false}, {"1.8.0", "garbage", false}, {"1.8", "1.7.0", false},
    };
    Log::SetEnabled(true);
    std::vector<std::string> warnings;
    // Other levels are dropped because the comparison below expects the exact list of warnings.
    // The sink captures a local vector by reference, so the previous sink has to be put back
    // before that vector goes out of scope.
    auto previous = Log::SetSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Warning) {
            warnings.emplace_back(m);
        }
    });
    for (const auto& row : rows) {
        // All rows share one fixture and one list, so both are reset before the constructor runs.
        // Otherwise the flag raised by the first row would still be counted in the second, which
        // expects 0.
        world.raised = 0;
        warnings.clear();
        GameDataDto stored;
        // A null row leaves SaveVersion at its default, which is a separate case from the row that
        // stores an empty text.
        if (row.saved) {
            stored.SaveVersion = row.saved;
        }
        CountingPersistence persistence(stored);
        GameDataService service(persistence, Deps(row.app));
        EXPECT_EQ(world.raised, row.patch ? 1 : 0)
            << row.app << " over " << (row.saved ? row.saved : "null");
        // The text can be fixed because each patching row has app 1.8.0; a patching row with
        // another app version would need its own expected text.
        EXPECT_EQ(warnings, row.patch ? std::vector<std::string>{"Needs patching! 1.8.0"}
                                      : std::vector<std::string>{});
        // The record takes the app version whether or not a patch was needed, even over "garbage"
        // or the newer 1.9.0. The saved version therefore has to be compared before it is
        // replaced.
        EXPECT_EQ(service.GetData().SaveVersion, row.app);
    }
    Log::SetSink(previous);
    Log::SetEnabled(false);
}

TEST_F(GameDataServiceTest, SaveAllWritesTheWholeRecordUnderTheRecordKey) {
    DataPersistenceService persistence(prefs, clock, "001");
    GameDataService service(persistence, Deps());
    // Saves are not deferred here, so AddGems itself writes the record and no explicit SaveAll is
    // needed.
    service.PlayerProgressService().AddGems(10);
    // at() throws when the key is absent, so a missing write fails the test, where operator[]
    // would insert an empty entry.
    const std::string& text = prefs.strings.at("GameDataService.GameDataDto_save_v001");
    EXPECT_EQ(text, WriteGameData(service.GetData(), clock));
    // rfind with position 0 can match only at the start of the text, so this is a prefix check:
    // CombinedAB must be the first field.
    EXPECT_EQ(text.rfind("{\"CombinedAB\":", 0), 0u);
}

// With coalescing (the game's setting) the saves of a frame make one write of the latest
// record at SavePending; a frame without saves writes nothing; SaveAll, and a save outside a
// frame, write at once.
TEST_F(GameDataServiceTest, CoalescedSavesWriteTheLatestRecordOncePerFrame) {
    CountingPersistence persistence{GameDataDto{}};
    GameDataServiceDeps deps = Deps();
    bool inFrame = true;
    // The capture is by reference, so changing inFrame later switches the running service between
    // deferring and writing at once. The flag is declared before the service and so outlives it.
    deps.deferSaves = [&inFrame] { return inFrame; };
    GameDataService service(persistence, deps);

    // A kick: the daily task's two saves, then gems.
    service.TaskProgressService().UpdateDailyTaskProgression("jump");
    // By the per-operation table below, "jump" requests two saves and AddGems two more, so four
    // requests become the one write made by SavePending.
    service.PlayerProgressService().AddGems(10);
    EXPECT_EQ(persistence.saves, 0);
    EXPECT_TRUE(service.HasPendingSave());
    service.SavePending();
    EXPECT_EQ(persistence.saves, 1);
    // Comparing with the live record shows that the write took the state after both operations,
    // not a copy from the first request.
    EXPECT_EQ(persistence.last.Gems, service.GetData().Gems);
    EXPECT_EQ(persistence.last.DailyTaskProgression["jump"], 1);

    service.SavePending();  // a frame in which nothing changed
    EXPECT_EQ(persistence.saves, 1);

    service.PlayerProgressService().AddGems(5);
    // The count goes from 1 to 2 and not higher, because AddGems only left a save pending. If
    // SaveAll did not clear that mark, the SavePending below would write a third time.
    service.SaveAll();  // focus loss or quit: at once, and nothing is left pending
    EXPECT_EQ(persistence.saves, 2);
    EXPECT_EQ(persistence.last.Gems, service.GetData().Gems);
    service.SavePending();
    EXPECT_EQ(persistence.saves, 2);

    inFrame = false;  // between frames (a script's click, a test)
    // The callback is consulted when the save is requested, so this one request writes immediately
    // and takes the count from 2 to 3.
    service.InApp().SetVipModeEnabled(true);
    EXPECT_EQ(persistence.saves, 3);
    EXPECT_FALSE(service.HasPendingSave());
}

// A record found only under the older key is usable at once, but the new key stays absent until
// something saves.
TEST_F(GameDataServiceTest, OlderRecordProgressMovesToTheNewKeyAtTheFirstSave) {
    prefs.strings["GameData_save_v001"] =
        R"({"gems":300,"CurrentProgress":{"House":12,"Park":3},"EndlessPlayed":true})";
    {
        // The inner block destroys the first service before the second is built, so the second can
        // get its values only from the preference store.
        DataPersistenceService persistence(prefs, clock, "001");
        GameDataService service(persistence, Deps());
        EXPECT_EQ(service.PlayerProgressService().Gems(), 300);
        // 12 for House plus 3 for Park gives 15; the worlds added by the repair contribute 0.
        EXPECT_EQ(service.PlayerProgressService().TotalProgress(), 15);
        EXPECT_TRUE(service.GameModesService().IsModePlayed(GameMode::Endless));
        // count() leaves the map unchanged, whereas operator[] would create the very key whose
        // absence is checked.
        EXPECT_FALSE(prefs.strings.count("GameDataService.GameDataDto_save_v001"));
        service.SaveAll();
    }
    DataPersistenceService persistence(prefs, clock, "001");
    GameDataService again(persistence, Deps());
    EXPECT_EQ(again.PlayerProgressService().Gems(), 300);
    EXPECT_EQ(again.PlayerProgressService().GetWorldProgress(WorldType::House), 12);
    // The older entry survives the save, so the move is a copy and does not delete its source.
    EXPECT_TRUE(prefs.strings.count("GameData_save_v001"));
}

// Each facet operation either writes the record (how many times) or leaves it for the next save.
TEST_F(GameDataServiceTest, SaveOrNotRulePerOperation) {
    // saves is the exact number of writes expected, so an extra save fails a row just as a missing
    // one does.
    struct Row {
        const char* name;
        std::function<void(GameDataService&)> op;
        int saves;
    };
    // A count above 1 means that one operation saves at several steps, as AddGems(25) does with 2.
    // A 0 covers two cases: a call that changes nothing, such as AddGems(0), and a change kept in
    // memory until another save, such as UnlockGameMod. Code that relies on the second kind has to
    // make sure a save follows.
    const std::vector<Row> rows = {
        {"AddGems", [](auto& s) { s.PlayerProgressService().AddGems(25); }, 2},
        {"AddGems 0", [](auto& s) { s.PlayerProgressService().AddGems(0); }, 0},
        {"AddGemsVisually", [](auto& s) { s.PlayerProgressService().AddGemsVisually(4); }, 2},
        {"DeductGems ok", [](auto& s) { s.PlayerProgressService().DeductGems(10); }, 1},
        {"DeductGems short", [](auto& s) { s.PlayerProgressService().DeductGems(1000); }, 0},
        {"DeductGems negative", [](auto& s) { s.PlayerProgressService().DeductGems(-5); }, 0},
        {"LevelCount", [](auto& s) { s.PlayerProgressService().SetLevelCount(3); }, 1},
        {"GamesPlayed", [](auto& s) { s.PlayerProgressService().SetGamesPlayed(3); }, 1},
        {"GetWorldProgress missing",
         [](auto& s) {
             // The constructor's repair has already added NYC, so it must be erased for the lookup
             // to miss. The miss must not cause a save.
             s.GetData().CurrentProgress.erase(WorldType::NYC);
             s.PlayerProgressService().GetWorldProgress(WorldType::NYC);
         },
         0},
        {"SoundIsOn", [](auto& s) { s.GameSettingsService().SetSoundIsOn(true); }, 1},
        {"RateUsShown", [](auto& s) { s.GameSettingsService().SetRateUsShown(1); }, 1},
        {"LastTimeRateUsRequested",
         [](auto& s) { s.GameSettingsService().SetLastTimeRateUsRequested(DateTime{5}); }, 1},
        {"SetModePlayed", [](auto& s) { s.GameModesService().SetModePlayed(GameMode::Endless); },
         1},
        {"SetModePlayed twice",
         [](auto& s) {
             s.GameModesService().SetModePlayed(GameMode::Endless);
             // The single-call row above also expects 1, so this repeat must add no save.
             s.GameModesService().SetModePlayed(GameMode::Endless);
         },
         1},
        {"UnlockGameMod", [](auto& s) { s.GameModesService().UnlockGameMod(GameMode::Endless); },
         0},
        {"Consent", [](auto& s) { s.Consent().SetAnalyticsConsent(true); }, 0},
        {"ABTesting", [](auto& s) { s.ABTesting().SetCombinedAB("a:b"); }, 1},
        {"AdsEnabled", [](auto& s) { s.AdsOptions().SetAdsEnabled(false); }, 1},
        {"HEA", [](auto& s) { s.AdsOptions().SetHEA(true); }, 0},
        {"VipMode", [](auto& s) { s.InApp().SetVipModeEnabled(true); }, 1},
        {"ChallengeHealth", [](auto& s) { s.ChallengeService().SetChallengeHealth(4); }, 1},
        {"ChallengeHealthTimer", [](auto& s) { s.ChallengeService().SetChallengeHealthTimer(3); },
         0},
        {"ChallengeHealthDateTime",
         [](auto& s) { s.ChallengeService().SetChallengeHealthDateTime(DateTime{1}); }, 0},
        {"UnlockChallenge", [](auto& s) { s.ChallengeService().UnlockChallenge(1); }, 0},
        {"ChallengeFailed", [](auto& s) { s.ChallengeService().ChallengeFailed(1); }, 0},
        {"SetAllUnlockedToNotified",
         [](auto& s) { s.ChallengeService().SetAllUnlockedToNotified(); }, 0},
        {"ChallengesShownAdd", [](auto& s) { s.ChallengeService().ChallengesShownAdd(2); }, 1},
        {"SetBestResult",
         [](auto& s) {
             s.ChallengeService().SetBestResultForChallenge(1, 3, 4, false, ChallengeType::Time);
         },
         1},
        {"UpdatePlayerResultToday",
         [](auto& s) { s.LeaderboardService().UpdatePlayerResultToday(1, "a", 1); }, 0},
        {"SetNewPlayerDistance",
         [](auto& s) { s.LeaderboardService().SetNewPlayerDistance("a", 2); }, 1},
        {"IsNewEndlessRecord ever", [](auto& s) { s.EndlessMode().IsNewEndlessRecord(5); }, 3},
        {"SetTowerJumpResult", [](auto& s) { s.TowerJumpMode().SetTowerJumpResult(1, 2); }, 0},
        {"TowerJumpTutorial", [](auto& s) { s.TowerJumpMode().SetTowerJumpTutorialPassed(true); },
         1},
        {"NotificationId",
         [](auto& s) { s.NotificationService().SetHealthRestoreNotificationId(3); }, 1},
        {"CurrentBottle", [](auto& s) { s.BottleService().SetCurrentBottle(EBottleType::Bottle1); },
         1},
        {"SetIsUnlockedBottle",
         [](auto& s) {
             s.BottleService().SetIsUnlockedBottle(EBottleType::Bottle1, true, "common", "x");
         },
         1},
        {"UnlockAllBottles", [](auto& s) { s.BottleService().UnlockAllBottles(); }, 0},
        {"IncreaseShowedAdsBottle",
         [](auto& s) { s.BottleService().IncreaseShowedAdsBottle(EBottleType::Bottle2); }, 1},
        {"UpdateDailyTaskProgression jump",
         [](auto& s) { s.TaskProgressService().UpdateDailyTaskProgression("jump"); }, 2},
        {"UpdateDailyTaskProgression changeSkin",
         [](auto& s) { s.TaskProgressService().UpdateDailyTaskProgression("changeSkin"); }, 3},
        {"SendTaskStartEvent",
         [](auto& s) { s.TaskProgressService().SendTaskStartEvent("jump", true); }, 0},
        {"DailyTaskRewarded", [](auto& s) { s.TaskProgressService().DailyTaskRewarded("jump"); },
         0},
        {"UpdateTaskProgressionCheats",
         [](auto& s) { s.TaskProgressService().UpdateTaskProgressionCheats("jump", 9); }, 0},
        {"CompleteAllTasks", [](auto& s) { s.TaskProgressService().CompleteAllTasks("jump", 9); },
         1},
        {"ResetDailiesData", [](auto& s) { s.TaskProgressService().ResetDailiesData(false); }, 0},
        {"ResetWeekliesData", [](auto& s) { s.TaskProgressService().ResetWeekliesData(); }, 0},
        {"AddNewDailyTask twice",
         [](auto& s) {
             s.TaskProgressService().AddNewDailyTask("jump");
             // Two identical daily calls total 2 saves while the weekly pair below totals 1, so
             // the two kinds of task do not share one save rule.
             s.TaskProgressService().AddNewDailyTask("jump");
         },
         2},
        {"AddNewWeeklyTask twice",
         [](auto& s) {
             s.TaskProgressService().AddNewWeeklyTask("jumpWeekly");
             s.TaskProgressService().AddNewWeeklyTask("jumpWeekly");
         },
         1},
        {"DailyChestClaimed twice",
         [](auto& s) {
             s.TaskProgressService().DailyChestClaimed(1);
             // Claiming the same chest twice still totals one save.
             s.TaskProgressService().DailyChestClaimed(1);
         },
         1},
        {"ResetDailyTaskCompletion absent",
         [](auto& s) { s.TaskProgressService().ResetDailyTaskCompletion("nothing"); }, 1},
    };
    // Each row gets its own record and service, so no row depends on what an earlier one changed.
    for (const auto& row : rows) {
        GameDataDto stored;
        // 100 gems lies between the two deductions in the table: taking 10 succeeds and saves,
        // taking 1000 fails and does not.
        stored.Gems = 100;
        CountingPersistence persistence(stored);
        GameDataService service(persistence, Deps());
        // A save during construction would shift each row's count, so the test stops here instead
        // of reporting misleading numbers.
        ASSERT_EQ(persistence.saves, 0);
        row.op(service);
        EXPECT_EQ(persistence.saves, row.saves) << row.name;
    }
}

}  // namespace
}  // namespace bh
