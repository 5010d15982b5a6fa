#include "notifications/NotificationManager.h"

#include <gtest/gtest.h>

#include "data/data_test_support.h"
#include "data/game_data_service.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log_capture.h"

namespace bh {
namespace {

using namespace std::chrono;

// The operating system's notifications as a list the test reads.
class FakeNotifications : public ILocalNotifications {
  public:
    struct Entry {
        int id;
        LocalNotificationDef def;
    };
    std::vector<Entry> scheduled;
    // Collects the ids passed to Cancel, whether or not they were still scheduled, so a test can
    // tell a replacement from a first scheduling.
    std::vector<int> cancelled;
    std::vector<int> removedFromShade;
    std::optional<int> opening;
    int permissionRequests = 0;
    // Holds the permission callback until the test calls it, which lets a test look at the state
    // between the request and the answer.
    std::function<void(NotificationPermissionAnswer, const std::string&)> pendingAnswer;
    std::vector<NotificationChannelDef> channels;
    Event<int> received;
    // Ids only count up and are not reused after a cancel, so a replacement is recognisable by its
    // new id.
    int nextId = 1;

    void RegisterChannel(const NotificationChannelDef& c) override { channels.push_back(c); }
    int Schedule(const LocalNotificationDef& n, const std::string&) override {
        scheduled.push_back({nextId, n});
        return nextId++;
    }
    void Cancel(int id) override {
        cancelled.push_back(id);
        std::erase_if(scheduled, [id](const Entry& e) { return e.id == id; });
    }
    void CancelDisplayed(int id) override { removedFromShade.push_back(id); }
    // Empties the schedule without adding to cancelled, which therefore shows individual cancels
    // only.
    void CancelAll() override { scheduled.clear(); }
    std::optional<int> OpeningNotification() const override { return opening; }
    Event<int>& OnNotificationReceived() override { return received; }
    void RequestPermission(
        const std::string&,
        std::function<void(NotificationPermissionAnswer, const std::string&)> onAnswer) override {
        ++permissionRequests;
        pendingAnswer = std::move(onAnswer);
    }
    // Returns the first entry of that kind, or null if there is none. The pointer goes into the
    // vector, so a later Schedule or Cancel can invalidate it; look the entry up again after
    // either.
    const Entry* Find(const std::string& kind) const {
        for (const Entry& e : scheduled) {
            if (e.def.kind == kind) {
                return &e;
            }
        }
        return nullptr;
    }
};

// The version belongs to the whole text set, not to single texts; it is what the hour rule
// compares.
NotificationListData Texts(const std::string& version, int count = 3) {
    NotificationListData d;
    d.addedVersion = version;
    for (int i = 0; i < count; ++i) {
        d.datas.push_back({"Title " + std::to_string(i), "Text", "small", "large"});
    }
    return d;
}

// A wall-clock time in June 2026. The calendar day is taken over as local time with no zone
// conversion, so At(1, 12) is noon on the fixture's Berlin clock.
LocalTime At(int day, int hour, int minute = 0) {
    return LocalTime{sys_days{2026y / June / day}.time_since_epoch()} + hours(hour) +
           minutes(minute);
}

DateTime LocalDate(LocalTime t) {
    return DateTime::FromLocal(t);
}

// The container is built from the engine's scene, so engine has to stay declared before it.
struct NotificationManagerTest : ::testing::Test {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Container container{engine.GetScene()};
    test::MapPreferenceStore prefs;
    TestClock clock{UtcTime{}, "Europe/Berlin"};
    test::CountingPersistence persistence{GameDataDto{}};
    std::unique_ptr<GameDataService> data;
    FakeNotifications os;
    NotificationManager* manager = nullptr;

