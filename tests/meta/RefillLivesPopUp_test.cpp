#include "meta/RefillLivesPopUp.h"

#include <gtest/gtest.h>

#include "data/data_test_support.h"
#include "data/game_data_service.h"
#include "meta/meta_layouts.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "ui/screens_harness.h"

namespace bh {
namespace {

using namespace std::chrono;

LocalTime At(int day, int hour, int minute = 0, int second = 0) {
    return LocalTime{sys_days{2026y / October / day}.time_since_epoch()} + hours(hour) +
           minutes(minute) + seconds(second);
}

// One run of the game: the popup over a data service.
struct LivesRun {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Container container{engine.GetScene()};
    std::unique_ptr<GameDataService> data;
    RefillLivesPopUp* popup = nullptr;
};

// The game's runs over one stored record, stepped frame by frame with the clock moving with the
// frames.
struct LivesTest : ::testing::Test {
    test::MapPreferenceStore prefs;
    TestClock clock{UtcTime{}, "Europe/Berlin"};
    test::CountingPersistence persistence{GameDataDto{}};
    test::FakeAds ads;
    std::unique_ptr<LivesRun> run;
    RefillLivesPopUp* popup = nullptr;

    void SetUp() override { clock.SetLocal(At(1, 12)); }
    // The game starts with the record as it was last saved.
    void Launch() {
        if (run) {
            run->engine.SetApplicationFocus(false);
            persistence.initial = run->data->GetData();
        }
        run.reset();
        run = std::make_unique<LivesRun>();
        run->engine.GetScene().SetContainer(&run->container);
        GameDataServiceDeps deps;
        deps.clock = &clock;
        deps.prefs = &prefs;
        run->data = std::make_unique<GameDataService>(persistence, deps);
        run->container.BindInstance<IGameDataService>(*run->data);
        run->container.BindInstance<IClock>(clock);
        run->container.BindInstance<IGameplayAds>(ads);
        run->container.InstantiateWith([this](Container& c, Transform* parent) -> GameObject& {
            GameObject& ui = CreateUiObject(c.GetScene(), "UI", parent);
            ui.AddComponent<Canvas>();
            run->popup = &BuildRefillLivesPopUp(c, &ui.transform());
            return ui;
        });
        popup = run->popup;
        Frames(3);  // the start-up credit runs one frame after the start, the countdown after it
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            run->engine.Tick();
            clock.Advance(microseconds(16'667));
        }
    }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    void Focus(bool on) { run->engine.SetApplicationFocus(on); }
    IChallengeService& Challenges() { return run->data->ChallengeService(); }
    int Lives() { return Challenges().ChallengeHealth(); }
    float Countdown() { return Challenges().ChallengeHealthTimer(); }
    void Record(int lives, float countdown, LocalTime lastAdvance) {
        persistence.initial.ChallengeHealth = lives;
        persistence.initial.ChallengeHealthTimer = countdown;
        persistence.initial.ChallengeHealthDateTime = DateTime::FromLocal(lastAdvance);
    }
};

TEST_F(LivesTest, TimeAwayIsCreditedAtTheNextStart) {
    struct Row {
        const char* name;
        int lives;
        float countdown;
        LocalTime lastAdvance;
        LocalTime start;
        int livesAfter;
        float countdownAfter;
    };
    const Row rows[] = {
        {"two lives, 700 s away", 2, 120, At(1, 12), At(1, 12, 11, 40), 4, 20},
        {"three lives, 100 s away", 3, 120, At(1, 12), At(1, 12, 1, 40), 3, 20},
        {"four lives, 2000 s away", 4, 120, At(1, 12), At(1, 12, 33, 20), 5, 300},
        {"across midnight", 2, 120, At(1, 23, 55), At(2, 0, 5), 4, 120},
        {"clock set back an hour", 2, 120, At(1, 12), At(1, 11), 2, 120},
        {"full lives", 5, 300, At(1, 12), At(3, 12), 5, 300},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        run.reset();
        Record(r.lives, r.countdown, r.lastAdvance);
        clock.SetLocal(r.start);
        Launch();
        EXPECT_EQ(Lives(), r.livesAfter);
        EXPECT_NEAR(Countdown(), r.countdownAfter, 0.1);
        if (r.livesAfter == 5) {
            EXPECT_EQ(popup->healthTimerText->GetText(), "FULL");
        }
    }
}

TEST_F(LivesTest, TheAutumnClockChangeNeverTakesALife) {
    // 25 October 2026: at 03:00 summer time Berlin's clocks go back to 02:00. Saved at 02:58
    // summer time, started again at 02:02 winter time: four minutes later.
    Record(2, 120, At(25, 2, 58));
    clock.SetLocal(At(25, 2, 58));
    clock.Advance(minutes(4));
    ASSERT_EQ(clock.LocalNow(), At(25, 2, 2));
    Launch();
    EXPECT_EQ(Lives(), 3);
    EXPECT_NEAR(Countdown(), 180, 0.5);
}

TEST_F(LivesTest, ALifeComesBackEvery300SecondsOfPlayUpToFive) {
    Record(3, 300, At(1, 12));
    Launch();
    Seconds(299.5);
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(popup->healthTimerText->GetText(), "00:00");
    EXPECT_EQ(popup->refillLivesTimer->GetText(), "+1 in 00:00");
    Seconds(0.6);
    EXPECT_EQ(Lives(), 4);
    EXPECT_NEAR(Countdown(), 300, 0.2);
    EXPECT_EQ(popup->healthCountText->GetText(), "04");
    EXPECT_EQ(popup->healthTimerText->GetText(), "04:59");
    EXPECT_EQ(popup->refillLivesTimer->GetText(), "+1 in 04:59");
    Seconds(300.1);
    EXPECT_EQ(Lives(), 5);
    Seconds(600);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(popup->healthTimerText->GetText(), "FULL");
    EXPECT_FLOAT_EQ(Countdown(), 300);
    // Spent again, then closed for ten minutes with 100 s left: two lives back at the start.
    popup->HealthCount(-2);
    Seconds(200);
    EXPECT_EQ(Lives(), 3);
    EXPECT_NEAR(Countdown(), 100, 0.5);
    const LocalTime closedAt = clock.LocalNow();
    Launch();
    EXPECT_EQ(Lives(), 3);
    run.reset();
    clock.SetLocal(closedAt + minutes(10));
    Launch();
    EXPECT_EQ(Lives(), 5);
}

TEST_F(LivesTest, FocusRegainedCountsOnlyWhatTheRunningFramesDidNot) {
    Record(2, 300, At(1, 12));
    Launch();
    Seconds(1.5);  // focus changes are taken once the start-up delay is over
    const float before = Countdown();
    // Focus away for 100 s while frames keep running (a desktop window behind another).
    Focus(false);
    Seconds(100);
    Focus(true);
    EXPECT_EQ(Lives(), 2);
    EXPECT_NEAR(Countdown(), before - 100, 0.5);

    // Away for 400 s without frames (a phone's background): one life and 100 s more.
    const float now = Countdown();
    Focus(false);
    clock.Advance(seconds(400));
    Focus(true);
    EXPECT_EQ(Lives(), 3);
    EXPECT_NEAR(Countdown(), 300 - (400 - now), 0.5);

    // The wall clock set back or forward an hour while away gives and takes nothing.
    const float held = Countdown();
    Focus(false);
    clock.SetLocal(clock.LocalNow() - hours(1));
    Focus(true);
    EXPECT_EQ(Lives(), 3);
    EXPECT_NEAR(Countdown(), held, 0.05);
    Focus(false);
    clock.SetLocal(clock.LocalNow() + hours(2));
    Focus(true);
    EXPECT_EQ(Lives(), 3);
    EXPECT_NEAR(Countdown(), held, 0.05);
}

TEST_F(LivesTest, LivesStayWithinZeroAndFiveAndTheReminderRuleFlips) {
    Record(2, 300, At(1, 12));
    Launch();
    popup->HealthCount(-1);
    EXPECT_EQ(Lives(), 1);
    EXPECT_TRUE(run->data->NotificationService().SkipHealthRestoreNotification());
    popup->HealthCount(-1);
    EXPECT_EQ(Lives(), 0);
    EXPECT_FALSE(run->data->NotificationService().SkipHealthRestoreNotification());
    popup->HealthCount(-1);
    EXPECT_EQ(Lives(), 0);
    popup->HealthCount(+9);
    EXPECT_EQ(Lives(), 5);
}

TEST_F(LivesTest, TheRefillPopupOffersAnAdOnlyBelowFiveLives) {
    Record(5, 300, At(1, 12));
    Launch();
    ads.loaded = true;
    popup->ToggleRefillLivesPopUp(true);
    Frames(7);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_FALSE(popup->refillLivesAdBtn->Interactable());

    popup->HealthCount(-3);
    Frames(7);
    ASSERT_TRUE(popup->refillLivesAdBtn->Interactable());
    popup->refillLivesAdBtn->OnClick();
    ads.FinishAd(false);  // closed early: nothing
    EXPECT_EQ(Lives(), 2);
    popup->refillLivesAdBtn->OnClick();
    ads.FinishAd(true);
    EXPECT_EQ(Lives(), 3);

    ads.loaded = false;
    Frames(7);
    EXPECT_FALSE(popup->refillLivesAdBtn->Interactable());
    popup->refillLivesBackBtn->OnClick();
    EXPECT_FALSE(popup->IsShown());
}

}  // namespace
}  // namespace bh
