#include "ads/ad_network_controller.h"

#include <gtest/gtest.h>

#include "app/startup_world.h"
#include "data/game_data_service.h"
#include "platform/log_capture.h"

namespace bh {
namespace {

using nlohmann::json;
using test::StartupWorld;

struct AdsControllerTest : ::testing::Test {
    std::unique_ptr<IPreferenceStore> prefs = CreateMemoryPreferenceStore();
    test::TempDir dir{"bh_ads"};
    test::LogCapture logs;

    std::unique_ptr<StartupWorld> Make(const json& services) {
        dir.Write("services.json", services);
        StartupFlowsOptions o;
        o.dataDir = dir.path.string();
        o.locale = "en-US";
        return std::make_unique<StartupWorld>(*prefs, std::move(o));
    }
    static void RunToSeconds(StartupWorld& w, double seconds) {
        while (w.engine.GetTime().realtimeSinceStartup < seconds) {
            w.engine.Tick();
        }
    }
};

TEST_F(AdsControllerTest, AnOlderCheckAnsweringLateDoesNotFlipTheFlag) {
    prefs->SetInt("cons", 1);
    // Checks take longer than the poll period, so they overlap.
    auto w = Make({{"consent", {{"scenario", "need-not-collect"}}},
                   {"network", {{"webRequestFrames", 400}}}});
    ASSERT_TRUE(w->RunUntil([&] { return w->flows->Ads().SdkInitialized(); }));
    const int runs = w->flows->Ads().PreloadRuns();
    RunToSeconds(*w, 4.5);
    w->flows->Config().reachable = false;  // the next poll (at 5 s) finds no network
    RunToSeconds(*w, 5.5);
    EXPECT_FALSE(w->flows->Ads().InternetOk());
    RunToSeconds(*w, 7.5);  // the first check (started online at 0 s) answers now
    EXPECT_FALSE(w->flows->Ads().InternetOk());
    EXPECT_EQ(w->flows->Ads().PreloadRuns(), runs);

    w->flows->Config().reachable = true;
    RunToSeconds(*w, 18.0);  // the check started at 10 s answers at about 16.7 s
    EXPECT_TRUE(w->flows->Ads().InternetOk());
    EXPECT_EQ(w->flows->Ads().PreloadRuns(), runs + 1);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "SdkInitializationCompletedEvent"));
}

TEST_F(AdsControllerTest, ReconnectionBeforeTheSdkStartedPreloadsNothing) {
    {
        auto first = Make(json::object());
        first->Data().AdsOptions().SetAdsEnabled(false);
    }
    auto w = Make({{"network", {{"reachable", false}}}});
    RunToSeconds(*w, 2);
    EXPECT_FALSE(w->flows->Ads().InternetOk());
    w->flows->Config().reachable = true;
    RunToSeconds(*w, 8);
    EXPECT_TRUE(w->flows->Ads().InternetOk());
    EXPECT_EQ(w->flows->Ads().PreloadRuns(), 0);
    EXPECT_FALSE(w->flows->Ads().SdkInitialized());
    EXPECT_FALSE(w->flows->Ads().IsRewardedLoaded());
}

TEST_F(AdsControllerTest, PreloadingFillsTheRewardedBufferAfterInitialisation) {
    prefs->SetInt("cons", 1);
    auto w = Make({{"consent", {{"scenario", "need-not-collect"}}}});
    EXPECT_FALSE(w->flows->Ads().IsRewardedLoaded());
    ASSERT_TRUE(w->RunUntil([&] { return w->flows->Ads().IsRewardedLoaded(); }));
    int inter = w->Find("ads", {{"event", "preload-start"}, {"id", "bh-sim-interstitial-unit"}});
    int reward = w->Find("ads", {{"event", "preload-start"}, {"id", "bh-sim-rewarded-unit"}});
    EXPECT_GE(inter, 0);
    EXPECT_LT(inter, reward);
    EXPECT_EQ(w->lines[size_t(reward)]["bufferSize"], 2);
    EXPECT_TRUE(logs.Contains(LogLevel::Info,
                              "Preload ad configuration bh-sim-rewarded-unit was preloaded."));
}

TEST_F(AdsControllerTest, NotReadyAdaptersAreOnlyWarnings) {
    prefs->SetInt("cons", 1);
    auto w = Make({{"consent", {{"scenario", "need-not-collect"}}},
                   {"ads", {{"adapters", {{"late_network", 0}, {"sim_network", 1}}}}}});
    ASSERT_TRUE(w->RunUntil([&] { return w->flows->Ads().SdkInitialized(); }));
    w->RunFrames(2);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Adapter: late_network not ready."));
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Adapter: sim_network is initialized."));
}

TEST_F(AdsControllerTest, StoredAndroidDelayIsReadAtStartOnly) {
    struct Row {
        const char* key;
        int stored;
        int expected;
    };
    for (Row row : {Row{"int_ad_delay_android", 30, 30}, Row{"int_ad_delay", 30, 15}}) {
        prefs = CreateMemoryPreferenceStore();
        prefs->SetInt(row.key, row.stored);
        auto w = Make(json::object());
        w->RunFrames(2);
        EXPECT_EQ(w->flows->Ads().AdDelay(), row.expected) << row.key;
    }
}

TEST_F(AdsControllerTest, InterstitialRequestContinuesOneFrameLaterWithoutAnAd) {
    auto w = Make(json::object());
    w->RunFrames(1);
    std::string continued;
    w->flows->Ads().SetInterstitialContinuation([&](const std::string& p) { continued = p; });
    w->flows->Ads().ShowInterstitialIfAvailable("win_screen");
    EXPECT_EQ(continued, "");
    w->RunFrames(1);
    EXPECT_EQ(continued, "win_screen");
}

}  // namespace
}  // namespace bh
