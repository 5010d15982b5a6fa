// The start-up of the real game end to end: a first run answers the privacy window and the
// consent platform's first layer by clicking them and then plays; a second run plays at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "e2e/run_binary.h"
#include "platform/event_lines.h"

namespace bh::test {
namespace {

struct Log {
    std::vector<nlohmann::json> lines;

    explicit Log(const std::string& text) : lines(EventLines(text)) {}
    // The first line of this type whose fields include `match`; -1 if none.
    int Find(const std::string& type, const nlohmann::json& match = nlohmann::json::object(),
             int from = 0) const {
        return FindEventLine(lines, type, match, from);
    }
    double Time(int index) const { return lines[size_t(index)]["t"].get<double>(); }
};

struct StartupRun : ::testing::Test {
    std::string dir = TempDir();

    Log Run(const std::string& name, const std::string& script, double seconds) {
        std::ofstream(dir + "/" + name + ".txt") << script;
        auto r = RunBottlehop("--headless --seconds " + std::to_string(seconds) +
                              " --locale en-US --data-dir " + dir + "/data --script " + dir + "/" +
                              name + ".txt --events " + dir + "/" + name + ".log");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return Log(ReadFile(dir + "/" + name + ".log"));
    }
};

TEST_F(StartupRun, FirstRunAnswersBothWindowsThenPlaysAndTheSecondPlaysAtOnce) {
    std::filesystem::create_directories(dir + "/data");
    std::ofstream(dir + "/data/remote_config.json")
        << R"({"ABTestName": "kick", "ABTestGroup": "b", "tower_jump_unlock": 12})";
    // A tap while the privacy window is up lands on the window, not on the level.
    Log first = Run("first",
                    "0.5 tap 270 300\n"
                    "1 click PrivacyWindow/AcceptButton\n"
                    "2 click ConsentLayer/AcceptButton\n"
                    "4 tap 270 300\n",
                    8);
    int shown = first.Find("consent", {{"event", "privacy-window-shown"}});
    int accepted = first.Find("consent", {{"event", "privacy-accepted"}});
    int layer = first.Find("consent", {{"event", "first-layer-shown"}});
    int answered = first.Find("consent", {{"event", "first-layer-answered"}, {"accepted", true}});
    int finished = first.Find("consent", {{"event", "flow-finished"}});
    int session = first.Find("analytics", {{"sessionTimeout", 1800.0}});
    int ab = first.Find("analytics", {{"name", "ab_group"}});
    int property = first.Find("user-property", {{"name", "ab_group"}, {"value", "kick:b"}});
    int applied = first.Find("remote-config", {{"applied", true}});
    int userId = first.Find("attribution", {{"event", "customer-user-id"}});
    int adsStart = first.Find("ads", {{"event", "sdk-initialize"}});
    int attribution = first.Find("attribution", {{"event", "start"}});
    int social = first.Find("social");
    int kick = first.Find("kick");
    for (int i : {shown, accepted, layer, answered, finished, session, ab, property, applied,
                  userId, adsStart, attribution, social, kick}) {
        ASSERT_GE(i, 0);
    }
    // The consent chain in order, then the identity, the ad network and, two seconds later, the
    // attribution start.
    EXPECT_LT(shown, accepted);
    EXPECT_LT(accepted, layer);
    EXPECT_LT(layer, answered);
    EXPECT_LT(answered, finished);
    EXPECT_LT(finished, userId);
    EXPECT_LT(userId, adsStart);
    EXPECT_LT(adsStart, attribution);
    EXPECT_NEAR(first.Time(attribution) - first.Time(adsStart), 2.0, 0.05);
    // The analytics start, then the A/B label as part of the remote values applied.
    EXPECT_LT(session, ab);
    EXPECT_LT(ab, property);
    EXPECT_LT(property, applied);
    // No kick before the answers: the early tap landed on the window.
    for (const auto& l : first.lines) {
        if (l["type"] == "kick") {
            EXPECT_GT(l["t"].get<double>(), 3.9) << l;
        }
    }

    Log second = Run("second", "0.3 tap 270 300\n", 3);
    EXPECT_EQ(second.Find("consent", {{"event", "privacy-window-shown"}}), -1);
    EXPECT_EQ(second.Find("consent", {{"event", "first-layer-shown"}}), -1);
    int secondKick = second.Find("kick");
    ASSERT_GE(secondKick, 0);
    EXPECT_LT(second.Time(secondKick), 0.5);
    // The same label again: neither the event nor the user property is sent.
    EXPECT_EQ(second.Find("analytics", {{"name", "ab_group"}}), -1);
}

TEST_F(StartupRun, TappingTheButtonsWhereTheyAreDrawnAnswersThem) {
    // The headless screen is 540 x 960: the privacy window's accept button sits low in the
    // middle, the first layer's accept button at the bottom right.
    Log run = Run("taps", "1 tap 270 210\n2.5 tap 390 55\n4 tap 270 480\n", 6);
    int accepted = run.Find("consent", {{"event", "privacy-accepted"}});
    int answered = run.Find("consent", {{"event", "first-layer-answered"}, {"accepted", true}});
    ASSERT_GE(accepted, 0);
    ASSERT_GE(answered, 0);
    EXPECT_NEAR(run.Time(accepted), 1.0, 0.05);
    EXPECT_NEAR(run.Time(answered), 2.5, 0.05);
    int kick = run.Find("kick");
    ASSERT_GE(kick, 0);
    EXPECT_GT(run.Time(kick), 3.9);
}

TEST_F(StartupRun, UnansweredWindowKeepsTheLevelWaitingAndTheGameRunning) {
    Log run = Run("waiting", "1 tap 270 300\n3 tap 270 300\n", 5);
    EXPECT_GE(run.Find("consent", {{"event", "privacy-window-shown"}}), 0);
    EXPECT_EQ(run.Find("consent", {{"event", "flow-finished"}}), -1);
    EXPECT_EQ(run.Find("kick"), -1);
    EXPECT_EQ(run.Find("ads", {{"event", "sdk-initialize"}}), -1);
    EXPECT_GE(run.Find("remote-config", {{"applied", true}}), 0);
}

}  // namespace
}  // namespace bh::test
