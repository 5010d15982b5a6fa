// The bot on the tasks screen end to end: over two game days (the script moves the clock past
// the 12:00 reset) it claims tasks and opens chests each day, and every chest's gems reach the
// balance in the frame it is opened.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "e2e/run_binary.h"

namespace bh::test {
namespace {

TEST(TasksRunTest, OverTwoDaysTheBotClaimsTasksAndOpensChestsForTheirGems) {
    const std::string dir = TempDir();
    {
        std::ofstream script(dir + "/two_days.txt");
        script << "# Day one from Wednesday 13:00, day two from Thursday 13:00.\n"
                  "240 clock 2026-06-04T13:00:00\n"
                  "600 quit\n";
    }
    const std::string logPath = dir + "/run.log";
    auto r = RunBottlehop(
        "--headless --autoplay --seconds 700 --seed 7 --clock 2026-06-03T13:00:00"
        " --script " +
        dir + "/two_days.txt --data-dir " + dir + "/data --events " + logPath);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<nlohmann::json> events = EventLines(ReadFile(logPath));

    int claims[2] = {0, 0};
    int chests[2] = {0, 0};
    for (size_t i = 0; i < events.size(); ++i) {
        const nlohmann::json& e = events[i];
        EXPECT_NE(e["type"], "log-error") << e;
        if (e["type"] != "bot_tasks") {
            continue;
        }
        const int day = e["t"].get<double>() < 240 ? 0 : 1;
        const std::string action = e["action"];
        if (action.starts_with("claim")) {
            ++claims[day];
            continue;
        }
        ++chests[day];
        // The chest's gems are in the balance change logged just before, in the same frame.
        ASSERT_GT(i, 0u);
        const nlohmann::json& gems = events[i - 1];
        EXPECT_EQ(gems["type"], "gems") << e;
        EXPECT_EQ(gems["frame"], e["frame"]) << e;
        EXPECT_EQ(gems["new"].get<int>() - gems["old"].get<int>(), e["reward"].get<int>()) << e;
        EXPECT_EQ(gems["new"], e["gems"]) << e;
    }
    for (int day = 0; day < 2; ++day) {
        SCOPED_TRACE(day + 1);
        EXPECT_GE(claims[day], 2);
        EXPECT_GE(chests[day], 1);
    }
}

}  // namespace
}  // namespace bh::test
