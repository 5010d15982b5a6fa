/*
 * Plays whole start-ups of the game, from the privacy window through consent, ads and attribution,
 * on an engine that moves by fixed frames. The fixture keeps the preference store and the
 * temporary data folder, and a StartupWorld built on them stands for one launch, so two worlds in
 * turn make a first and a second run. A test writes its data files and options first, builds the
 * world, answers the windows and steps frames, then reads the services and the in-memory event
 * log.
 */
#include "app/startup_flows.h"

#include <gtest/gtest.h>

#include "ads/ad_network_controller.h"
#include "analytics/analytics_config_controller.h"
#include "analytics/attribution_service.h"
#include "app/startup_world.h"
#include "data/game_data_service.h"
#include "platform/log_capture.h"
#include "ui/LoadingScreen.h"

namespace bh {
namespace {

using test::StartupWorld;

struct StartupFlowsTest : ::testing::Test {
    std::unique_ptr<IPreferenceStore> prefs = CreateMemoryPreferenceStore();
    test::TempDir dir{"bh_startup"};
    test::LogCapture logs;

    StartupFlowsOptions Options() {
        StartupFlowsOptions o;
        o.dataDir = dir.path.string();
        o.locale = "en-US";
        return o;
    }
    // Answers the privacy window and the first layer as a player would.
    static void AnswerBoth(StartupWorld& w) {
        // This has to be a void function, since a failed ASSERT leaves by a plain return. That
        // return ends only the helper, not the calling test.
        ASSERT_TRUE(w.RunUntil([&] { return w.Exists("PrivacyWindow/AcceptButton"); }));
        w.RunFrames(30);
        ASSERT_TRUE(w.Click("PrivacyWindow/AcceptButton"));
        ASSERT_TRUE(w.RunUntil([&] { return w.Exists("ConsentLayer/AcceptButton"); }));
        ASSERT_TRUE(w.Click("ConsentLayer/AcceptButton"));
    }
};

TEST_F(StartupFlowsTest, FirstRunOnlineRunsTheWholeChainInOrder) {
    // Written before the world is built, so the values are in place when the flows start. Name and
    // group are joined by a colon into the label t1:b expected below.
    dir.Write("remote_config.json", {{"ABTestName", "t1"}, {"ABTestGroup", "b"}});
    StartupWorld w(*prefs, Options());
    EXPECT_FALSE(w.flows->Ads().ConsentGateOpen());
    w.RunFrames(2);
    EXPECT_FALSE(w.flows->Loading().IsShown());  // shown, then closed one frame later
    AnswerBoth(w);
    // The attribution start comes two seconds after the ad network's; the further 120 frames leave
    // time for the preload and analytics lines.
    ASSERT_TRUE(w.RunUntil([&] { return w.flows->Attribution().Started(); }));
    w.RunFrames(120);

    IGameDataService& data = w.Data();
    EXPECT_TRUE(data.Consent().AnalyticsConsent());
    EXPECT_TRUE(data.Consent().AdvertisingConsent());
    EXPECT_TRUE(w.flows->Ads().ConsentGateOpen());
    EXPECT_EQ(prefs->GetInt("cons"), 1);
    EXPECT_EQ(prefs->GetInt("conscmp"), 1);
    EXPECT_EQ(prefs->GetInt("cmpwas"), 1);
    EXPECT_EQ(data.ABTesting().CombinedAB(), "t1:b");
    EXPECT_TRUE(w.flows->Analytics().RemoteConfigFetched());
    EXPECT_EQ(w.flows->Ads().PreloadRuns(), 1);

    // Each value is the position of the first matching log line, so a smaller one means an earlier
    // event.
    int windowShown = w.Find("consent", {{"event", "privacy-window-shown"}});
    int accepted = w.Find("consent", {{"event", "privacy-accepted"}});
    int layer = w.Find("consent", {{"event", "first-layer-shown"}});
    int finished = w.Find("consent", {{"event", "flow-finished"}});
    int userId = w.Find("attribution", {{"event", "customer-user-id"}});
    int adsStart = w.Find("ads", {{"event", "sdk-initialize"}});
    int attribution = w.Find("attribution", {{"event", "start"}});
    int preload = w.Find("ads", {{"event", "preload-start"}});
    int session = w.Find("analytics", {{"sessionTimeout", 1800.0}});
    int applied = w.Find("remote-config", {{"applied", true}});
    int ab = w.Find("analytics", {{"name", "ab_group"}});
    int property = w.Find("user-property", {{"name", "ab_group"}, {"value", "t1:b"}});
    // A missing event gives -1, which would pass as the left side of the comparisons below, as -1
    // < 5 holds. Ruling that out first gives the order checks their meaning.
    for (int i : {windowShown, accepted, layer, finished, userId, adsStart, attribution, preload,
                  session, applied, ab, property}) {
        EXPECT_GE(i, 0);
    }
    EXPECT_LT(windowShown, accepted);
    EXPECT_LT(accepted, layer);
    EXPECT_LT(layer, finished);
    EXPECT_LT(finished, userId);
    EXPECT_LT(userId, adsStart);
    EXPECT_LT(adsStart, attribution);
    // Preload and attribution both follow the ad network's start, but no order between the two is
    // required.
    EXPECT_LT(adsStart, preload);
    EXPECT_LT(session, applied);
    EXPECT_LT(ab, applied);  // the label is part of the values applied
    EXPECT_LT(property, applied);
    // The attribution start is two seconds of game time after the ad network's start.
    double gap = w.lines[size_t(attribution)]["t"].get<double>() -
                 w.lines[size_t(adsStart)]["t"].get<double>();
    EXPECT_NEAR(gap, 2.0, 0.05);
}

TEST_F(StartupFlowsTest, FirstRunOfflineGivesUpOnThePlatformAndStillStarts) {
    StartupFlowsOptions o = Options();
    o.offline = true;
    StartupWorld w(*prefs, std::move(o));
    ASSERT_TRUE(w.RunUntil([&] { return w.Exists("PrivacyWindow/AcceptButton"); }));
    ASSERT_TRUE(w.Click("PrivacyWindow/AcceptButton"));
    // Taken after the tap, so the time before the window was answered does not count. The limit of
    // 5.3 is the five seconds plus 0.3 for the steps around the wait.
    double acceptedAt = w.engine.GetTime().realtimeSinceStartup;
    ASSERT_TRUE(w.RunUntil([&] { return w.flows->Ads().StartupDone(); }));
    EXPECT_FALSE(w.Exists("ConsentLayer"));
    // At most 5 s of waiting for the platform after the window.
    EXPECT_LT(w.engine.GetTime().realtimeSinceStartup - acceptedAt, 5.3);
    // This consent comes from the privacy window alone, as no second layer was shown.
    EXPECT_TRUE(w.Data().Consent().AnalyticsConsent());
    EXPECT_FALSE(w.flows->Ads().InternetOk());
    ASSERT_TRUE(w.RunUntil([&] { return w.flows->Analytics().RemoteConfigFetched(); }));
    // With the network off and no remote_config.json written, the fetch still counts as finished,
    // and the label keeps its fallback.
    EXPECT_EQ(w.Data().ABTesting().CombinedAB(), "undefined");
    ASSERT_TRUE(w.RunUntil([&] { return w.flows->Ads().SdkInitialized(); }));
}

TEST_F(StartupFlowsTest, SecondRunAcceptsTapsAtOnceAndShowsNoWindow) {
    {
        // The inner block destroys this world before the next is built: both use the same store,
        // and the destructor resets the installer's static state.
        StartupWorld first(*prefs, Options());
        AnswerBoth(first);
        ASSERT_TRUE(first.RunUntil([&] { return first.flows->Ads().StartupDone(); }));
        first.Data().SaveAll();
    }
    StartupWorld second(*prefs, Options());
    // Checked before a single frame has run: the stored consent must be in effect as soon as the
    // world is constructed.
    EXPECT_TRUE(second.Data().Consent().AnalyticsConsent());
    EXPECT_TRUE(second.flows->Ads().ConsentGateOpen());
    second.RunFrames(10);
    EXPECT_FALSE(second.Exists("PrivacyWindow"));
    // The platform kept the answer, so it does not ask again and the flow ends by itself.
    ASSERT_TRUE(second.RunUntil([&] { return second.flows->Ads().StartupDone(); }));
    EXPECT_EQ(second.Find("consent", {{"event", "first-layer-shown"}}), -1);
    EXPECT_GE(
        second.Find("consent", {{"event", "platform-ready"}, {"shouldCollectConsent", false}}), 0);
}

TEST_F(StartupFlowsTest, AdsOffStartsNoFlowButOpensTheGate) {
    {
        StartupWorld first(*prefs, Options());
        // No SaveAll follows, so the switch has to reach the store without one.
        first.Data().AdsOptions().SetAdsEnabled(false);
    }
    StartupWorld w(*prefs, Options());
    // Several checks below are for things that must not happen, so the run is long enough for them
    // to have shown up.
    w.RunFrames(600);
    EXPECT_FALSE(w.Exists("PrivacyWindow"));
    EXPECT_FALSE(w.Data().Consent().AnalyticsConsent());
    EXPECT_TRUE(w.flows->Ads().ConsentGateOpen());
    EXPECT_TRUE(w.flows->Analytics().RemoteConfigFetched());
    EXPECT_EQ(w.Find("ads", {{"event", "sdk-initialize"}}), -1);
    EXPECT_EQ(w.flows->Ads().PreloadRuns(), 0);
    // With no fields to match, an analytics line of whatever kind would fail this.
    EXPECT_EQ(w.Find("analytics"), -1);
}

TEST_F(StartupFlowsTest, IdentityFailureIsLoggedAndTheStartGoesOn) {
    StartupFlowsOptions o = Options();
    // The identity request now ends in failure, so there is no id to hand to attribution, and the
    // ad network's start must not depend on it.
    o.identityAnswer = "never";
    StartupWorld w(*prefs, std::move(o));
    AnswerBoth(w);
    ASSERT_TRUE(w.RunUntil([&] { return w.flows->Ads().StartupDone(); }));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Something went wrong : [ApplicationIdentity]: "));
    EXPECT_EQ(w.Find("attribution", {{"event", "customer-user-id"}}), -1);
    EXPECT_GE(w.Find("ads", {{"event", "sdk-initialize"}}), 0);
}

TEST_F(StartupFlowsTest, TheSameRunWritesTheSameEventLog) {
    auto run = [&] {
        // A new store makes each run a first run with both windows to answer; the fixture's store
        // would carry the answers over.
        auto store = CreateMemoryPreferenceStore();
        StartupWorld w(*store, Options());
        AnswerBoth(w);
        w.RunFrames(600);
        std::vector<std::string> out;
        for (const auto& l : w.lines) {
            // Compared as text with the time field included, so a shift in timing shows as well as
            // a change of order.
            out.push_back(l.dump());
        }
        return out;
    };
    std::vector<std::string> a = run();
    std::vector<std::string> b = run();
    // Keeps two nearly empty logs from passing as equal.
    EXPECT_GT(a.size(), 20u);
    EXPECT_EQ(a, b);
}

TEST_F(StartupFlowsTest, BadServicesFileIsReportedAndTheDefaultsUsed) {
    // Written raw because Write can only produce valid JSON. The temporary stream closes at the
    // end of this statement, so the text is in the file before the world is built.
    std::ofstream(dir.path / "services.json") << "{ not json";
    StartupWorld w(*prefs, Options());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "services.json"));
    EXPECT_EQ(w.flows->Config().consentScenario, "must-collect");
}

}  // namespace
}  // namespace bh
