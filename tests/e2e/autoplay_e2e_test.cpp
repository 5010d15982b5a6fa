// The bot end to end: `bottlehop --headless --autoplay` plays level after level, the log shows
// each level won with the world progress rising, and the save record holds the progress at quit.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "e2e/run_binary.h"

namespace bh::test {
namespace {

std::map<std::string, int> SavedProgress(const std::string& dir) {
    auto prefs = nlohmann::json::parse(ReadFile(dir + "/prefs.json"));
    auto record = nlohmann::json::parse(
        prefs["strings"]["GameDataService.GameDataDto_save_v001"].get<std::string>());
    return record["CurrentProgress"].get<std::map<std::string, int>>();
}

struct BotRun {
    std::vector<nlohmann::json> events;
    std::string log;
};

BotRun Autoplay(const std::string& dir, const std::string& name, int seconds) {
    const std::string logPath = dir + "/" + name + ".log";
    auto r = RunBottlehop("--headless --autoplay --seconds " + std::to_string(seconds) +
                          " --seed 3 --data-dir " + dir + "/data --events " + logPath);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    BotRun run;
    run.log = ReadFile(logPath);
    run.events = EventLines(run.log);
    return run;
}

int ConsentEvents(const BotRun& run, const std::string& event) {
    return int(std::count_if(run.events.begin(), run.events.end(), [&](const auto& e) {
        return e["type"] == "consent" && e.value("event", "") == event;
    }));
}

// Each won level raises its world's progress by one; the world's levels come in order.
std::map<std::string, int> CheckProgressRises(const BotRun& run, std::map<std::string, int> from,
                                              int minimumWon) {
    int won = 0;
    for (const auto& e : run.events) {
        if (e["type"] == "progress") {
            const std::string world = e["world"];
            EXPECT_EQ(e["level"].get<int>(), from[world] + 1) << e;
            from[world] = e["level"];
            ++won;
        }
    }
    EXPECT_GE(won, minimumWon) << "the bot won too few levels";
    return from;
}

TEST(AutoplayRunTest, PlaysLevelAfterLevelAndTheSaveHoldsTheProgressAtQuit) {
    const std::string dir = TempDir();
    // Ten minutes of play, as a soak: level after level, nothing stuck. Once the game modes open
    // (tower jump at level 15, endless at 25) the bot also plays tower levels and endless runs
    // from the modes menu, and comes back to the regular levels each time.
    const BotRun first = Autoplay(dir, "first", 600);
    ASSERT_FALSE(first.events.empty());
    auto built = [&first](const std::string& mode) {
        return std::count_if(first.events.begin(), first.events.end(), [&](const auto& e) {
            return e["type"] == "level-built" && e.value("mode", "") == mode;
        });
    };
    EXPECT_GE(built("TowerJump"), 2);
    EXPECT_GE(built("Endless"), 1);
    // The first endless start asked for a name; the bot gave its own.
    const auto prefs = nlohmann::json::parse(ReadFile(dir + "/data/prefs.json"));
    EXPECT_EQ(prefs["strings"].value("nickname", ""), "HopBot");
    // A first run shows the privacy window and the consent layer; the bot accepts both.
    EXPECT_EQ(ConsentEvents(first, "privacy-accepted"), 1);
    EXPECT_EQ(ConsentEvents(first, "first-layer-answered"), 1);
    std::map<std::string, int> progress = CheckProgressRises(first, {}, 40);
    EXPECT_EQ(first.events.back()["type"], "quit");
    for (const auto& [world, level] : progress) {
        EXPECT_EQ(SavedProgress(dir + "/data")[world], level) << world;
    }

    // The next run goes on from the saved progress, with the consent it saved.
    const BotRun second = Autoplay(dir, "second", 60);
    EXPECT_EQ(ConsentEvents(second, "privacy-window-shown"), 0);
    EXPECT_EQ(ConsentEvents(second, "first-layer-shown"), 0);
    progress = CheckProgressRises(second, progress, 5);
    for (const auto& [world, level] : progress) {
        EXPECT_EQ(SavedProgress(dir + "/data")[world], level) << world;
    }
}

TEST(AutoplayRunTest, TheSameSeedGivesTheSameGame) {
    const std::string a = TempDir(), b = TempDir();
    const BotRun one = Autoplay(a, "run", 40);
    const BotRun two = Autoplay(b, "run", 40);
    ASSERT_FALSE(one.log.empty());
    EXPECT_EQ(one.log, two.log);
}

}  // namespace
}  // namespace bh::test
