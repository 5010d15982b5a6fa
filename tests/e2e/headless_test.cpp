// The headless runner end to end: options, scripts, limits and the event log.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/run_binary.h"

namespace bh::test {
namespace {

// Runs the same script and seed in two separate data folders and compares the two event logs byte
// for byte. Any line that varied from run to run, such as one with a folder name, would break the
// match.
TEST(HeadlessRunTest, SameSeedAndScriptGiveTheSameLog) {
    std::string dir = TempDir();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the binary reads it.
    std::ofstream(dir + "/script.txt") << "0.5 tap 270 480\n1 key Escape\n";
    // The name picks both the data folder and the log file, so the second run starts on a fresh
    // folder and can't pick up what the first one saved.
    auto run = [&](const std::string& name) {
        auto r =
            RunBottlehop("--headless --frames 600 --seed 5 --data-dir " + dir + "/" + name +
                         " --script " + dir + "/script.txt --events " + dir + "/" + name + ".log");
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which doesn't compile
        // in a lambda that returns a string.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return ReadFile(dir + "/" + name + ".log");
    };
    std::string a = run("a");
    std::string b = run("b");
    // ReadFile gives an empty string for a file it can't open, so two missing logs would otherwise
    // compare as equal.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    auto lines = EventLines(a);
    // Guards the index below: size() is unsigned, so size() - 3 on a shorter list would wrap to a
    // huge number.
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

// The limit of 100 seconds lies far behind the scripted quit, and the reason in the last event
// tells which of the two ended the run.
TEST(HeadlessRunTest, ScriptedQuitEndsTheRunAtItsTime) {
    std::string dir = TempDir();
    std::ofstream(dir + "/script.txt") << "2 quit\n";
    auto r = RunBottlehop("--headless --seconds 100 --script " + dir + "/script.txt --events -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = EventLines(r.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["type"], "quit");
    EXPECT_EQ(lines.back()["reason"], "script");
    // The headless run counts 60 frames to a second, so the quit at 2 seconds falls on frame 2 *
    // 60 = 120.
    EXPECT_EQ(lines.back()["frame"], 120);
}

// The consent windows answer after a number of frames: a script that waits for each window and
// for the tap gate clicks and taps when they are there, and its later times count from there.
TEST(HeadlessRunTest, WaitsHoldTheScriptUntilTheirConditionHolds) {
    std::string dir = TempDir();
    // The last two waits restart the script's clock at their own time. If the kick is logged in
    // frame 400, that frame counts as 0.5, and the quit at 1 follows 0.5 seconds or 30 frames
    // later, in frame 430.
    std::ofstream(dir + "/script.txt") << kAcceptFirstRun << "0 wait tap-gate\n"
                                       << "0 wait screen MainMenuScreen\n"
                                       << "0.5 tap 270 480\n"
                                       << "0.5 wait event kick\n"
                                       << "1 quit\n";
    auto r = RunBottlehop("--headless --seconds 100 --data-dir " + dir + "/data --script " + dir +
                          "/script.txt --events -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int64_t kickFrame = -1, quitFrame = -1;
    for (const auto& l : EventLines(r.output)) {
        EXPECT_NE(l["type"], "log-error") << l;
        // Only the first kick counts, since it is the one that releases the wait; later kicks
        // before the quit must not move the frame.
        if (l["type"] == "kick" && kickFrame < 0) {
            kickFrame = l["frame"];
        }
        if (l["type"] == "quit") {
            quitFrame = l["frame"];
            EXPECT_EQ(l["reason"], "script");
        }
    }
    ASSERT_GE(kickFrame, 0) << "the tap after the gate gave no kick\n" << r.output;
    // The quit comes half a second of script time after the frame that logged the kick.
    EXPECT_EQ(quitFrame, kickFrame + 30);
}

// Nothing in the script opens the awaited screen and the command sets no limit of its own, so the
// run has to give up by itself. It ends with status 1, where a script refused at loading gives 2.
TEST(HeadlessRunTest, AWaitThatNeverEndsFailsTheRun) {
    std::string dir = TempDir();
    std::ofstream(dir + "/script.txt") << "0 wait screen ShopScreen\n";
    auto r = RunBottlehop("--headless --script " + dir + "/script.txt --events -");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("script line 1: still waiting for 'ShopScreen'"), std::string::npos)
        << r.output;
}

TEST(HeadlessRunTest, HelpDescribesEveryOption) {
    auto r = RunBottlehop("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option :
         {"--data-dir", "--verbose", "--frame-times", "--desktop-script", "--headless", "--frames",
          "--seconds", "--seed", "--script", "--events", "--clock", "--autoplay", "--offline",
          "--locale", "--consent-scenario", "--identity", "--fetch-result", "--help"}) {
        // The line break and two spaces tie the match to the start of a help entry, so an option
        // merely mentioned in another one's description doesn't count.
        EXPECT_NE(r.output.find(std::string("\n  ") + option), std::string::npos) << option << "\n"
                                                                                  << r.output;
    }
}

// A data folder that cannot be written is said once at start-up; the run plays on and its exit
// status says the progress was not kept.
TEST(HeadlessRunTest, AnUnwritableDataFolderIsReportedOnceAndInTheExitStatus) {
    std::string dir = TempDir();
    // A regular file stands where the parent folder should be, so creating the data folder fails
    // even for root, whom permission bits would not stop.
    std::ofstream(dir + "/file") << "not a folder";
    auto r = RunBottlehop("--headless --frames 120 --data-dir " + dir + "/file/data --events -");
    EXPECT_EQ(r.exitCode, 3) << r.output;
    const std::string said = "the data folder '" + dir + "/file/data' cannot be written";
    const size_t at = r.output.find(said);
    // Must stop the test here: npos + 1 wraps to 0, and the search for a second message would
    // start over from the beginning.
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(said, at + 1), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("progress is not kept"), std::string::npos);
    for (const auto& l : EventLines(r.output)) {
        EXPECT_NE(l["type"], "log-error") << l;
    }
}

TEST(HeadlessRunTest, WithoutADisplayTheWindowSaysSoAndPointsToHeadless) {
    std::string dir = TempDir();
    // RunBottlehop joins the prefix directly to the binary's path, so the prefix needs its
    // trailing space. Unsetting the three variables keeps the display or video driver of the
    // machine running the tests from reaching the game.
    auto r = RunBottlehop("--data-dir " + dir + "/data",
                          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("no display found"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("OpenGL"), std::string::npos) << r.output;
}

// The console headless: F1 opens it, debug lines act and log the option's value afterwards.
TEST(HeadlessRunTest, DebugLinesUseTheConsolesOptions) {
    std::string dir = TempDir();
    // Lines that share a time run in file order, so the console opens before the gems are added.
    // Level 12 reads back as House=10 and Park=1, 11 levels in sum, and Jumps set to -1 reads back
    // as 0.
    std::ofstream(dir + "/script.txt") << "1 key F1\n"
                                       << "1 debug Add1000Gems\n"
                                       << "1.5 debug Level 12\n"
                                       << "2 debug CurrentProgress\n"
                                       << "2 debug Jumps -1\n"
                                       << "2.5 key F1\n"
                                       << "3 quit\n";
    auto r = RunBottlehop("--headless --data-dir " + dir + "/data --script " + dir +
                          "/script.txt --events -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> seen;
    // Stays at -1 if no gems event arrives, so a missing event can't pass for a balance.
    int gems = -1;
    for (const auto& l : EventLines(r.output)) {
        if (l["type"] == "debug") {
            seen.push_back(l["option"].get<std::string>() + "=" + l["value"].get<std::string>());
        } else if (l["type"] == "debug-console") {
            seen.push_back(l["visible"].get<bool>() ? "open" : "closed");
        } else if (l["type"] == "gems") {
            gems = l["new"];
        }
        EXPECT_NE(l["type"], "log-error") << l;
    }
    // Comparing the whole list also catches an extra, missing or reordered line. Add1000Gems has
    // nothing after its equals sign because its event carries an empty value.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"open", "Add1000Gems=", "Level=12",
                                        "CurrentProgress={House=10,Park=1}", "Jumps=0", "closed"}));
    EXPECT_EQ(gems, 1000);
}

TEST(HeadlessRunTest, BadInvocationsFailWithAMessage) {
    std::string dir = TempDir();
    std::ofstream(dir + "/bad.txt") << "0 tap 1 2\n1 fly away\n";
    // Times that are no number of seconds a run can reach (undefined as a frame number).
    std::ofstream(dir + "/nan.txt") << "0 tap 1 2\nnan quit\n";
    std::ofstream(dir + "/inf.txt") << "# comment\n0 tap 1 2\n\ninf quit\n";
    std::ofstream(dir + "/huge.txt") << "1e300 quit\n";
    std::ofstream(dir + "/tap.txt") << "0 tap nan 2\n";
    std::ofstream(dir + "/option.txt") << "0 key F1\n1 debug Add1000Gems\n2 debug AddGems\n";
    std::ofstream(dir + "/value.txt") << "0 debug Level twelve\n";
    std::ofstream(dir + "/range.txt") << "0 debug gravity 0\n";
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
        {"--headless --script " + dir + "/option.txt", "option.txt:3: no debug option 'AddGems'"},
        {"--headless --script " + dir + "/value.txt",
         "value.txt:1: 'Level' needs a whole number, not 'twelve'"},
        {"--headless --script " + dir + "/range.txt",
         "range.txt:1: 'gravity' needs a number from 5 to 50, not '0'"},
        {"--headless --seconds nan", "--seconds needs a number of seconds"},
        {"--headless --seconds inf", "--seconds needs a number of seconds"},
        {"--headless --seconds 1e300", "--seconds needs a number of seconds"},
        {"--headless --seconds -1", "--seconds needs a number of seconds"},
    };
    for (const Case& c : cases) {
        auto r = RunBottlehop(c.args);
        // Status 2 marks a command line or script that was refused, apart from 1 for a wait that
        // never ended and 3 for progress that was not kept.
        EXPECT_EQ(r.exitCode, 2) << c.args;
        // A substring match, so the expected text can leave out the temporary folder in front of
        // the script's name.
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
}  // namespace bh::test
