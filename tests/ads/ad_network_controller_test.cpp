/*
 * Tests the ad controller inside a simulated start-up world, with two fixtures. AdsControllerTest
 * covers connectivity checks, preloading, adapter logs and interstitials; RewardedAdsTest follows
 * a rewarded ad from the offer to the payment. Make writes services.json and builds a StartupWorld
 * over in-memory preferences, and the test then advances it by frames or seconds. In the second
 * fixture a recording presenter keeps the reports of each show, and the test calls them as the
 * viewer would before it checks the state, the sound and the world's recorded lines.
 */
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

    // The services file is written before the world is built, because the options carry only its
    // directory. Worlds made in one test share prefs and dir, so a later one can find what an
    // earlier one stored.
    std::unique_ptr<StartupWorld> Make(const json& services) {
        dir.Write("services.json", services);
        StartupFlowsOptions o;
        o.dataDir = dir.path.string();
        o.locale = "en-US";
        return std::make_unique<StartupWorld>(*prefs, std::move(o));
    }
    // The target is an absolute time on the engine's clock, not a duration; a time already reached
    // ticks nothing.
    static void RunToSeconds(StartupWorld& w, double seconds) {
        while (w.engine.GetTime().realtimeSinceStartup < seconds) {
            w.engine.Tick();
        }
    }
};

// At 60 frames a second 400 frames last about 6.7 s, while polls come every 5 s. The check started
// at 0 s therefore answers after the poll at 5 s has already found the network gone.
TEST_F(AdsControllerTest, AnOlderCheckAnsweringLateDoesNotFlipTheFlag) {
    prefs->SetInt("cons", 1);
    // Checks take longer than the poll period, so they overlap.
    auto w = Make({{"consent", {{"scenario", "need-not-collect"}}},
                   {"network", {{"webRequestFrames", 400}}}});
    ASSERT_TRUE(w->RunUntil([&] { return w->flows->Ads().SdkInitialized(); }));
    // Taken once the SDK has started, so the later comparisons count only the runs that a
    // reconnection adds.
    const int runs = w->flows->Ads().PreloadRuns();
    RunToSeconds(*w, 4.5);
    w->flows->Config().reachable = false;  // the next poll (at 5 s) finds no network
    RunToSeconds(*w, 5.5);
    EXPECT_FALSE(w->flows->Ads().InternetOk());
    RunToSeconds(*w, 7.5);  // the first check (started online at 0 s) answers now
    // The late answer comes from a check that began online, yet the newer offline result stands
    // and no preload run is added.
    EXPECT_FALSE(w->flows->Ads().InternetOk());
    EXPECT_EQ(w->flows->Ads().PreloadRuns(), runs);

    w->flows->Config().reachable = true;
    RunToSeconds(*w, 18.0);  // the check started at 10 s answers at about 16.7 s
    EXPECT_TRUE(w->flows->Ads().InternetOk());
    // One real return to the network adds exactly one run, although several polls and checks have
    // passed by now.
    EXPECT_EQ(w->flows->Ads().PreloadRuns(), runs + 1);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "SdkInitializationCompletedEvent"));
}