    void SetUp() override { Build(); }
    // Leaves the manager out on purpose: tests write to Service() or os between this and
    // CreateManager when start-up has to find something.
    void Build() {
        clock.SetLocal(At(1, 12));
        engine.GetScene().SetContainer(&container);
        GameDataServiceDeps deps;
        deps.clock = &clock;
        deps.prefs = &prefs;
        data = std::make_unique<GameDataService>(persistence, deps);
        container.BindInstance<IGameDataService>(*data);
        container.BindInstance<IClock>(clock);
        container.BindInstance<ILocalNotifications>(os);
    }
    void CreateManager() {
        GameObject& holder =
            container.InstantiateWith([](Container& c, Transform* parent) -> GameObject& {
                GameObject& go = c.GetScene().CreateGameObject("NotificationManager", parent);
                go.AddComponent<NotificationManager>();
                return go;
            });
        manager = holder.GetComponent<NotificationManager>();
        // The texts are filled in before the first tick, because an empty set schedules nothing.
        manager->unfinishedChallengeNotifications = Texts("1.0.0");
        manager->healthRestoreNotifications = Texts("1.0.0");
        manager->dailyTaskNotifications = Texts("1.0.0");
        manager->taskRefreshNotifications = Texts("1.0.0");
        manager->leaderboardResetNotifications = Texts("1.0.0");
        manager->leaderboard12hNotifications = Texts("1.0.0");
        engine.Tick();
    }
    INotificationService& Service() { return data->NotificationService(); }
};

TEST(NotificationVersionTest, ComparesComponentByComponentAndTreatsGarbageAsEqual) {
    struct Row {
        const char* a;
        const char* b;
        int sign;
    };
    // Components compare as numbers, so 1.10 is above 1.9, and an extra component wins over its
    // absence, as with 1.0.1 against 1.0. A lone number, five components, a negative or an empty
    // component makes the text unreadable, and the pair then counts as equal.
    const Row rows[] = {
        {"1.0", "1.0.1", -1},    {"1.10", "1.9", 1},    {"1.0.0", "1.0.0", 0},
        {"2.0", "1.9.9.9", 1},   {"1.1.0", "1.0.0", 1}, {"1.0.0.1", "1.0.0", 1},
        {"garbage", "1.0", 0},   {"1.0", "", 0},        {"1", "2", 0},
        {"1.2.3.4.5", "1.0", 0}, {"1.-2", "1.0", 0},    {"1..2", "1.0", 0},
    };
    for (const Row& r : rows) {
        const int c = NotificationManager::CompareVersions(r.a, r.b);
        // Reduces the result to -1, 0 or 1, so only its sign matters: -5 would give 0 - 1 = -1.
        EXPECT_EQ((c > 0) - (c < 0), r.sign) << r.a << " vs " << r.b;
    }
}

TEST(NotificationTimesTest, UnfinishedChallengeMovesIntoTheDayAndTheReminderToTheNextEight) {
    struct Row {
        LocalTime in;
        LocalTime out;
    };
    // Callers pass now + 4 h.
    const Row daytime[] = {
        {At(1, 23, 30) + hours(4), At(2, 8)},  // 03:30 the next day
        {At(1, 19) + hours(4), At(2, 8)},      // 23:00
        {At(1, 10) + hours(4), At(1, 14)},    {At(1, 22), At(1, 22)}, {At(1, 22, 1), At(2, 8)},
        {At(30, 23), At(1, 8) + days(30)},  // across the month's end: July 1
    };
    // The evening limit is inclusive: 22:00 stays, 22:01 goes to 08:00 the next day. A time after
    // midnight moves to 08:00 of the same date, so 23:30 plus four hours is 03:30 on the 2nd and
    // ends at 08:00 on the 2nd.
    for (const Row& r : daytime) {
        EXPECT_EQ(NotificationManager::MoveIntoDaytime(r.in), r.out) << FormatLocalIso(r.in);
    }
    EXPECT_EQ(NotificationManager::NextEightOClock(At(1, 7, 59)), At(1, 8));
    EXPECT_EQ(NotificationManager::NextEightOClock(At(1, 8, 1)), At(2, 8));
}

TEST_F(NotificationManagerTest, StartAsksOnceRegistersTheChannelAndEmptiesTheRunList) {
    // Stands for an entry left by an earlier run; start must drop it although its time, 13:00, is
    // still ahead of the noon clock.
    Service().ScheduledNotificationList().push_back({"old", LocalDate(At(1, 13)), 9, "1.0.0"});
    CreateManager();
    ASSERT_EQ(os.channels.size(), 1u);
    EXPECT_EQ(os.channels[0].id, "default_channel");
    EXPECT_EQ(os.channels[0].name, "Default Channel");
    EXPECT_EQ(os.channels[0].description, "For Generic notifications");
    EXPECT_EQ(os.channels[0].importance, 3);
    EXPECT_TRUE(Service().ScheduledNotificationList().empty());
    EXPECT_EQ(os.permissionRequests, 1);
    // A request alone does not set the flag; it stays false until the answer has been processed.
    EXPECT_FALSE(Service().NotificationPermissionAsked());

    // The answer comes on the system's thread and is taken on the main thread.
    test::LogCapture log;
    // A refusal counts as an answer too, so the flag records that the player was asked, not that
    // permission was given. The callback itself must change nothing yet; the next tick applies it.
    os.pendingAnswer(NotificationPermissionAnswer::Denied, NotificationManager::kPermission);
    EXPECT_FALSE(Service().NotificationPermissionAsked());
    engine.Tick();
    EXPECT_TRUE(Service().NotificationPermissionAsked());
    EXPECT_EQ(log.Messages(LogLevel::Info),
              std::vector<std::string>{
                  "Notification permission callback: android.permission.POST_NOTIFICATIONS"});
}

TEST_F(NotificationManagerTest, EachPrepareSchedulesItsKindAndReplacesItsKeptOne) {
    CreateManager();
    const LocalTime now = clock.LocalNow();
    manager->PrepareHealthRestoredNotification(LocalDate(now + seconds(1200)), "health_restored");
    const int first = Service().HealthRestoreNotificationId();
    ASSERT_NE(os.Find("health_restored"), nullptr);
    EXPECT_EQ(os.Find("health_restored")->def.fireTime, now + seconds(1200));
    manager->PrepareHealthRestoredNotification(LocalDate(now + seconds(600)), "health_restored");
    // Comparing the whole list also proves that the first call cancelled nothing.
    EXPECT_EQ(os.cancelled, std::vector<int>{first});
    EXPECT_EQ(os.Find("health_restored")->def.fireTime, now + seconds(600));
    EXPECT_NE(Service().HealthRestoreNotificationId(), first);
    EXPECT_EQ(Service().ScheduledNotificationList().size(), 1u);

    manager->PrepareUnfinishedChallengeNotification(LocalDate(now + hours(4)));
    // Noon plus four hours is 16:00, inside the day, so the time is kept as passed.
    EXPECT_EQ(os.Find("unfinished_challenge")->def.fireTime, At(1, 16));
    manager->PrepareLeaderboard12hNotification("leaderboard_12h");
    // No time is passed in; from noon on the 1st the reminder lands on eight o'clock the next
    // morning.
    EXPECT_EQ(os.Find("leaderboard_12h")->def.fireTime, At(2, 8));
    manager->PrepareLeaderboardResetNotification(LocalDate(At(7, 0)), "leaderboard_reset");
    EXPECT_EQ(Service().LeaderboardResetNotificationId(), os.Find("leaderboard_reset")->id);

    // The task reminders collect their ids and are cancelled together.
    manager->PrepareDailyTaskNotifications(LocalDate(At(1, 20)), "daily_01");
    // Daily and refresh reminders share one id list, which is why a single cancel removes both
    // kinds.
    manager->PrepareTaskRefreshNotification(LocalDate(At(3, 0)), "refresh_daily");
    EXPECT_EQ(Service().DailyTaskNotifications().size(), 2u);
    manager->CancelDailyTasksNotification();
    EXPECT_TRUE(Service().DailyTaskNotifications().empty());
    EXPECT_EQ(os.Find("daily_01"), nullptr);
    EXPECT_EQ(os.Find("refresh_daily"), nullptr);

    manager->CancelUnfinishedChallengeNotification();
    EXPECT_EQ(os.Find("unfinished_challenge"), nullptr);
    // Whatever id the service holds after the cancel, the run list must have no entry under it.
    for (const ScheduledNotification& e : Service().ScheduledNotificationList()) {
        EXPECT_NE(e.identifier, Service().UnfinishedChallengeNotificationId());
    }
}

TEST_F(NotificationManagerTest, ATimeInThePastIsNeverScheduledButThePreviousOneIsCancelled) {
    CreateManager();
    manager->PrepareHealthRestoredNotification(LocalDate(clock.LocalNow() + minutes(5)), "h");
    ASSERT_EQ(os.scheduled.size(), 1u);
    // Asking for 11:55 at noon schedules nothing, yet the 12:05 reminder must still go, or the
    // player would get an outdated one.
    manager->PrepareHealthRestoredNotification(LocalDate(clock.LocalNow() - minutes(5)), "h");
    EXPECT_TRUE(os.scheduled.empty());
    EXPECT_TRUE(Service().ScheduledNotificationList().empty());
    // An empty text set schedules nothing either.
    manager->healthRestoreNotifications.datas.clear();
    // The time is valid here, so the missing texts are the only thing that can stop it.
    manager->PrepareHealthRestoredNotification(LocalDate(clock.LocalNow() + minutes(5)), "h");
    EXPECT_TRUE(os.scheduled.empty());
}

TEST_F(NotificationManagerTest, TheHourRuleLooksAtEntriesStillScheduledWithinAnHourEitherSide) {
    CreateManager();
    struct Row {
        const char* name;
        const char* existingVersion;
        LocalTime existingTime;
        bool existingCancelled;
        const char* newVersion;
        LocalTime newTime;
        bool newScheduled;
        bool existingStays;
    };
    // Inside the hour the newer version wins: a 1.1.0 text at 18:30 removes a 1.0.0 one at 18:00,
    // and a 1.0.0 text gives way to a waiting 1.1.0. Equal or unreadable versions leave both in
    // place.
    const Row rows[] = {
        {"same version, same hour", "1.0.0", At(1, 18), false, "1.0.0", At(1, 18, 30), true, true},
        {"newer inside the hour", "1.0.0", At(1, 18), false, "1.1.0", At(1, 18, 30), true, false},
        {"newer inside, after", "1.0.0", At(1, 19), false, "1.1.0", At(1, 18, 30), true, false},
        {"newer outside the hour", "1.0.0", At(1, 16), false, "1.1.0", At(1, 18, 30), true, true},
        {"older inside the hour", "1.1.0", At(1, 18), false, "1.0.0", At(1, 18, 30), false, true},
        {"older, newer cancelled", "1.1.0", At(1, 18), true, "1.0.0", At(1, 18, 30), true, false},
        {"older, newer fired", "1.1.0", At(1, 12, 0), false, "1.0.0", At(1, 12, 50), true, true},
        {"garbage version", "one", At(1, 18), false, "1.1.0", At(1, 18, 30), true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Service().ScheduledNotificationList().clear();
        os.scheduled.clear();
        // At 11:59 the entry for 12:00 still lies ahead and is accepted.
        clock.SetLocal(At(1, 12) - minutes(1));
        manager->dailyTaskNotifications = Texts(r.existingVersion);
        manager->PrepareDailyTaskNotifications(LocalDate(r.existingTime), "existing");
        ASSERT_NE(os.Find("existing"), nullptr);
        if (r.existingCancelled) {
            manager->CancelDailyTasksNotification();
        }
        clock.SetLocal(At(1, 12, 10));  // the 12:00 entry has fired by now
        // The new entry is of another kind than the existing one, so a removal comes from the hour
        // rule and not from a kind replacing its own previous notification.
        manager->leaderboardResetNotifications = Texts(r.newVersion);
        manager->PrepareLeaderboardResetNotification(LocalDate(r.newTime), "new");
        EXPECT_EQ(os.Find("new") != nullptr, r.newScheduled);
        const bool existingThere = os.Find("existing") != nullptr;
        EXPECT_EQ(existingThere, r.existingStays && !r.existingCancelled);
        // The run list has to match the fake's schedule. Nothing fires in the fake, so in the
        // fired row both entries remain and the count is 2; the rule must judge by fire time, not
        // by presence in the list.
        size_t expected = size_t(r.newScheduled) + size_t(existingThere);
        EXPECT_EQ(Service().ScheduledNotificationList().size(), expected);
        manager->CancelDailyTasksNotification();
        manager->CancelLeaderboardResetNotification();
    }
}

TEST_F(NotificationManagerTest, OpeningFromTheLivesReminderClearsTheSkipFlag) {
    Service().SetHealthRestoreNotificationId(7);
    Service().SetSkipHealthRestoreNotification(true);
    // The opening id equals the kept lives reminder id, and that match is what clears the flag.
    // Both are set before the manager is created because start compares them.
    os.opening = 7;
    CreateManager();
    EXPECT_TRUE(NotificationManager::AppOpenedWithNotification);
    EXPECT_EQ(NotificationManager::OpeningNotificationAndroidId, 7);
    EXPECT_FALSE(Service().SkipHealthRestoreNotification());
    // One that arrives while the game runs leaves the shade.
    os.received.Invoke(3);
    EXPECT_EQ(os.removedFromShade, std::vector<int>{3});
}

TEST_F(NotificationManagerTest, OpeningFromAnotherNotificationKeepsTheSkipFlag) {
    Service().SetHealthRestoreNotificationId(7);
    Service().SetSkipHealthRestoreNotification(true);
    // With the flag already set, start must not ask again, hence the zero requests below.
    Service().SetNotificationPermissionAsked(true);
    os.opening = 8;
    CreateManager();
    EXPECT_TRUE(Service().SkipHealthRestoreNotification());
    EXPECT_EQ(os.permissionRequests, 0);
}

}  // namespace
}  // namespace bh
