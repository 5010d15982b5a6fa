#include "meta/DailyTasksUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "data/debug_actions.h"
#include "meta/DailyChest.h"
#include "meta/DailyChests.h"
#include "meta/DailyTask.h"
#include "meta/DailyWeeklyRewardVFX.h"
#include "meta/meta_layouts.h"
#include "notifications/NotificationManager.h"
#include "platform/fake_os_bridge.h"
#include "platform/local_notifications.h"
#include "platform/recording_analytics.h"
#include "ui/screens_harness.h"

namespace bh {
namespace {

using test::FakeOsBridge;

using namespace std::chrono;

const std::string kMenu = "UI/Screens/MainMenuScreen/Content";
const std::string kScreen = kMenu + "/DailyTasksUI/Root";

LocalTime At(int day, int hour, int minute = 0) {
    return LocalTime{sys_days{2026y / June / day}.time_since_epoch()} + hours(hour) +
           minutes(minute);
}

// The operating system's notifications as a list the test reads.
class FakeOs : public ILocalNotifications {
  public:
    struct Entry {
        int id;
        LocalNotificationDef def;
    };
    std::vector<Entry> scheduled;
    Event<int> received;
    int nextId = 1;
    void RegisterChannel(const NotificationChannelDef&) override {}
    int Schedule(const LocalNotificationDef& n, const std::string&) override {
        scheduled.push_back({nextId, n});
        return nextId++;
    }
    void Cancel(int id) override {
        std::erase_if(scheduled, [id](const Entry& e) { return e.id == id; });
    }
    void CancelDisplayed(int) override {}
    void CancelAll() override { scheduled.clear(); }
    std::optional<int> OpeningNotification() const override { return std::nullopt; }
    Event<int>& OnNotificationReceived() override { return received; }
    void RequestPermission(
        const std::string&,
        std::function<void(NotificationPermissionAnswer, const std::string&)>) override {}
    const Entry* Find(const std::string& kind) const {
        for (const Entry& e : scheduled) {
            if (e.def.kind == kind) {
                return &e;
            }
        }
        return nullptr;
    }
};

using test::RecordingAnalyticsSdk;

template <class T>
T Task(const std::string& kind, int count, const std::string& description = "") {
    T t;
    t.taskType = kind;
    t.taskDescription = description.empty() ? kind + " {0}" : description;
    t.count = count;
    t.value = 10;
    return t;
}

// Seven daily kinds besides the login (five a set); five weekly keys of which two are excluded,
// so the weekly set is always jumpWeekly, getCrystals and loginWeekly.
DailyTasksContent Content() {
    DailyTasksContent c;
    c.possibleDailyTasks.dailyTasksCount = 5;
    for (const char* kind : {"jump", "doubleJump", "activateObj", "completeLevels", "changeSkin",
                             "watchRewarded", "completeHouse"}) {
        c.possibleDailyTasks.datas.push_back(Task<DailyTaskData>(kind, 2));
    }
    c.possibleDailyTasks.datas.push_back(Task<DailyTaskData>("login", 1));
    c.possibleWeeklyTasks.weeklyTasksCount = 3;
    for (const char* kind :
         {"jumpWeekly", "doubleJumpWeekly", "getCrystals", "loginWeekly", "completeLevelsWeekly"}) {
        c.possibleWeeklyTasks.datas.push_back(Task<WeeklyTaskData>(kind, 3));
    }
    c.excludedWeeklyTasks.datas.push_back(Task<WeeklyTaskData>("doubleJumpWeekly", 3));
    c.excludedWeeklyTasks.datas.push_back(Task<WeeklyTaskData>("completeLevelsWeekly", 3));
    c.chests.dailyChests = {{1, 30, 40}, {2, 60, 60}, {3, 100, 100}};
    c.chests.weeklyChests = {{11, 150, 16}, {12, 300, 50}};
    return c;
}

NotificationListData Texts() {
    NotificationListData d;
    d.datas.push_back({"Title", "Text", "small", "large"});
    return d;
}

struct TasksScreenTest : test::ScreensHarness {
    // First start on Wednesday 3 June at 13:00: the day's set lasts until Thursday 12:00.
    TasksScreenTest() : TasksScreenTest(At(3, 13)) {}
    explicit TasksScreenTest(LocalTime start, const std::string& version = "1.0.0")
        : ScreensHarness([start, version](ScreensHarness& h) {
              h.clock.SetLocal(start);
              // The chests read it when they are made; the bridge outlives every test.
              static FakeOsBridge bridge;
              bridge.version = version;
              h.container.BindInstance<IOperatingSystemBridge>(bridge);
              h.container.Bind<DailyTasksContent>(std::make_shared<DailyTasksContent>(Content()));
          }) {
        container.BindInstance<ILocalNotifications>(os);
        container.BindInstance<IAnalyticsSdk>(sdk);
        // The reminders' manager comes with the outside services, after the scene's first frame.
        GameObject& holder =
            container.InstantiateWith([](Container& c, Transform* parent) -> GameObject& {
                GameObject& go = c.GetScene().CreateGameObject("Notifications", parent);
                go.AddComponent<NotificationManager>();
                return go;
            });
        auto* m = holder.GetComponent<NotificationManager>();
        m->dailyTaskNotifications = m->taskRefreshNotifications = Texts();
        notifications = &holder;
        Frames(2);
    }
    // The manager listens to the fake system, which goes before the scene does.
    ~TasksScreenTest() override {
        engine.GetScene().Destroy(*notifications);
        engine.Tick();
    }