TEST_F(AdsControllerTest, ReconnectionBeforeTheSdkStartedPreloadsNothing) {
    {
        // The inner scope ends this world before the next one starts; it exists only to leave the
        // disabled ads option behind.
        auto first = Make(json::object());
        first->Data().AdsOptions().SetAdsEnabled(false);
    }
    auto w = Make({{"network", {{"reachable", false}}}});
    RunToSeconds(*w, 2);
    EXPECT_FALSE(w->flows->Ads().InternetOk());
    w->flows->Config().reachable = true;
    // Eight seconds take in the poll at 5 s, which finds the network back.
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
    // Find gives the index of a recorded line, so comparing two indexes compares their order: the
    // interstitial preload must start first. An index of at least 0 for it, and a larger one for
    // the rewarded unit, also show that both lines exist.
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
    // Initialisation completes although late_network is set to 0, so an adapter that is not ready
    // does not hold it back.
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
    // Only the Android key takes effect: 30 stored there gives a delay of 30, while 30 stored
    // under the other key leaves it at 15.
    for (Row row : {Row{"int_ad_delay_android", 30, 30}, Row{"int_ad_delay", 30, 15}}) {
        // Each row gets a fresh store, or the key from the first row would still be set in the
        // second.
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
    // Still empty right after the request and filled one frame later, which shows that the
    // continuation does not run inside the call.
    std::string continued;
    w->flows->Ads().SetInterstitialContinuation([&](const std::string& p) { continued = p; });
    w->flows->Ads().ShowInterstitialIfAvailable("win_screen");
    EXPECT_EQ(continued, "");
    w->RunFrames(1);
    EXPECT_EQ(continued, "win_screen");
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

using nlohmann::json;
using test::StartupWorld;

// Shows nothing: keeps what the network hands it so a test can play the viewer.
struct RecordingAdPresenter final : IRewardedAdPresenter {
    // One presented ad: the viewing that was asked for, and the callbacks through which the test
    // answers.
    struct Show {
        SimAdViewing viewing;
        SimAdPresenterReports reports;
    };
    // Points at the fixture's list, since the presenter itself is moved into the world's options.
    // It must be set before the first Present.
    std::vector<Show>* shows = nullptr;
    void Present(const SimAdViewing& viewing, SimAdPresenterReports reports) override {
        shows->push_back({viewing, std::move(reports)});
    }
};

struct RewardedAdsTest : ::testing::Test {
    std::unique_ptr<IPreferenceStore> prefs = CreateMemoryPreferenceStore();
    test::TempDir dir{"bh_rewarded"};
    test::LogCapture logs;
    // Declared before w and so destroyed after it, which keeps the presenter's pointer valid for
    // as long as the world lives.
    std::vector<RecordingAdPresenter::Show> shows;
    std::unique_ptr<StartupWorld> w;
    // Counts runs of Show's default handler only; a test that passes its own handler leaves it
    // alone.
    int rewards = 0;

    void SetUp() override { prefs->SetInt("cons", 1); }

    // A world whose rewarded buffer has filled (unless the run has no fill).
    void Make(json ads = json::object(), bool waitForAd = true) {
        dir.Write("services.json",
                  {{"consent", {{"scenario", "need-not-collect"}}}, {"ads", std::move(ads)}});
        StartupFlowsOptions o;
        o.dataDir = dir.path.string();
        o.locale = "en-US";
        auto presenter = std::make_unique<RecordingAdPresenter>();
        presenter->shows = &shows;
        o.adPresenter = std::move(presenter);
        w = std::make_unique<StartupWorld>(*prefs, std::move(o));
        if (waitForAd) {
            // A failed ASSERT returns from Make only, and the calling test goes on.
            ASSERT_TRUE(w->RunUntil([&] { return Ads().IsRewardedLoaded(); }));
        } else {
            // Without fill a wait for a loaded ad would not succeed, so this waits for the SDK and
            // then gives preloading 120 more frames.
            ASSERT_TRUE(w->RunUntil([&] { return Ads().SdkInitialized(); }));
            w->RunFrames(120);
        }
    }
    AdNetworkController& Ads() { return w->flows->Ads(); }
    // Returns whether an ad was taken. Of the two names passed on, level_revive shows up as the
    // placement of video_ads_available and core_revive as that of ad_rewarded.
    bool Show(std::function<void()> onReward = nullptr) {
        if (!onReward) {
            onReward = [this] { ++rewards; };
        }
        return Ads().ShowRewarded(std::move(onReward), "level_revive", "core_revive");
    }
    // Needs at least one recorded show, as back() on an empty vector is undefined. It always means
    // the latest ad.
    SimAdPresenterReports& Viewer() { return shows.back().reports; }
    uint64_t Frame() const { return w->engine.GetTime().frameCount; }
    // Analytics events of that name since line `from`: their frames and parameters.
    std::vector<json> Analytics(const std::string& name, size_t from = 0) const {
        std::vector<json> out;
        for (size_t i = from; i < w->lines.size(); ++i) {
            // The defaults let lines without a type or name fail the match instead of throwing.
            if (w->lines[i].value("type", "") == "analytics" &&
                w->lines[i].value("name", "") == name) {
                out.push_back(w->lines[i]);
            }
        }
        return out;
    }
    static std::string Param(const json& line, const std::string& name) {
        for (const json& p : line["params"]) {
            if (p["name"] == name) {
                // A string comes back bare and anything else as its JSON text, so the number 1 and
                // the string "1" both give "1"; a check of the type has to read the raw line.
                return p["value"].is_string() ? p["value"].get<std::string>() : p["value"].dump();
            }
        }
        return "<none>";
    }
};

TEST_F(RewardedAdsTest, AWatchedAdRunsItsEventsInOrderAndFrames) {
    Make();
    // Marks where this show's lines begin, so events recorded during start-up are not counted.
    const size_t from = w->lines.size();
    const uint64_t shown = Frame();
    // The handlers of a taken ad run before it is presented.
    std::vector<size_t> presentedAtLoad;
    ScopedConnection loaded =
        Ads().RewardedLoaded().Add([&] { presentedAtLoad.push_back(shows.size()); });
    ASSERT_TRUE(Show());
    // A single entry of 0 means that the handler ran once, while no show had been recorded.
    EXPECT_EQ(presentedAtLoad, std::vector<size_t>{0});
    EXPECT_TRUE(Ads().IsRewardedPlaying());
    EXPECT_TRUE(w->audio.IsMuted());
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].viewing.frames, 300);

    auto available = Analytics("video_ads_available", from);
    auto started = Analytics("video_ads_started", from);
    ASSERT_EQ(available.size(), 1u);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(Param(available[0], "result"), "success");
    EXPECT_EQ(Param(available[0], "placement"), "level_revive");
    EXPECT_EQ(Param(available[0], "connection"), "1");
    EXPECT_EQ(available[0]["params"][4]["type"], "int");
    EXPECT_EQ(started[0]["frame"], shown);

    Viewer().onShown();
    w->RunFrames(1);  // opened, impression and paid on the SDK thread
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Rewarded ad full screen content opened."));
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Rewarded ad paid 14250 USD."));
    w->RunFrames(10);
    EXPECT_TRUE(Ads().IsRewardedPlaying());
    EXPECT_TRUE(w->audio.IsMuted());

    // Start of the timeline: by watched + 1 the ad no longer counts as playing, at watched + 2 the
    // reward runs and ad_rewarded is recorded, and at watched + 3 video_ads_watch follows and the
    // sound is found back on.
    const uint64_t watched = Frame();
    Viewer().onWatched();
    Viewer().onClosed();
    w->RunFrames(1);  // reward and close reported on the SDK thread
    EXPECT_FALSE(Ads().IsRewardedPlaying());
    EXPECT_EQ(rewards, 0);
    w->RunFrames(1);  // the reward step on the main thread
    EXPECT_EQ(rewards, 1);
    auto rewarded = Analytics("ad_rewarded", from);
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0]["frame"], watched + 2);
    EXPECT_EQ(Param(rewarded[0], "placement"), "core_revive");
    EXPECT_TRUE(Analytics("video_ads_watch", from).empty());
    w->RunFrames(1);
    auto watch = Analytics("video_ads_watch", from);
    ASSERT_EQ(watch.size(), 1u);
    EXPECT_EQ(watch[0]["frame"], watched + 3);
    EXPECT_EQ(Param(watch[0], "result"), "watched");
    EXPECT_FALSE(w->audio.IsMuted());
    EXPECT_EQ(w->Data().TaskProgressService().GetDailyTaskCompletion("watchRewarded"), 1);
}

