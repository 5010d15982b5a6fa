// The headless runner end to end: options, scripts, limits and the event log.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/run_binary.h"

namespace bh::test {
namespace {

TEST(HeadlessRunTest, SameSeedAndScriptGiveTheSameLog) {
    std::string dir = TempDir();
    std::ofstream(dir + "/script.txt") << "0.5 tap 270 480\n1 key Escape\n";
    auto run = [&](const std::string& name) {
        auto r =
            RunBottlehop("--headless --frames 600 --seed 5 --data-dir " + dir + "/" + name +
                         " --script " + dir + "/script.txt --events " + dir + "/" + name + ".log");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return ReadFile(dir + "/" + name + ".log");
    };
    std::string a = run("a");
    std::string b = run("b");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    auto lines = EventLines(a);
    ASSERT_GE(lines.size(), 3u);
    // The run ends with the limit, the save at the focus loss and the quit.
    EXPECT_EQ(lines[lines.size() - 3]["type"], "frame-limit");
    EXPECT_EQ(lines[lines.size() - 3]["frame"], 600);
    EXPECT_EQ(lines[lines.size() - 2]["type"], "save");
    EXPECT_EQ(lines.back()["type"], "quit");
    EXPECT_EQ(lines.back()["reason"], "frame-limit");
    for (const auto& l : lines) {
        EXPECT_TRUE(l.contains("t") && l.contains("frame") && l.contains("type")) << l;
    }
}

TEST(HeadlessRunTest, ScriptedQuitEndsTheRunAtItsTime) {
    std::string dir = TempDir();
    std::ofstream(dir + "/script.txt") << "2 quit\n";
    auto r = RunBottlehop("--headless --seconds 100 --script " + dir + "/script.txt --events -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = EventLines(r.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["type"], "quit");
    EXPECT_EQ(lines.back()["reason"], "script");
    EXPECT_EQ(lines.back()["frame"], 120);
}

TEST(HeadlessRunTest, BadInvocationsFailWithAMessage) {
    std::string dir = TempDir();
    std::ofstream(dir + "/bad.txt") << "0 tap 1 2\n1 fly away\n";
    // Times that are no number of seconds a run can reach (undefined as a frame number).
    std::ofstream(dir + "/nan.txt") << "0 tap 1 2\nnan quit\n";
    std::ofstream(dir + "/inf.txt") << "# comment\n0 tap 1 2\n\ninf quit\n";
    std::ofstream(dir + "/huge.txt") << "1e300 quit\n";
    std::ofstream(dir + "/tap.txt") << "0 tap nan 2\n";
    struct Case {
        std::string args;
        std::string expected;
    } cases[] = {
        {"--headless --script " + dir + "/bad.txt", "bad.txt:2: unknown action 'fly'"},
        {"--headless --script " + dir + "/missing.txt", "cannot read the script"},
        {"--headless --frames ten", "--frames needs"},
        {"--bogus", "unknown option '--bogus'"},
        {"--frames 3", "need --headless"},
        {"--autoplay", "--autoplay need --headless"},
        {"--headless --clock yesterday", "--clock needs"},
        {"--headless --script " + dir + "/nan.txt", "nan.txt:2: the line must start with a time"},
        {"--headless --script " + dir + "/inf.txt", "inf.txt:4: the line must start with a time"},
        {"--headless --script " + dir + "/huge.txt", "huge.txt:1: the line must start with a time"},
        {"--headless --script " + dir + "/tap.txt", "tap.txt:1: 'tap' needs two numbers"},
        {"--headless --seconds nan", "--seconds needs a number of seconds"},
        {"--headless --seconds inf", "--seconds needs a number of seconds"},
        {"--headless --seconds 1e300", "--seconds needs a number of seconds"},
        {"--headless --seconds -1", "--seconds needs a number of seconds"},
    };
    for (const Case& c : cases) {
        auto r = RunBottlehop(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
}  // namespace bh::test
