// The weekly leaderboard end to end: a save with an endless record of the week, a script that
// looks at the board and moves the clock past Friday 12:00, and the bot taking a reward.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "e2e/run_binary.h"

namespace bh::test {
namespace {

const char* kKey = "GameDataService.GameDataDto_save_v001";
const std::string kBoard = "UI/Screens/MainMenuScreen/Content/LeaderboardUI/Root";

// A data folder whose save has played the endless mode: a week's record of 100 m on a board
// whose reset is Friday 2026-06-05 12:00 (the headless clock starts on Monday 2026-06-01).
std::string SeededFolder(const std::string& target, int positionWhenLeft) {
    const std::string dir = TempDir();
    nlohmann::json record = {{"Gems", 10},
                             {"EndlessModePlayed", true},
                             {"ModePlayed", {2}},
                             {"UnlockedGameMods", {2}},
                             {"EndlessModeRecord", 100.0},
                             {"EndlessModeLastRecord", 100.0},
                             {"EndlessModeRecordEver", 100.0},
                             {"PlayerPositionWhenLeft", positionWhenLeft},
                             {"LastPlayerPosition", 11},
                             {"TargetWeeklyLeaderboardTime", target},
                             {"EndlessOpponents",
                              {{"pixelmango", 146.0},
                               {"Skyler_R", 131.0},
                               {"nightowl88", 117.0},
                               {"Kofi.P", 105.0},
                               {"marta_flips", 94.0},
                               {"Zed_Lander", 84.0},
                               {"toastcrumb", 75.0},
                               {"Lia2011", 67.0},
                               {"ferro_ferro", 60.0},
                               {"greyfox", 54.0}}}};
    nlohmann::json prefs = {{"strings", {{kKey, record.dump()}, {"nickname", "hopper"}}},
                            {"ints", nlohmann::json::object()},
                            {"floats", nlohmann::json::object()}};
    std::ofstream(dir + "/prefs.json") << prefs.dump();
    return dir;
}

std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& lines, const std::string& type) {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines) {
        if (l["type"] == type) {
            out.push_back(l);
        }
    }
    return out;
}

TEST(LeaderboardRunTest, AScriptThatMovesTheClockPastFridayNoonGetsTheWeeklyReward) {
    const std::string dir = SeededFolder("2026-06-05T12:00:00", 0);
    std::ofstream(dir + "/script.txt")
        << kAcceptFirstRun << "0 wait screen MainMenuScreen\n"
        << "0.5 click UI/Screens/MainMenuScreen/Content/LeaderboardButton\n"
        << "1 wait object " << kBoard << "/Rows/Row5\n"
        << "1.5 click " << kBoard << "/BackButton\n"
        << "2 clock 2026-06-05T12:00:05\n"
        << "2 wait event reward\n"
        << "2.5 click UI/Screens/MainMenuScreen/Content/LeaderboardButton\n"
        << "3 wait object " << kBoard << "/Reward/Card/TapToContinueButton\n"
        << "3.5 click " << kBoard << "/Reward/Card/TapToContinueButton\n"
        << "4 quit\n";
    auto r = RunBottlehop("--headless --seconds 200 --data-dir " + dir + " --script " + dir +
                          "/script.txt --events -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto lines = EventLines(r.output);
    for (const auto& l : lines) {
        EXPECT_NE(l["type"], "log-error") << l;
    }
    // 100 m ranks 5th between 105 and 94; the reward pays that rank once.
    const auto rewards = Of(lines, "reward");
    ASSERT_EQ(rewards.size(), 1u) << r.output;
    EXPECT_EQ(rewards[0]["kind"], "leaderboard");
    EXPECT_EQ(rewards[0]["position"], 5);
    EXPECT_EQ(rewards[0]["gems"], 300);
    const auto prefs = nlohmann::json::parse(ReadFile(dir + "/prefs.json"));
    const auto saved = nlohmann::json::parse(prefs["strings"][kKey].get<std::string>());
    EXPECT_EQ(saved["Gems"], 310);
    EXPECT_EQ(saved["EndlessModeRecord"], 0);
    EXPECT_EQ(saved["EndlessOpponents"].size(), 10u);
    EXPECT_TRUE(
        saved["TargetWeeklyLeaderboardTime"].get<std::string>().starts_with("2026-06-12T12:00:00"));
}

TEST(LeaderboardRunTest, TheBotLooksAtTheBoardAndTakesAWaitingReward) {
    // The reset time passed while the game was closed; the player had seen third place.
    const std::string dir = SeededFolder("2026-05-29T12:00:00", 3);
    auto r = RunBottlehop("--headless --autoplay --seed 5 --seconds 40 --data-dir " + dir +
                          " --events " + dir + "/events.log");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto lines = EventLines(ReadFile(dir + "/events.log"));
    const auto rewards = Of(lines, "reward");
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards[0]["kind"], "leaderboard");
    EXPECT_EQ(rewards[0]["gems"], 400);
    const auto visits = Of(lines, "bot_leaderboard");
    ASSERT_FALSE(visits.empty()) << r.output;
    EXPECT_EQ(visits[0]["reward"], 400);
    // The bot went on to play after closing the board.
    EXPECT_FALSE(Of(lines, "kick").empty());
    for (const auto& l : lines) {
        EXPECT_NE(l["type"], "log-error") << l;
    }
}

}  // namespace
}  // namespace bh::test