TEST_F(RewardedAdsTest, RevenueOfAPaidAdReachesAttribution) {
    Make();
    ASSERT_TRUE(Show());
    Viewer().onShown();
    w->RunFrames(1);
    int revenue = w->Find("attribution", {{"event", "ad-revenue"}});
    ASSERT_GE(revenue, 0);
    EXPECT_EQ(w->lines[size_t(revenue)]["monetizationNetwork"], "sim_network");
    // The paid amount is in millionths: the 14250 that the log shows for a paid ad becomes 14250 /
    // 1,000,000 = 0.01425 here.
    EXPECT_DOUBLE_EQ(w->lines[size_t(revenue)]["revenue"].get<double>(), 0.01425);
}

TEST_F(RewardedAdsTest, WithoutFillTheOfferSaysNotAvailableOncePerMinute) {
    Make({{"fill", 0}}, false);
    EXPECT_FALSE(Ads().IsRewardedLoaded());
    const size_t from = w->lines.size();
    EXPECT_FALSE(Show());
    // The second refusal falls within the same minute, so only one video_ads_available event is
    // expected below.
    EXPECT_FALSE(Show());
    EXPECT_FALSE(Ads().IsRewardedPlaying());
    EXPECT_FALSE(w->audio.IsMuted());
    auto available = Analytics("video_ads_available", from);
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(Param(available[0], "result"), "not_available");
    EXPECT_TRUE(Analytics("video_ads_started", from).empty());
    EXPECT_TRUE(shows.empty());
    // 61 x 60 = 3660 frames are 61 s at 60 frames a second, just past the minute, so the next
    // refusal is recorded and the total becomes 2.
    w->RunFrames(61 * 60);
    EXPECT_FALSE(Show());
    EXPECT_EQ(Analytics("video_ads_available", from).size(), 2u);
    EXPECT_EQ(rewards, 0);
}

TEST_F(RewardedAdsTest, ClosedWithoutRewardPaysNothingAndGivesTheSoundBack) {
    Make();
    const size_t from = w->lines.size();
    ASSERT_TRUE(Show());
    Viewer().onShown();
    w->RunFrames(5);
    // onWatched is never called in this test: closing alone ends the playing state and the mute,
    // but gives no reward, no ad_rewarded and no watch event.
    Viewer().onClosed();
    w->RunFrames(3);
    EXPECT_FALSE(Ads().IsRewardedPlaying());
    EXPECT_FALSE(w->audio.IsMuted());
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Analytics("ad_rewarded", from).empty());
    EXPECT_TRUE(Analytics("video_ads_watch", from).empty());
}

