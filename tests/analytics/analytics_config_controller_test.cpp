/*
 * Starts the startup flows with a remote configuration and a service setup written to a temporary
 * folder, then checks where the fetched values land: reward service, challenge service,
 * preferences, ad delay or A/B label. A test builds its world through Make, notes the values in
 * force where it needs them, steps the world until the fetch flag is up, and compares. The
 * preference store, folder and log capture belong to the fixture, so a test can seed preferences
 * before the world exists and read them back after the run. Two parameterised suites build on the
 * same fixture, one for label changes and one for fetches that end without applying values.
 */
#include "analytics/analytics_config_controller.h"

#include <gtest/gtest.h>

#include "ads/ad_network_controller.h"
#include "app/startup_world.h"
#include "data/challenge_service.h"
#include "data/game_data_service.h"
#include "data/reward_service.h"
#include "platform/log_capture.h"

namespace bh {
namespace {

using nlohmann::json;
using test::StartupWorld;

struct RemoteConfigTest : ::testing::Test {
    std::unique_ptr<IPreferenceStore> prefs = CreateMemoryPreferenceStore();
    test::TempDir dir{"bh_remote"};
    test::LogCapture logs;

    // Both files are written before the world is constructed, so its flows find them in place. The
    // world gets the fixture's store by reference and must not outlive it; a local of the test
    // body is destroyed before the fixture's members.
    std::unique_ptr<StartupWorld> Make(const json& remote, const json& services = json::object()) {
        dir.Write("remote_config.json", remote);
        dir.Write("services.json", services);
        StartupFlowsOptions o;
        o.dataDir = dir.path.string();
        o.locale = "en-US";
        return std::make_unique<StartupWorld>(*prefs, std::move(o));
    }
    // ASSERT_TRUE needs a function that returns void. On a timeout it leaves only this helper, and
    // the test body still runs on.
    static void RunToFetched(StartupWorld& w) {
        ASSERT_TRUE(w.RunUntil([&] { return w.flows->Analytics().RemoteConfigFetched(); }));
    }
    std::vector<json> AbEvents(const StartupWorld& w) {
        std::vector<json> out;
        for (const auto& l : w.lines) {
            // value() supplies an empty string where a line lacks the key, so lines of another
            // shape are passed over instead of throwing.
            if (l.value("type", "") == "analytics" && l.value("name", "") == "ab_group") {
                out.push_back(l["params"]);
            }
        }
        return out;
    }
};

// Within each target the values differ from one another, so two swapped keys would show up as a
// mismatch.
TEST_F(RemoteConfigTest, EveryKeyReachesItsTarget) {
    auto w = Make({{"skip_level_after_fail", 5},
                   {"hard_challenge_reward", 40},
                   {"normal_challenge_reward", 20},
                   {"complete_without_record", 1.5},
                   {"complete_with_record", 2.5},
                   {"chapter_reward", 3.25},
                   {"normal_challenge_1_unlock", 11},
                   {"normal_challenge_2_unlock", 12},
                   {"normal_challenge_3_unlock", 13},
                   {"normal_challenge_4_unlock", 14},
                   {"hard_challenge_1_unlock_id", 1},
                   {"hard_challenge_2_unlock_id", 2},
                   {"hard_challenge_3_unlock_id", 3},
                   {"hard_challenge_4_unlock_id", 4},
                   {"tower_jump_unlock", 30},
                   {"endless_unlock", 40},
                   {"int_ad_delay_android", 45},
                   {"app_open_ad_delay", 7}});
    RunToFetched(*w);
    IRewardService& r = w->container.Resolve<IRewardService>();
    EXPECT_EQ(r.HardChallengeReward(), 40);
    EXPECT_EQ(r.NormalChallengeReward(), 20);
    EXPECT_FLOAT_EQ(r.CompletedWithoutRecord(), 1.5f);
    EXPECT_FLOAT_EQ(r.CompletedWithRecord(), 2.5f);
    EXPECT_FLOAT_EQ(r.ChapterReward(), 3.25f);
    IChallengeService& c = w->Data().ChallengeService();
    // The numbered keys fill one list in order: normal_challenge_1_unlock goes to index 0 and
    // normal_challenge_4_unlock to index 3.
    EXPECT_EQ(c.NormalChallengesUnlockLevels(), (std::vector<int32_t>{11, 12, 13, 14}));
    EXPECT_EQ(c.HardChallengesUnlockIds(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(prefs->GetInt("skip_level_after_fail"), 5);
    EXPECT_EQ(prefs->GetInt("tower_jump_unlock"), 30);
    EXPECT_EQ(prefs->GetInt("endless_unlock"), 40);
    // The value sent as int_ad_delay_android is stored without the platform suffix, and the
    // suffixed name must not reach the store.
    EXPECT_EQ(prefs->GetInt("int_ad_delay"), 45);
    EXPECT_FALSE(prefs->HasKey("int_ad_delay_android"));
    EXPECT_EQ(prefs->GetInt("app_open_ad_delay"), 7);
    EXPECT_EQ(w->flows->Ads().AdDelay(), 45);
}

TEST_F(RemoteConfigTest, KeysTheServerLeavesOutKeepTheValuesInForce) {
    auto w = Make(json::object());
    IRewardService& r = w->container.Resolve<IRewardService>();
    // Read before the fetch, so the comparison follows whatever the services start with and no
    // defaults are repeated here.
    const int hard = r.HardChallengeReward();
    const float chapter = r.ChapterReward();
    const auto normal = w->Data().ChallengeService().NormalChallengesUnlockLevels();
    const auto hardIds = w->Data().ChallengeService().HardChallengesUnlockIds();
    RunToFetched(*w);
    EXPECT_EQ(r.HardChallengeReward(), hard);
    EXPECT_EQ(r.ChapterReward(), chapter);
    EXPECT_EQ(w->Data().ChallengeService().NormalChallengesUnlockLevels(), normal);
    EXPECT_EQ(w->Data().ChallengeService().HardChallengesUnlockIds(), hardIds);
    // Absent keys end in two ways: these two are not written at all, while the two mode unlock
    // levels get a stored 15 and 25.
    EXPECT_FALSE(prefs->HasKey("skip_level_after_fail"));
    EXPECT_FALSE(prefs->HasKey("int_ad_delay"));
    EXPECT_EQ(prefs->GetInt("tower_jump_unlock"), 15);
    EXPECT_EQ(prefs->GetInt("endless_unlock"), 25);
    // The delay in force is 15 although the store holds no int_ad_delay.
    EXPECT_EQ(w->flows->Ads().AdDelay(), 15);
    EXPECT_EQ(w->Data().ABTesting().CombinedAB(), "undefined");
    EXPECT_TRUE(AbEvents(*w).empty());
}

TEST_F(RemoteConfigTest, OneListEntryChangesOnlyItsPlace) {
    auto w = Make({{"normal_challenge_3_unlock", 99}});
    auto before = w->Data().ChallengeService().NormalChallengesUnlockLevels();
    // Index 2 is written below, so a shorter list has to stop the test here.
    ASSERT_GE(before.size(), 3u);
    RunToFetched(*w);
    // Key number 3 is index 2. Comparing the whole list also catches a change to a neighbour.
    before[2] = 99;
    EXPECT_EQ(w->Data().ChallengeService().NormalChallengesUnlockLevels(), before);
}

TEST_F(RemoteConfigTest, IntegersOutsideThe32BitRangeAreIgnoredWithAnError) {
    // 4294967296 is 2^32, whose low 32 bits are all zero, so plain narrowing would turn it into a
    // reward of 0. -2147483649 is one below the smallest 32-bit integer and would wrap to
    // 2147483647.
    auto w = Make({{"hard_challenge_reward", 4294967296LL},
                   {"tower_jump_unlock", -2147483649LL},
                   {"endless_unlock", "many"}});
    int hard = w->container.Resolve<IRewardService>().HardChallengeReward();
    RunToFetched(*w);
    EXPECT_EQ(w->container.Resolve<IRewardService>().HardChallengeReward(), hard);
    // A refused value leaves the same 15 and 25 as a key that was not sent.
    EXPECT_EQ(prefs->GetInt("tower_jump_unlock"), 15);
    EXPECT_EQ(prefs->GetInt("endless_unlock"), 25);
    EXPECT_TRUE(logs.Has(LogLevel::Error, {"hard_challenge_reward", "32-bit range"}));
    EXPECT_TRUE(logs.Has(LogLevel::Error, {"endless_unlock", "not a whole number"}));
}

TEST_F(RemoteConfigTest, StoredModeLevelsStayWhenTheServerIsSilent) {
    // Stored before the world is made, so startup finds 18 and must not replace it with the 15
    // that an empty store gets.
    prefs->SetInt("tower_jump_unlock", 18);
    auto w = Make({{"endless_unlock", 33}});
    RunToFetched(*w);
    EXPECT_EQ(prefs->GetInt("tower_jump_unlock"), 18);
    EXPECT_EQ(prefs->GetInt("endless_unlock"), 33);
}

// One label change: what the server sends, the label set before the fetch, and what must follow. A
// label joins name and group with a colon, so t1 and b give t1:b.
struct AbCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the suite.
    const char* name;
    json remote;
    const char* stored;
    const char* expectedLabel;
    std::vector<std::pair<std::string, std::string>> events;  // action, label
    // Whether an ab_group user-property line must appear; in the cases below it goes together with
    // an "add" event.
    bool property;
};

class AbLabelTest : public RemoteConfigTest, public ::testing::WithParamInterface<AbCase> {};

TEST_P(AbLabelTest, LabelAndItsEvents) {
    const AbCase& c = GetParam();
    auto w = Make(c.remote);
    // Set before the run, so the fetched label meets this one as the label in force.
    w->Data().ABTesting().SetCombinedAB(std::string(c.stored));
    RunToFetched(*w);
    EXPECT_EQ(w->Data().ABTesting().CombinedAB(), c.expectedLabel);
    std::vector<json> events = AbEvents(*w);
    // Guards the loop below, which uses the index of a recorded event to read the expected list.
    ASSERT_EQ(events.size(), c.events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i][0]["name"], "action");
        EXPECT_EQ(events[i][0]["value"], c.events[i].first);
        EXPECT_EQ(events[i][1]["name"], "ab_group_name");
        EXPECT_EQ(events[i][1]["value"], c.events[i].second);
    }
    // Find gives a line index, negative when no line matches, so index 0 counts as found.
    EXPECT_EQ(w->Find("user-property", {{"name", "ab_group"}}) >= 0, c.property);
}

// Going from t1:a to t1:b removes the old label before adding the new one; from "undefined" there
// is nothing to remove. T1:B equals t1:b when case is ignored, so no event goes out, yet the label
// takes the server's spelling. A name without a group, or the group "multiple values", leaves the
// label as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbLabelTest,
    ::testing::Values(
        AbCase{"fromUndefined",
               {{"ABTestName", "t1"}, {"ABTestGroup", "b"}},
               "undefined",
               "t1:b",
               {{"add", "t1:b"}},
               true},
        AbCase{"change",
               {{"ABTestName", "t1"}, {"ABTestGroup", "b"}},
               "t1:a",
               "t1:b",
               {{"remove", "t1:a"}, {"add", "t1:b"}},
               true},
        AbCase{"sameIgnoringCase",
               {{"ABTestName", "t1"}, {"ABTestGroup", "b"}},
               "T1:B",
               "t1:b",
               {},
               false},
        AbCase{"onlyOneKey", {{"ABTestName", "t1"}}, "undefined", "undefined", {}, false},
        AbCase{"multipleValues",
               {{"ABTestName", "t1"}, {"ABTestGroup", "multiple values"}},
               "undefined",
               "undefined",
               {},
               false}),
    [](const ::testing::TestParamInfo<AbCase>& p) { return std::string(p.param.name); });

