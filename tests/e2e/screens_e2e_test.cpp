// The level loop on screen end to end: a script clicks Play on the main menu, the bot plays, and
// every won level goes main menu, level, game over, tap, main menu, with the gems and the
// progress in the save record at quit.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "e2e/run_binary.h"

namespace bh::test {
namespace {

TEST(ScreensRunTest, FiveLevelsGoThroughTheGameOverBackToTheMainMenuAndAreSaved) {
    const std::string dir = TempDir();
    std::ofstream(dir + "/play.txt") << "0.03 click UI/Screens/MainMenuScreen/Content/PlayButton\n";
    // A first short run answers the start-up consent windows (the bot does) and saves the
    // answer, so the next run takes the scripted Play at once.
    auto first =
        RunBottlehop("--headless --autoplay --seed 3 --frames 64 --data-dir " + dir + "/data");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string log = dir + "/events.jsonl";
    auto r = RunBottlehop("--headless --autoplay --seed 3 --seconds 40 --script " + dir +
                          "/play.txt --data-dir " + dir + "/data --events " + log);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    std::istringstream in(ReadFile(log));
    std::string line;
    std::vector<std::string> screens;  // "shown" screens in order, with the won levels between
    int rewarded = 0;
    int wins = 0;
    int playFrame = -1;  // the first start of play
    while (std::getline(in, line)) {
        auto e = nlohmann::json::parse(line);
        ASSERT_NE(e["type"], "log-error") << line;
        if (playFrame < 0 && e["type"] == "state" && e["machine"] == "GameManager" &&
            e["newState"] == "GamePlay") {
            playFrame = e["frame"];
        }
        if (e["type"] == "screen" && e["action"] == "shown") {
            screens.push_back(e["screen"]);
        } else if (e["type"] == "progress") {
            ++wins;
            screens.push_back("won " + std::to_string(e["level"].get<int>()));
        } else if (e["type"] == "reward") {
            rewarded += e["gems"].get<int>();
        }
    }
    ASSERT_GE(wins, 5) << r.output;
    // The scripted click (frame 2) started the first level; the bot went on from there.
    EXPECT_EQ(playFrame, 2);
    std::vector<std::string> loop = {"MainMenuScreen"};
    for (int level = 1; level <= 5; ++level) {
        loop.insert(loop.end(), {"Gameplay", "won " + std::to_string(level), "GameOverScreen",
                                 "MainMenuScreen"});
    }
    ASSERT_GE(screens.size(), loop.size());
    EXPECT_EQ(std::vector<std::string>(screens.begin(), screens.begin() + long(loop.size())), loop);

    auto prefs = nlohmann::json::parse(ReadFile(dir + "/data/prefs.json"));
    auto record = nlohmann::json::parse(
        prefs["strings"]["GameDataService.GameDataDto_save_v001"].get<std::string>());
    EXPECT_EQ(record["Gems"].get<int>(), rewarded);
    EXPECT_EQ(record["CurrentProgress"]["House"].get<int>(), wins);
}

}  // namespace
}  // namespace bh::test
