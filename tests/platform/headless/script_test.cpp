/*
 * Feeds short script texts to ParseScript and checks the ordered actions or the error that comes
 * back, then steps a ScriptCursor through chosen ticks by hand. Parsing and playing meet in one
 * test: the parsed actions are moved into the cursor together with a function that turns an
 * action's time into a tick. FrameForTime, checked last, does such a conversion from seconds to
 * frames for a given frame length.
 */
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
    // A shot's file name runs to the end of the line, so the space in it is kept.
    EXPECT_EQ(r.actions[5].text, "/tmp/after kick.png");
}

TEST(ScriptTest, BadLinesNameTheLine) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"tap 1 2", "start with a time"},
        {"-1 quit", "start with a time"},
        {"1 tap 1", "two numbers"},
        {"1 tap 1 2 3", "two numbers"},
        {"1 tap x 2", "two numbers"},
        {"1 click", "object path"},
        {"1 key", "one key name"},
        {"1 clock tomorrow", "local time"},
        {"1 quit now", "nothing after"},
        {"1 jump", "unknown action 'jump'"},
        {"1 shot", "file name"},
        {"1 wait", "needs a condition"},
        {"1 wait screen", "needs a condition"},
        {"1 wait event a b", "needs a condition"},
        {"1 wait tap-gate now", "needs a condition"},
        {"1 wait forever", "needs a condition"},
        {"1 debug", "an option and at most one value"},
        {"1 debug Level 3 4", "an option and at most one value"},
    };
    for (const Case& c : cases) {
        auto r = ParseScript(std::string("0 quit\n") + c.line + "\n", "bad.txt");
        EXPECT_TRUE(r.actions.empty()) << c.line;
        EXPECT_NE(r.error.find("bad.txt:2:"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

TEST(ScriptTest, DebugLinesCarryTheOptionAndItsValue) {
    // The two spaces before 12 must not end up in the value.
    auto r = ParseScript("1 debug Add1000Gems\n2 debug Level  12\n", "d.txt");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.actions.size(), 2u);
    EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Debug);
    EXPECT_EQ(r.actions[0].text, "Add1000Gems");
    EXPECT_EQ(r.actions[0].value, "");
    EXPECT_EQ(r.actions[1].text, "Level");
    EXPECT_EQ(r.actions[1].value, "12");
}

TEST(ScriptTest, WaitsParseTheirCondition) {
    auto r = ParseScript(
        "0 wait screen MainMenuScreen\n0 wait object ConsentLayer/Accept Button\n"
        "0 wait event kick\n0 wait tap-gate\n",
        "w.txt");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.actions.size(), 4u);
    using W = ScriptAction::WaitFor;
    // All four waits are at time 0, so they stay in file order and index i matches the row. The
    // object path keeps its inner space, and tap-gate leaves the text empty.
    const std::pair<W, const char*> expected[] = {{W::Screen, "MainMenuScreen"},
                                                  {W::Object, "ConsentLayer/Accept Button"},
                                                  {W::Event, "kick"},
                                                  {W::TapGate, ""}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.actions[i].kind, ScriptAction::Kind::Wait);
        EXPECT_EQ(r.actions[i].waitFor, expected[i].first);
        EXPECT_EQ(r.actions[i].text, expected[i].second);
    }
}

// Ticks are frames here: a wait holds later actions, and the frames it lasted push them back.
TEST(ScriptTest, AWaitHoldsTheScriptAndShiftsWhatFollows) {
    auto parsed = ParseScript("1 tap 1 1\n2 wait tap-gate\n3 tap 2 2\n3 key Escape\n", "c.txt");
    ASSERT_EQ(parsed.error, "");
    // Ten ticks make a second here, so before any wait the actions are due at ticks 10, 20, 30 and
    // 30.
    ScriptCursor cursor(std::move(parsed.actions),
                        [](const ScriptAction& a) { return uint64_t(a.at * 10); });
    EXPECT_EQ(cursor.Next(5), nullptr);
    // Next hands out one due action per call, so the second call at tick 10 finds nothing left.
    ASSERT_NE(cursor.Next(10), nullptr);
    EXPECT_EQ(cursor.Next(10), nullptr);
    const ScriptAction* wait = cursor.Next(20);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(cursor.Waiting(), wait);
    // The condition holds 45 ticks later: the taps at 3 s come 10 ticks after that, not at 30.
    EXPECT_EQ(cursor.Next(40), nullptr);
    // Counted from tick 20, where the wait was handed out: 65 - 20 = 45.
    EXPECT_EQ(cursor.WaitedFor(65), 45u);
    cursor.Resume(65);
    EXPECT_EQ(cursor.Waiting(), nullptr);
    // The 45 ticks are added to what follows: 30 + 45 = 75, so tick 74 is still too early.
    EXPECT_EQ(cursor.Next(74), nullptr);
    const ScriptAction* tap = cursor.Next(75);
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->position, (Vector2{2, 2}));
    // The key action shares the 3 s time and the same shift, so a second call at tick 75 returns
    // it; after that the script is used up.
    ASSERT_NE(cursor.Next(75), nullptr);
    EXPECT_EQ(cursor.Next(1000), nullptr);
}

TEST(ScriptTest, FrameForTimeRoundsUpToTheFirstFrameAtOrAfter) {
    const double dt = 1.0 / 60.0;
    EXPECT_EQ(FrameForTime(0, dt), 0u);
    // 0.5 s is exactly 30 frames and must not become 31, although 1/60 has no exact double; 0.501
    // s is 30.06 frames and does round up to 31.
    EXPECT_EQ(FrameForTime(0.5, dt), 30u);
    EXPECT_EQ(FrameForTime(0.501, dt), 31u);
    EXPECT_EQ(FrameForTime(10, dt), 600u);
}

}  // namespace
}  // namespace bh