    FakeOs os;
    RecordingAnalyticsSdk sdk;
    GameObject* notifications = nullptr;

    DailyTasksUI& Screen() { return *DailyTasksUI::Instance(); }
    ITaskProgressService& Tasks() { return Data().TaskProgressService(); }
    int Gems() { return Data().PlayerProgressService().Gems(); }
    DailyTask* Row(const std::string& kind) {
        for (const auto* rows : {&Screen().dailyTasks, &Screen().weeklyTasks}) {
            for (DailyTask* t : *rows) {
                if (t->taskType == kind) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    std::vector<std::string> Kinds(bool daily) {
        std::vector<std::string> out;
        for (DailyTask* t : daily ? Screen().dailyTasks : Screen().weeklyTasks) {
            out.push_back(t->taskType);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // A drawn daily kind (not the login task).
    std::string Drawn(int index = 0) {
        for (DailyTask* t : Screen().dailyTasks) {
            if (t->taskType != "login" && index-- == 0) {
                return t->taskType;
            }
        }
        return "";
    }
    void Report(const std::string& kind, int n) {
        for (int i = 0; i < n; ++i) {
            Tasks().UpdateDailyTaskProgression(kind);
        }
    }
    void Open() {
        ASSERT_TRUE(Click(kMenu + "/DailiesButton"));
        if (Screen().IsFirstTasksPopUpShown()) {
            ASSERT_TRUE(Click(kScreen + "/FirstTasksPopUp/Card/CloseButton"));
        }
    }
    bool Claim(const std::string& kind, bool daily = true) {
        return Click(kScreen + (daily ? "/Daily" : "/Weekly") + "/List/Rows/" + kind +
                     "/ClaimButton");
    }
    bool OpenChest(int id, bool weekly = false) {
        return Click(kScreen + (weekly ? "/WeeklyChests/Chest" : "/DailyChests/Chest") +
                     std::to_string(id) + "/Canvas/Button");
    }
    DailyChest& Chest(int id) {
        for (DailyChests* row : {Screen().dailyChests, Screen().weeklyChests}) {
            for (DailyChest* c : row->chests) {
                if (c->dailyChestData.chestId == id) {
                    return *c;
                }
            }
        }
        throw std::runtime_error("no chest");
    }
    float DailyFill() { return Screen().dailyCompletionFillImage->FillAmount(); }
    float WeeklyFill() { return Screen().weeklyCompletionFillImage->FillAmount(); }
    int AnalyticsCount(const std::string& name) {
        int n = 0;
        for (const auto& e : Events("analytics")) {
            n += e.value("name", "") == name;
        }
        return n;
    }
    // Claims every daily row (reporting what each needs first).
    void ClaimAllDaily() {
        for (const std::string& kind : Kinds(true)) {
            Report(kind, 2);
        }
        Seconds(0.6);
        for (const std::string& kind : Kinds(true)) {
            ASSERT_TRUE(Claim(kind)) << kind;
        }
        Seconds(1.1);
    }
    // The screen starts again over the same save, as at the next start of the game.
    DailyTasksUI& Restart() {
        GameObject& old = Screen().gameObject();
        Transform* parent = old.transform().Parent();
        engine.GetScene().Destroy(old);
        Frames(1);
        container.InstantiateWith(
            [](Container& c, Transform* p) -> GameObject& {
                return BuildDailyTasksScreen(c, p, Content()).gameObject();
            },
            parent);
        Frames(2);
        return Screen();
    }
};

TEST_F(TasksScreenTest, ADayOnTheClockFromTheFirstSetToTheNext) {
    // The first start drew four tasks and the login task, and counted the login.
    DailyTasksUI& s = Screen();
    ASSERT_EQ(s.dailyTasks.size(), 5u);
    std::vector<std::string> kinds = Kinds(true);
    EXPECT_EQ(std::set<std::string>(kinds.begin(), kinds.end()).size(), 5u);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "login"), 1);
    std::vector<std::string> saved;
    for (const OptionalText& k : Tasks().GetSavedDailyTasks()) {
        saved.push_back(k.value_or(""));
    }
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, kinds);
    EXPECT_EQ(Tasks().GetDailyTaskCompletion("login"), 1);
    EXPECT_EQ(Tasks().TargetDailyTime(), DateTime::FromLocal(At(4, 12)));
    EXPECT_EQ(s.dailiesTimerText->GetText(), "Reset timer 23:00:00");

    // Progress comes from the game's reports, seen at the next refresh.
    const std::string a = Drawn(0);
    const std::string b = Drawn(1);
    Report(a, 2);
    EXPECT_FALSE(Row(a)->IsCompleted);
    Seconds(0.6);
    EXPECT_TRUE(Row(a)->IsCompleted);
    EXPECT_FALSE(Row(b)->IsCompleted);

    // Each claim moves the bar by 0.2 over a second; the chest at 40 opens at the second claim.
    Open();
    EXPECT_FALSE(Claim(b));  // not done: there is no claim to tap
    ASSERT_TRUE(Claim("login"));
    EXPECT_TRUE(Tasks().IsDailyTaskRewarded("login"));
    EXPECT_EQ(AnalyticsCount("daily_t_login_done"), 1);
    EXPECT_EQ(Tasks().GetDailyTaskCompletion("completeDailyTasks"), 1);
    EXPECT_FALSE(Claim("login"));  // once
    Seconds(1.1);
    EXPECT_NEAR(DailyFill(), 0.2f, 1e-5);
    EXPECT_FALSE(Chest(1).canBeOpened);
    ASSERT_TRUE(Claim(a));
    Seconds(0.5);
    EXPECT_FALSE(Chest(1).canBeOpened);  // the bar is still on its way
    Seconds(0.6);
    EXPECT_NEAR(DailyFill(), 0.4f, 1e-5);
    EXPECT_TRUE(Chest(1).canBeOpened);
    EXPECT_EQ(Chest(1).ImageShown(), DailyChest::Openable);
    EXPECT_FALSE(Chest(2).canBeOpened);

    // Opening pays the gems at once (the fly-in refreshes the counter later), once.
    const int gems = Gems();
    ASSERT_TRUE(OpenChest(1));
    EXPECT_EQ(Gems(), gems + 30);
    EXPECT_TRUE(Tasks().IsDailyChestClaimed(1));
    EXPECT_EQ(Tasks().GetDailyTaskCompletion("openDailyChests"), 1);
    EXPECT_TRUE(s.IsChestRewardShown());
    EXPECT_EQ(s.chestRewardText->GetText(), "+30");
    EXPECT_EQ(Chest(1).ImageShown(), DailyChest::Claimed);
    OpenChest(1);
    EXPECT_EQ(Gems(), gems + 30);
    ASSERT_TRUE(Click(kScreen + "/ChestReward"));
    EXPECT_FALSE(s.IsChestRewardShown());

    // Thursday 12:00 passes: a new set, the bar and the chests start again.
    DailyTask* before = Row("login");
    clock.SetLocal(At(4, 12, 1));
    Frames(1);
    EXPECT_NE(Row("login"), before);
    EXPECT_EQ(s.dailyTasks.size(), 5u);
    EXPECT_EQ(Tasks().GetRewardedDailyTasksCount(), 0);
    EXPECT_FALSE(Tasks().IsDailyChestClaimed(1));
    EXPECT_FALSE(Chest(1).opened);
    EXPECT_EQ(Chest(1).ImageShown(), DailyChest::Closed);
    EXPECT_EQ(DailyFill(), 0);
    EXPECT_EQ(Tasks().TargetDailyTime(), DateTime::FromLocal(At(5, 12)));
    // The new set's login task waits for the next start of the game.
    EXPECT_EQ(Tasks().GetDailyTaskCompletion("login"), 0);
}

TEST_F(TasksScreenTest, TheFullyClaimedSetOffersASecondSetForAnAd) {
    Open();
    ClaimAllDaily();
    DailyTasksUI& s = Screen();
    EXPECT_NEAR(DailyFill(), 1.0f, 1e-5);
    EXPECT_TRUE(Chest(2).canBeOpened);  // 0.6 reached on the third claim
    ASSERT_TRUE(OpenChest(1));
    ASSERT_TRUE(Click(kScreen + "/ChestReward"));
    ASSERT_TRUE(Active(kScreen + "/Daily/AllDone"));
    EXPECT_FALSE(Active(kScreen + "/Daily/List"));

    // Without an ad the button gives nothing.
    ads.loaded = false;
    Seconds(0.6);
    EXPECT_FALSE(Click(kScreen + "/Daily/AllDone/GetNewDailiesButton"));
    ads.loaded = true;
    Seconds(0.6);
    ASSERT_TRUE(Click(kScreen + "/Daily/AllDone/GetNewDailiesButton"));
    EXPECT_FALSE(Tasks().SecondDailyTasks());
    ads.FinishAd(true);
    EXPECT_TRUE(Tasks().SecondDailyTasks());
    EXPECT_EQ(s.dailyTasks.size(), 5u);
    EXPECT_EQ(Row("login"), nullptr);
    EXPECT_FALSE(Active(kScreen + "/Daily/AllDone"));
    EXPECT_FALSE(Active(kScreen + "/Daily/List/Rows/" + Drawn() + "/Value"));  // no points

    // A claim of the second set pays 40 gems; the chest opened in the first set stays taken,
    // the others open on the full bar.
    const std::string a = Drawn();
    Report(a, 2);
    Seconds(0.6);
    const int gems = Gems();
    ASSERT_TRUE(Claim(a));
    EXPECT_EQ(Gems(), gems + 40);
    Seconds(1.1);
    EXPECT_NEAR(DailyFill(), 1.0f, 1e-5);
    EXPECT_EQ(Chest(1).ImageShown(), DailyChest::Claimed);
    OpenChest(1);
    EXPECT_EQ(Gems(), gems + 40);
    ASSERT_TRUE(OpenChest(3));
    EXPECT_EQ(Gems(), gems + 40 + 100);
}

TEST_F(TasksScreenTest, ASwapIsPaidWithAnAdAndBringsAKindNotShown) {
    Open();
    const std::string old = Drawn();
    // Every kind has been reported today: the swapped-in task still starts from 0.
    for (const DailyTaskData& d : Content().possibleDailyTasks.datas) {
        Tasks().UpdateDailyTaskProgression(d.taskType);
    }
    const std::string swap = kScreen + "/Daily/List/Rows/" + old + "/SwapButton";

    // No ad loaded: the button does not take the tap.
    ads.loaded = false;
    Seconds(0.6);
    EXPECT_FALSE(Click(swap));
    // An ad that is closed before its reward changes nothing; the buttons come back.
    ads.loaded = true;
    Seconds(0.6);
    ASSERT_TRUE(Click(swap));
    EXPECT_FALSE(Click(swap));  // the swap buttons wait for the ad
    ads.FinishAd(false);
    EXPECT_EQ(Row(old)->taskType, old);
    Seconds(0.6);

    std::vector<std::string> others = Kinds(true);
    std::erase(others, old);
    DailyTask* row = Row(old);
    ASSERT_TRUE(Click(swap));
    ads.FinishAd(true);
    const std::string now = row->taskType;
    EXPECT_NE(now, old);
    EXPECT_NE(now, "login");
    EXPECT_EQ(std::count(others.begin(), others.end(), now), 0);
    EXPECT_EQ(Tasks().GetDailyTaskCompletion(now), 0);
    EXPECT_EQ(Tasks().GetDailyTaskCompletion(old), 0);
    EXPECT_EQ(sdk.Count("daily_t_" + old + "_swap"), 1);
    std::vector<std::string> saved;
    for (const OptionalText& k : Tasks().GetSavedDailyTasks()) {
        saved.push_back(k.value_or(""));
    }
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, Kinds(true));
    EXPECT_TRUE(Active(kScreen + "/Daily/List/Rows/" + now + "/SwapButton"));
}

TEST_F(TasksScreenTest, TheFirstWeekWaitsForItsTasksThenEveryFridayBringsANewSet) {
    DailyTasksUI& s = Screen();
    // The excluded keys are never drawn.
    EXPECT_EQ(Kinds(false), (std::vector<std::string>{"getCrystals", "jumpWeekly", "loginWeekly"}));
    EXPECT_TRUE(Tasks().FirstWeeklyTasks());
    EXPECT_FALSE(s.weekliesTimerText->gameObject().ActiveSelf());

    // The first weekly set outlives a Friday while its tasks are open.
    DailyTask* jump = Row("jumpWeekly");
    clock.SetLocal(At(5, 13));
    Frames(1);
    EXPECT_EQ(Row("jumpWeekly"), jump);
    EXPECT_TRUE(Tasks().FirstWeeklyTasks());

    // All its tasks done: the weekly countdown starts, to the coming Friday 12:00.
    Report("jump", 3);
    Report("login", 3);
    Data().PlayerProgressService().AddGems(3);
    Seconds(0.6);
    EXPECT_FALSE(Tasks().FirstWeeklyTasks());
    EXPECT_EQ(Tasks().TargetWeeklyTime(), DateTime::FromLocal(At(12, 12)));
    EXPECT_TRUE(s.weekliesTimerText->gameObject().ActiveSelf());
    EXPECT_EQ(s.weekliesTimerText->GetText(), "Reset timer 6d 23h");
    // The countdown stays shown at the next start though the week's tasks are no longer all
    // done (a new week's set).
    s.ToggleWeeklyTasksTimer(false);
    EXPECT_TRUE(s.weekliesTimerText->gameObject().ActiveSelf());

    // A claim moves the weekly bar by 0.167; six claims would fill it.
    Open();
    ASSERT_TRUE(Click(kScreen + "/WeeklyTab"));
    ASSERT_TRUE(Claim("jumpWeekly", false));
    EXPECT_EQ(AnalyticsCount("weekl_tjump_done"), 1);
    Seconds(1.1);
    EXPECT_NEAR(WeeklyFill(), 0.167f, 1e-5);
    EXPECT_TRUE(Chest(11).canBeOpened);

    // Friday 12 June, 12:01: the new week; what was done and not taken is taken first. (The
    // day's set is drawn again first, so that nothing daily is waiting at that reset.)
    s.RerollDailyTasks(false);
    Frames(1);
    const int gems = Gems();
    clock.SetLocal(At(12, 12, 1));
    Frames(1);
    EXPECT_EQ(AnalyticsCount("weekl_tgetCrystals_done"), 1);
    EXPECT_EQ(AnalyticsCount("weekl_tlogin_done"), 1);
    EXPECT_EQ(Gems(), gems + 150 + 300);  // both chests (three claims: 50.1)
    EXPECT_EQ(Tasks().GetRewardedWeeklyTasksCount(), 0);
    EXPECT_FALSE(Tasks().IsWeeklyChestClaimed(11));
    EXPECT_EQ(Tasks().GetWeeklyTaskCompletion("jumpWeekly"), 0);
    EXPECT_EQ(Tasks().TargetWeeklyTime(), DateTime::FromLocal(At(19, 12)));
    EXPECT_EQ(Kinds(false), (std::vector<std::string>{"getCrystals", "jumpWeekly", "loginWeekly"}));
    EXPECT_EQ(Chest(11).ImageShown(), DailyChest::Closed);
    EXPECT_EQ(WeeklyFill(), 0);
}

TEST_F(TasksScreenTest, TheClockSetBackKeepsTheDayAndForwardTakesWhatWasEarned) {
    Open();
    const std::string a = Drawn(0);
    const std::string b = Drawn(1);
    Report(a, 2);
    Report(b, 2);
    Seconds(0.6);
    ASSERT_TRUE(Claim("login"));
    ASSERT_TRUE(Claim(a));
    Seconds(1.1);
    ASSERT_TRUE(Chest(1).canBeOpened);
    const int gems = Gems();

    // A day back: the same set, the same claims, the reset where it was.
    DailyTask* row = Row(a);
    clock.SetLocal(At(2, 13));
    Seconds(0.6);
    EXPECT_EQ(Row(a), row);
    EXPECT_TRUE(Tasks().IsDailyTaskRewarded(a));
    EXPECT_EQ(Tasks().TargetDailyTime(), DateTime::FromLocal(At(4, 12)));
    EXPECT_EQ(Screen().dailiesTimerText->GetText(), "Reset timer 47:00:00");
    EXPECT_FALSE(Claim(a));
    EXPECT_EQ(Gems(), gems);

    // A week forward: b (done, not claimed) is claimed, which fills the bar to 0.6; both chests
    // that bar opened are paid, then the new day's set is drawn.
    clock.SetLocal(At(10, 13));
    Frames(1);
    EXPECT_EQ(AnalyticsCount("daily_t_" + b + "_done"), 1);
    EXPECT_EQ(Gems(), gems + 30 + 60);
    EXPECT_EQ(Tasks().GetRewardedDailyTasksCount(), 0);
    EXPECT_EQ(Tasks().TargetDailyTime(), DateTime::FromLocal(At(11, 12)));
}

TEST_F(TasksScreenTest, WithEveryFlyInBusyTheGemsAreAddedAtOnceAndCountedOnce) {
    Open();
    ClaimAllDaily();
    ads.loaded = true;
    Seconds(0.6);
    ASSERT_TRUE(Click(kScreen + "/Daily/AllDone/GetNewDailiesButton"));
    ads.FinishAd(true);
    const std::string a = Drawn(0);
    const std::string b = Drawn(1);
    Report(a, 2);
    Report(b, 2);
    Seconds(0.6);

    // A free fly-in: the 40 gems at once, counted for the week at once and again on arrival.
    int crystals = Tasks().GetWeeklyTaskCompletion("getCrystals");
    int gems = Gems();
    ASSERT_TRUE(Claim(a));
    EXPECT_EQ(Gems(), gems + 40);
    EXPECT_EQ(Tasks().GetWeeklyTaskCompletion("getCrystals"), crystals + 40);
    Seconds(1.5);
    EXPECT_EQ(Gems(), gems + 40);
    EXPECT_EQ(Tasks().GetWeeklyTaskCompletion("getCrystals"), crystals + 80);

    // Every fly-in busy: the claim is paid all the same, once.
    for (DailyWeeklyRewardVFX* vfx : Screen().dailyWeeklyRewardVfxes) {
        vfx->active = true;
    }
    ASSERT_EQ(Screen().GetAvailableVFX(), nullptr);
    crystals = Tasks().GetWeeklyTaskCompletion("getCrystals");
    gems = Gems();
    ASSERT_TRUE(Claim(b));
    EXPECT_EQ(Gems(), gems + 40);
    ASSERT_TRUE(OpenChest(2));
    EXPECT_EQ(Gems(), gems + 40 + 60);
    Seconds(1.5);
    EXPECT_EQ(Tasks().GetWeeklyTaskCompletion("getCrystals"), crystals + 100);
}

TEST_F(TasksScreenTest, TheFirstTasksPopUpShowsUntilItIsClosedOnce) {
    ASSERT_TRUE(Click(kMenu + "/DailiesButton"));
    ASSERT_TRUE(Screen().IsFirstTasksPopUpShown());
    EXPECT_FALSE(Screen().weeklyChests->chests[0]->toggle);
    // The next start before closing shows it again.
    Restart();
    EXPECT_TRUE(Screen().IsFirstTasksPopUpShown());
    Screen().Toggle(true);
    ASSERT_TRUE(Click(kScreen + "/WeeklyTab"));
    ASSERT_TRUE(Click(kScreen + "/FirstTasksPopUp/Card/CloseButton"));
    EXPECT_TRUE(Tasks().FirstTasksPopUpShow());
    EXPECT_TRUE(Screen().weeklyChests->chests[0]->toggle);
    // Closed once, never again; the saved sets come back as they were.
    const std::vector<std::string> daily = Kinds(true);
    const std::vector<std::string> weekly = Kinds(false);
    Restart();
    EXPECT_FALSE(Screen().IsFirstTasksPopUpShown());
    EXPECT_EQ(Kinds(true), daily);
    EXPECT_EQ(Kinds(false), weekly);
}

// One release of the art has animated chests: an openable chest shows them there, the plain
// ones elsewhere.
TEST(TasksChestImages, TheAnimatedChestShowsOnlyWithItsRelease) {
    for (const char* version : {"1.6.0", "1.6.1"}) {
        SCOPED_TRACE(version);
        struct Fixture : TasksScreenTest {
            explicit Fixture(const char* v) : TasksScreenTest(At(3, 13), v) {}
            void TestBody() override {}
        } f(version);
        DailyChest& chest = f.Chest(1);
        chest.UnlockChest();
        const bool animated = std::string(version) == "1.6.0";
        EXPECT_EQ(chest.chestImageAnimated->gameObject().ActiveSelf(), animated);
        EXPECT_EQ(chest.chestImage->gameObject().ActiveSelf(), !animated);
        EXPECT_TRUE(chest.getImage->ActiveSelf());
    }
}

TEST_F(TasksScreenTest, TheConsoleCompletesEveryTaskOfBothTabs) {
    DebugActions::CompleteAllTasksAction().Invoke();
    for (const auto* rows : {&Screen().dailyTasks, &Screen().weeklyTasks}) {
        for (const DailyTask* t : *rows) {
            EXPECT_TRUE(t->IsCompleted) << t->taskType;
            EXPECT_FALSE(t->Rewarded) << t->taskType;
        }
    }
    EXPECT_TRUE(Screen().taskCompleted);
}

TEST_F(TasksScreenTest, RowsShowDoneFirstThenOpenThenClaimed) {
    DailyTasksUI& s = Screen();
    const char* names[] = {"D", "A", "C", "E", "B"};
    for (size_t i = 0; i < s.dailyTasks.size(); ++i) {
        DailyTask* t = s.dailyTasks[i];
        t->taskDescription = names[i];
        t->IsCompleted = t->Rewarded = false;
        if (t->taskDescription == "A") {
            t->IsCompleted = t->Rewarded = true;
        }
        if (t->taskDescription == "C" || t->taskDescription == "E") {
            t->IsCompleted = true;
        }
    }
    s.SortTasks();
    std::vector<std::pair<int, std::string>> order;
    for (DailyTask* t : s.dailyTasks) {
        order.emplace_back(t->transform().GetSiblingIndex(), t->taskDescription);
    }
    std::sort(order.begin(), order.end());
    std::string shown;
    for (const auto& [index, name] : order) {
        shown += name;
    }
    EXPECT_EQ(shown, "ECBDA");
    EXPECT_TRUE(s.dailyTaskCompleted);
    EXPECT_TRUE(s.taskCompleted);
    EXPECT_TRUE(s.dailyTasksNotificationIcon->ActiveSelf());
}

TEST_F(TasksScreenTest, RemindersFollowTheDailyTasks) {
    const std::string a = Drawn(0);
    // Login and one more done at 13:00: the reminder for 20:00 tonight.
    Report(a, 2);
    Seconds(0.6);
    Screen().PrepareNotifications();
    const FakeOs::Entry* reminder = os.Find("daily_01");
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->def.fireTime, At(3, 20));
    // At 21:00 that evening is gone: nothing is scheduled for it.
    clock.SetLocal(At(3, 21));
    Screen().PrepareNotifications();
    EXPECT_EQ(os.Find("daily_01"), nullptr);
    // All done: the new tasks are announced at the reset.
    for (const std::string& kind : Kinds(true)) {
        Report(kind, 2);
    }
    Seconds(0.6);
    Screen().PrepareNotifications();
    EXPECT_EQ(os.Find("daily_01"), nullptr);
    const FakeOs::Entry* refresh = os.Find("refresh_daily");
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->def.fireTime, At(4, 12));
}

TEST(TasksResetMoments, DailyAtNoonAndWeeklyOnFridayAtNoon) {
    struct Row {
        LocalTime now;
        LocalTime daily;
        LocalTime weekly;
    } rows[] = {
        {At(3, 11, 59), At(3, 12), At(5, 12)},  // Wednesday
        {At(3, 12, 1), At(4, 12), At(5, 12)},
        {At(4, 9), At(4, 12), At(5, 12)},    // Thursday: one day
        {At(5, 11), At(5, 12), At(5, 12)},   // Friday before noon: that day
        {At(5, 13), At(6, 12), At(12, 12)},  // Friday after noon: a week later
        {At(6, 10), At(6, 12), At(12, 12)},  // Saturday: six days
        {At(7, 10), At(7, 12), At(12, 12)},  // Sunday: five days
        {At(8, 23), At(9, 12), At(12, 12)},  // Monday: four days
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(FormatLocalIso(r.now));
        EXPECT_EQ(DailyTasksUI::NextDailyTarget(r.now), DateTime::FromLocal(r.daily));
        EXPECT_EQ(DailyTasksUI::NextWeeklyTarget(r.now), DateTime::FromLocal(r.weekly));
    }
    EXPECT_EQ(DailyTasksUI::FormatHms(0), "0:00:00");
    EXPECT_EQ(DailyTasksUI::FormatHms(3600 * 30 + 61), "30:01:01");
    EXPECT_EQ(DailyTasksUI::FormatWeekly(3600 * 5 + 7), "0d 5:00:07");
    EXPECT_EQ(DailyTasksUI::FormatWeekly(86400 * 2 + 3600 * 5 + 7), "2d 5h");
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

template <class T>
T Shipped(const std::string& name) {
    std::ifstream in(std::string(BH_SOURCE_DIR) + "/assets/settings/" + name + ".json");
    std::vector<std::string> errors;
    T value = T::FromJson(nlohmann::json::parse(in), name + ".json", errors);
    for (const auto& e : errors) {
        ADD_FAILURE() << e;
    }
    return value;
}

// Whether `claims` claims of `step` reach a chest at `unlockValue`, as the bar computes it.
bool Reached(int claims, float step, float unlockValue) {
    return unlockValue <= float(claims) * step * 100.0f;
}

// The shipped pools fill their sets with kinds the game reports, and every chest is reached by
// the claims of one set.
TEST(TasksContent, ThePoolsFillTheirSetsAndEveryChestCanBeReached) {
    const std::set<std::string> reported = {
        "jump",          "doubleJump",      "activateObj",        "completeLevels", "watchRewarded",
        "login",         "openDailyChests", "completeDailyTasks", "changeSkin",     "startHouse",
        "completeHouse", "startPark",       "completePark",       "startNYC",       "completeNYC"};
    const auto daily = Shipped<DailyTaskDatas>("DailyTaskDatas");
    EXPECT_EQ(daily.dailyTasksCount, 5);
    EXPECT_GE(daily.datas.size(), 10u);
    EXPECT_LE(daily.datas.size(), 12u);
    std::set<std::string> kinds;
    for (const DailyTaskData& d : daily.datas) {
        SCOPED_TRACE(d.taskType);
        EXPECT_TRUE(kinds.insert(d.taskType).second) << "twice in the pool";
        EXPECT_TRUE(reported.count(d.taskType)) << "no part of the game reports it";
        EXPECT_GT(d.count, 0);
        EXPECT_FALSE(d.taskDescription.empty());
    }
    EXPECT_EQ(kinds.count("login"), 1u);

    const auto weekly = Shipped<WeeklyTaskDatas>("WeeklyTaskDatas");
    const auto excluded = Shipped<WeeklyTaskDatas>("ExcludedWeeklyTasks");
    EXPECT_EQ(weekly.weeklyTasksCount, 6);
    std::set<std::string> keys;
    for (const WeeklyTaskData& d : weekly.datas) {
        SCOPED_TRACE(d.taskType);
        EXPECT_TRUE(keys.insert(d.taskType).second) << "twice in the pool";
        const std::string kind = d.taskType == "getCrystals"
                                     ? "getCrystals"
                                     : d.taskType.substr(0, d.taskType.rfind("Weekly"));
        EXPECT_TRUE(kind == "getCrystals" ||
                    (d.taskType.ends_with("Weekly") && reported.count(kind)))
            << "not a weekly counter the game keeps";
        EXPECT_GT(d.count, 0);
    }
    int drawable = int(keys.size());
    for (const WeeklyTaskData& d : excluded.datas) {
        EXPECT_TRUE(keys.count(d.taskType)) << d.taskType;
        drawable -= int(keys.count(d.taskType));
    }
    EXPECT_GE(drawable, weekly.weeklyTasksCount);

    const auto chests = Shipped<TaskChestsData>("TaskChests");
    std::set<int> ids;
    for (const auto* row : {&chests.dailyChests, &chests.weeklyChests}) {
        const bool isDaily = row == &chests.dailyChests;
        for (const DailyChestData& c : *row) {
            SCOPED_TRACE(c.chestId);
            EXPECT_TRUE(ids.insert(c.chestId).second);
            EXPECT_GT(c.reward, 0);
            EXPECT_GT(c.unlockValue, 0);
            EXPECT_TRUE(
                isDaily
                    ? Reached(daily.dailyTasksCount, DailyTasksUI::kDailyStep, c.unlockValue)
                    : Reached(weekly.weeklyTasksCount, DailyTasksUI::kWeeklyStep, c.unlockValue));
        }
    }
}

}  // namespace
}  // namespace bh
