#include "platform/headless/script.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

TEST(ScriptTest, ParsesEveryActionInTimeOrder) {
    auto r = ParseScript(
        "# a comment\n"
        "2.5 click MainMenuScreen/PlayButton\n"
        "\n"
        "0.5 tap 270 480\n"
        "3 key Escape\n"
        "4 clock 2026-03-29T01:59:00\n"
        "5 shot /tmp/after kick.png\n"
        "2.5 quit\n",
        "s.txt");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.actions.size(), 6u);
    EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Tap);
    EXPECT_EQ(r.actions[0].position, (Vector2{270, 480}));
    // Same time: file order is kept.
    EXPECT_EQ(r.actions[1].kind, ScriptAction::Kind::Click);
    EXPECT_EQ(r.actions[1].text, "MainMenuScreen/PlayButton");
    EXPECT_EQ(r.actions[2].kind, ScriptAction::Kind::Quit);
    EXPECT_EQ(r.actions[3].text, "Escape");
    EXPECT_EQ(r.actions[4].kind, ScriptAction::Kind::Clock);
    EXPECT_EQ(r.actions[4].line, 6);
    EXPECT_EQ(r.actions[5].kind, ScriptAction::Kind::Shot);
    EXPECT_EQ(r.actions[5].text, "/tmp/after kick.png");
}

TEST(ScriptTest, BadLinesNameTheLine) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"tap 1 2", "start with a time"}, {"-1 quit", "start with a time"},
        {"1 tap 1", "two numbers"},       {"1 tap 1 2 3", "two numbers"},
        {"1 tap x 2", "two numbers"},     {"1 click", "object path"},
        {"1 key", "one key name"},        {"1 clock tomorrow", "local time"},
        {"1 quit now", "nothing after"},  {"1 jump", "unknown action 'jump'"},
        {"1 shot", "file name"},
    };
    for (const Case& c : cases) {
        auto r = ParseScript(std::string("0 quit\n") + c.line + "\n", "bad.txt");
        EXPECT_TRUE(r.actions.empty()) << c.line;
        EXPECT_NE(r.error.find("bad.txt:2:"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

TEST(ScriptTest, FrameForTimeRoundsUpToTheFirstFrameAtOrAfter) {
    const double dt = 1.0 / 60.0;
    EXPECT_EQ(FrameForTime(0, dt), 0u);
    EXPECT_EQ(FrameForTime(0.5, dt), 30u);
    EXPECT_EQ(FrameForTime(0.501, dt), 31u);
    EXPECT_EQ(FrameForTime(10, dt), 600u);
}

}  // namespace
}  // namespace bh