struct EndCase {
    const char* name;
    json services;
};

class ConfigurationEndTest : public RemoteConfigTest,
                             public ::testing::WithParamInterface<EndCase> {};

TEST_P(ConfigurationEndTest, TheFlagIsRaisedAndNoValueApplied) {
    // The server file does hold a new reward and a complete A/B pair, so unchanged values mean
    // that they were held back, not that they were absent.
    auto w = Make({{"hard_challenge_reward", 77}, {"ABTestName", "t"}, {"ABTestGroup", "g"}},
                  GetParam().services);
    int hard = w->container.Resolve<IRewardService>().HardChallengeReward();
    RunToFetched(*w);
    EXPECT_EQ(w->container.Resolve<IRewardService>().HardChallengeReward(), hard);
    EXPECT_EQ(w->Data().ABTesting().CombinedAB(), "undefined");
    EXPECT_GE(w->Find("remote-config", {{"applied", false}}), 0);
}

// Three cases set the fetch result, one the dependency status and one the network's reachability;
// all must end alike, with the flag up and nothing applied.
INSTANTIATE_TEST_SUITE_P(
    Paths, ConfigurationEndTest,
    ::testing::Values(EndCase{"fetchError", {{"analytics", {{"fetchResult", "error"}}}}},
                      EndCase{"fetchCancelled", {{"analytics", {{"fetchResult", "cancelled"}}}}},
                      EndCase{"fetchStale", {{"analytics", {{"fetchResult", "stale"}}}}},
                      EndCase{"dependencies", {{"analytics", {{"dependencyStatus", "missing"}}}}},
                      EndCase{"offline", {{"network", {{"reachable", false}}}}}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

TEST_F(RemoteConfigTest, AnalyticsStartsWithAThirtyMinuteSessionAndFetchesAfterHalfASecond) {
    auto w = Make(json::object());
    RunToFetched(*w);
    EXPECT_TRUE(w->flows->Analytics().IsAnalyticsInitialized());
    EXPECT_TRUE(w->flows->Analytics().DependenciesChecked());
    // The timeout is in seconds: 30 minutes * 60 = 1800.
    int session = w->Find("analytics", {{"sessionTimeout", 1800.0}});
    ASSERT_GE(session, 0);
    // dependency check (3 frames), 0.5 s, then the fetch's own 45 frames.
    double done = w->lines[size_t(w->Find("remote-config"))]["t"].get<double>();
    // 45 frames at 60 per second take 0.75 s, so the result must come later than 1.25 s.
    EXPECT_GT(done, 0.5 + 45.0 / 60.0);
}

}  // namespace
}  // namespace bh