TEST_F(RewardedAdsTest, RewardIsPaidOnceWhateverTheOrderOfTheReports) {
    struct Row {
        const char* name;
        std::vector<char> reports;  // w: watched, c: closed
    };
    for (const Row& row :
         {Row{"reward then close", {'w', 'c'}}, Row{"close then reward", {'c', 'w'}},
          Row{"two rewards", {'w', 'w', 'c'}}}) {
        shows.clear();
        rewards = 0;
        Make();
        ASSERT_TRUE(Show()) << row.name;
        Viewer().onShown();
        w->RunFrames(2);
        for (char r : row.reports) {
            (r == 'w' ? Viewer().onWatched : Viewer().onClosed)();
            // A frame between the reports has them arrive one by one. In the second row the close
            // is a frame ahead of the reward, which must still be paid.
            w->RunFrames(1);
        }
        w->RunFrames(3);
        EXPECT_EQ(rewards, 1) << row.name;
        EXPECT_FALSE(Ads().IsRewardedPlaying()) << row.name;
        EXPECT_FALSE(w->audio.IsMuted()) << row.name;
        // Ends the old world before the next row. Otherwise Make would build the new world while
        // the old one was alive, since an assignment destroys the old value only after the new one
        // exists.
        w.reset();
    }
}

TEST_F(RewardedAdsTest, AThrowingRewardStillGivesTheSoundBack) {
    Make();
    ASSERT_TRUE(Show([] { throw std::runtime_error("broken reward"); }));
    Viewer().onShown();
    Viewer().onWatched();
    // The exception must not escape the frame loop: it ends up in the error log, and the steps
    // after the reward still bring the sound back.
    w->RunFrames(4);
    EXPECT_FALSE(w->audio.IsMuted());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "broken reward"));
    // The next ad still works.
    ASSERT_TRUE(w->RunUntil([&] { return Ads().IsRewardedLoaded(); }));
    // This show uses the default handler, so the count of 1 below comes from the second ad alone.
    ASSERT_TRUE(Show());
    Viewer().onShown();
    Viewer().onWatched();
    w->RunFrames(3);
    EXPECT_EQ(rewards, 1);
}

TEST_F(RewardedAdsTest, AClickIsTheOnlyWatchEventOfItsAd) {
    Make();
    const size_t from = w->lines.size();
    ASSERT_TRUE(Show());
    Viewer().onShown();
    Viewer().onClicked();
    w->RunFrames(3);
    // The click has already taken the ad's one video_ads_watch event. Watching to the end still
    // pays the reward and records ad_rewarded, but adds no second watch event.
    Viewer().onWatched();
    Viewer().onClosed();
    w->RunFrames(4);
    EXPECT_EQ(rewards, 1);
    auto watch = Analytics("video_ads_watch", from);
    ASSERT_EQ(watch.size(), 1u);
    EXPECT_EQ(Param(watch[0], "result"), "clicked");
    EXPECT_EQ(Analytics("ad_rewarded", from).size(), 1u);
}

TEST_F(RewardedAdsTest, ALaterReportOfAnOlderAdNeverPaysForTheNextOne) {
    Make({{"preloadFrames", 2}});
    int first = 0;
    int second = 0;
    ASSERT_TRUE(Show([&] { ++first; }));
    // Copied, because the next show may reallocate the list and Viewer() will then mean the newer
    // ad.
    SimAdPresenterReports old = shows.back().reports;
    old.onShown();
    old.onClosed();
    w->RunFrames(3);
    ASSERT_TRUE(w->RunUntil([&] { return Ads().IsRewardedLoaded(); }));
    ASSERT_TRUE(Show([&] { ++second; }));
    old.onWatched();  // the first ad's reward arrives after the second was shown
    w->RunFrames(3);
    // The old report pays neither handler: the first ad was closed unwatched, and the second has
    // not been watched yet.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // The second ad's own report still pays, so the stray one did not use up its reward.
    Viewer().onWatched();
    w->RunFrames(3);
    EXPECT_EQ(second, 1);
}

TEST_F(RewardedAdsTest, ARegainedFocusGivesTheSoundBack) {
    Make();
    ASSERT_TRUE(Show());
    EXPECT_TRUE(w->audio.IsMuted());
    w->engine.SetApplicationFocus(false);
    EXPECT_TRUE(w->audio.IsMuted());
    // The viewer has reported nothing, so the returning focus alone lifts the mute; losing the
    // focus had left it in place.
    w->engine.SetApplicationFocus(true);
    EXPECT_FALSE(w->audio.IsMuted());
}

}  // namespace
}  // namespace bh
