/*
 * Runs the daily and weekly task sets: it draws or reloads them, resets them at fixed local times,
 * pays out what was left unclaimed, and drives the screen's tabs, bars, chests and reminders. The
 * task progress service holds the lasting state, while the row vectors are a view of it rebuilt by
 * the Reroll and Load methods. Start builds the rows, and then Update checks the reset times each
 * frame and refreshes rows and ad buttons at a slower interval. Asking for a reset date can itself
 * carry out the reset and replace the rows, so code that calls GetDailyDate or
 * PrepareNotifications must not keep row pointers across the call.
 */
#include "meta/DailyTasksUI.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "data/debug_actions.h"
#include "data/game_data_service.h"
#include "gameplay/gameplay_ads.h"
#include "meta/DailyChest.h"
#include "meta/DailyChests.h"
#include "meta/DailyTask.h"
#include "meta/DailyWeeklyRewardVFX.h"
#include "notifications/NotificationManager.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/MainMenuUI.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

using namespace std::chrono;

constexpr float kBadgePulseScale = 1.2f;
constexpr float kBadgePulseSeconds = 1.0f;
constexpr int kReminderHour = 8;  // the reminder fires 12 hours before 08:00 of the reset day
constexpr float kTallScreen = 2350;
constexpr float kTallScreenBackY = -90;

// Descriptions in reading order: letters compare without regard to case, then exactly.
bool DescriptionLess(const DailyTask* a, const DailyTask* b) {
    // Two texts that match without regard to case fall through to the exact comparison, so "Win"
    // comes before "win" while "apple" still comes before "Banana". The lambdas take unsigned char
    // because std::tolower is undefined for negative values.
    const std::string& x = a->taskDescription;
    const std::string& y = b->taskDescription;
    const bool less = std::lexicographical_compare(
        x.begin(), x.end(), y.begin(), y.end(),
        [](unsigned char p, unsigned char q) { return std::tolower(p) < std::tolower(q); });
    if (less) {
        return true;
    }
    const bool greater = std::lexicographical_compare(
        y.begin(), y.end(), x.begin(), x.end(),
        [](unsigned char p, unsigned char q) { return std::tolower(p) < std::tolower(q); });
    return !greater && x < y;
}

// Turns a daily or a weekly pool entry into the one form a row accepts; both types need the same
// four fields.
template <class Data>
TaskDetails DetailsOf(const Data& d) {
    TaskDetails t;
    t.taskType = d.taskType;
    t.taskDescription = d.taskDescription;
    t.count = d.count;
    t.value = d.value;
    return t;
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Pads minutes and seconds: 7 becomes "07" and 42 stays "42". Callers pass values from 0 to 59.
std::string TwoDigits(int64_t v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

// --- content and wiring -----------------------------------------------------------------------

void DailyTasksUI::SetContent(const DailyTasksContent& content) {
    possibleDailyTasks = content.possibleDailyTasks;
    possibleWeeklyTasks = content.possibleWeeklyTasks;
    excludedWeeklyTasks = content.excludedWeeklyTasks;
    // Cleared first, so content without a login entry leaves an empty kind, which AddLoginTask
    // takes as "no login task". With several login entries the first one wins.
    loginDailyTaskData = DailyTaskData{};
    for (const DailyTaskData& d : possibleDailyTasks.datas) {
        if (d.taskType == kLoginKind) {
            loginDailyTaskData = d;
            break;
        }
    }
}

void DailyTasksUI::Construct(Container& container) {
    // Kept for later use: rows are instantiated and the random source is looked up through it. The
    // services may be null and are checked where they are used, but ads_ always gets at least the
    // null object, so it is called without a check.
    container_ = &container;
    gameDataService_ = container.TryResolve<IGameDataService>();
    clock_ = container.TryResolve<IClock>();
    prefs_ = container.TryResolve<IPreferenceStore>();
    ads_ = container.TryResolve<IGameplayAds>();
    if (!ads_) {
        ads_ = &IGameplayAds::Null();
    }
}

void DailyTasksUI::Awake() {
    // The button listeners are permanent and so go through a handle. The gems subscription
    // captures this directly, which is why OnDestroy has to disconnect it.
    instance_ = this;
    Handle<DailyTasksUI> self(this);
    auto bind = [&](Button* b, auto fn) {
        if (b) {
            b->onClick.AddForever([self, fn] {
                if (DailyTasksUI* s = self.Get()) {
                    fn(*s);
                }
            });
        }
    };
    bind(backBtn, [](DailyTasksUI& s) { s.OnBackBtnClicked(); });
    bind(dailyBtn, [](DailyTasksUI& s) { s.OnTasksUIBtnClicked(true); });
    bind(weeklyBtn, [](DailyTasksUI& s) { s.OnTasksUIBtnClicked(false); });
    bind(getNewDailiesBtn, [](DailyTasksUI& s) { s.OnGetNewDailiesBtnClicked(); });
    bind(closePopUpBtn, [](DailyTasksUI& s) { s.CloseFirstTasksPopUp(); });
    // The reward panel is itself a button, so a tap on it closes it.
    bind(chestRewardUI, [](DailyTasksUI& s) { s.CloseChestRewardUI(); });
    if (gameDataService_) {
        gemsConn_ = gameDataService_->PlayerProgressService().OnChangeGems().Add(
            [this](int) { UpdateGems(); });
    }
    UpdateGems();
}

void DailyTasksUI::OnEnable() {
    // Bound only while the component is enabled. The callback captures this, so OnDisable must
    // drop the connection.
    completeAllConn_ = DebugActions::CompleteAllTasksAction().Add([this] { CompleteAllTasks(); });
}

void DailyTasksUI::OnDisable() {
    completeAllConn_.Disconnect();
}

void DailyTasksUI::OnDestroy() {
    gemsConn_.Disconnect();
    // A newer screen may have taken over the instance by now; only the current holder clears it.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

ITaskProgressService* DailyTasksUI::Tasks() const {
    return gameDataService_ ? &gameDataService_->TaskProgressService() : nullptr;
}

DateTime DailyTasksUI::Now() const {
    // Without a clock the time is the smallest date. No reset target lies before it, so no reset
    // is triggered.
    return clock_ ? DateTime::LocalNow(*clock_) : DateTime::MinValue();
}

// The result is used directly as an index, so callers make sure the pool is not empty. Without a
// random source the answer is 0, and a set is then drawn in pool order.
int DailyTasksUI::RandomIndex(int count) {
    Random* random = container_ ? container_->TryResolve<Random>() : nullptr;
    return random ? random->Range(0, count) : 0;
}

void DailyTasksUI::UpdateGems() {
    if (gemsText && gameDataService_) {
        gemsText->SetText(std::to_string(gameDataService_->PlayerProgressService().Gems()));
    }
}

// --- start ------------------------------------------------------------------------------------

void DailyTasksUI::Start() {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    // Update does nothing until this is set, so a screen without the task service stays idle. With
    // no saved daily set, nothing is loaded here; DailyDateAt builds one once its stored target
    // time has passed.
    started_ = true;
    if (!tasks->GetSavedDailyTasks().empty()) {
        LoadDailies();
    }
    if (tasks->GetSavedWeeklyTasks().empty()) {
        RerollWeeklyTasks();
    } else {
        LoadWeeklies();
    }
    SortTasks();
    TweenManager& tweens = GetEngine().Tweens();
    for (Transform* badge : {weeklyNotificationRect, dailyNotificationRect}) {
        if (badge) {
            tweens.Scale(*badge, kBadgePulseScale, kBadgePulseSeconds).SetLoops(-1, LoopType::Yoyo);
        }
    }
    const std::string installed = prefs_ ? prefs_->GetString("last_installed_version", "") : "";
    Log::Info("First installed version: {}", installed);
    // Once every weekly task is done, the first weekly set is over and its countdown appears. The
    // check for an empty list is needed because all_of is true for no rows.
    ToggleWeeklyTasksTimer(!weeklyTasks.empty() &&
                           std::all_of(weeklyTasks.begin(), weeklyTasks.end(),
                                       [](const DailyTask* t) { return t->IsCompleted; }));
    // For these two stored values the first weekly set is ended whether or not its tasks are done.
    if (installed == "1.5.0" || installed == "1.5.1") {
        ToggleWeeklyTasksTimer(true);
    }
    // Checked after the timer calls above, since they can end the first weekly set and with it the
    // reason for the popup.
    if (tasks->FirstWeeklyTasks() && !tasks->FirstTasksPopUpShow()) {
        uikit::SetActive(firstTasksPopUp, true);
    }
    // Loading the sets can trigger a daily reset, which also resets the login counter. The login
    // is therefore counted after the loads, or it would be lost.
    tasks->UpdateDailyTaskProgression(kLoginKind);
    if (float(GetEngine().GetInput().Screen().height) > kTallScreen && backBtn) {
        if (auto* rt = backBtn->GetComponent<RectTransform>()) {
            rt->SetAnchoredPosition({rt->AnchoredPosition().x, kTallScreenBackY});
        }
    }
}

// --- reset moments ----------------------------------------------------------------------------

DateTime DailyTasksUI::NextDailyTarget(LocalTime now) {
    // At 09:00 this gives 12:00 today and at 15:00 it gives 12:00 tomorrow. Exactly 12:00 still
    // gives today, which fits the reset check: that fires only when the target is strictly before
    // now.
    const LocalTime noon = floor<days>(now) + hours(kResetHour);
    return DateTime::FromLocal(now <= noon ? noon : noon + days(1));
}

DateTime DailyTasksUI::NextWeeklyTarget(LocalTime now) {
    const local_days today = floor<days>(now);
    const LocalTime noon = today + hours(kResetHour);
    // Days to the coming Friday: Sunday 5, Monday 4, ... Thursday 1, Saturday 6; on a Friday
    // that day before 12:00, else a week later.
    const unsigned wd = weekday(today).c_encoding();
    // Sunday is 0 and Friday is 5 in this encoding. Adding 7 before the subtraction keeps the
    // unsigned value from wrapping: Saturday gives 12 - 6 = 6, Wednesday gives 9 % 7 = 2, and
    // Friday gives 7 % 7 = 0.
    int ahead = int((5 + 7 - wd) % 7);
    if (ahead == 0 && now > noon) {
        ahead = 7;
    }
    return DateTime::FromLocal(noon + days(ahead));
}

// Not a plain getter: when the stored target has passed, this call performs the daily reset before
// it answers.
DateTime DailyTasksUI::GetDailyDate() {
    return DailyDateAt(Now());
}

// Resets the day when its target has passed, then returns the target. The new target is worked out
// from now and not from the old one, so a player who was away for three days gets a single reset.
DateTime DailyTasksUI::DailyDateAt(const DateTime& now) {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return DateTime::MinValue();
    }
    if (tasks->TargetDailyTime() < now && !dailyReset_) {
        // RerollDailyTasks ends in PrepareNotifications, which comes back here through
        // GetDailyDate; the flag stops that nested call from starting another reset.
        dailyReset_ = true;
        // Must come first: it needs the old rows and the old second-set flag, and the steps below
        // replace both.
        CollectClaimable(true);
        tasks->SetTargetDailyTime(NextDailyTarget(now.AsLocalTime()));
        tasks->SetSecondDailyTasks(false);
        RerollDailyTasks(false);
        dailyReset_ = false;
    }
    return tasks->TargetDailyTime();
}

DateTime DailyTasksUI::GetWeeklyDate() {
    return WeeklyDateAt(Now());
}

// The weekly counterpart of DailyDateAt, with the same guard and the same order of steps.
// UpdateCountdowns does not call it during the first weekly set, so the countdown never expires
// that set.
DateTime DailyTasksUI::WeeklyDateAt(const DateTime& now) {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return DateTime::MinValue();
    }
    if (tasks->TargetWeeklyTime() < now && !weeklyReset_) {
        weeklyReset_ = true;
        CollectClaimable(false);
        tasks->SetTargetWeeklyTime(NextWeeklyTarget(now.AsLocalTime()));
        RerollWeeklyTasks();
        weeklyReset_ = false;
    }
    return tasks->TargetWeeklyTime();
}

// During the first weekly set the target may already lie in the past. This moves it to the coming
// Friday without paying out or drawing new tasks, so ending that set does not wipe it at once.
void DailyTasksUI::WeeklyDateTest() {
    ITaskProgressService* tasks = Tasks();
    if (!tasks || !tasks->FirstWeeklyTasks()) {
        return;
    }
    const DateTime now = Now();
    if (tasks->TargetWeeklyTime() < now) {
        tasks->SetTargetWeeklyTime(NextWeeklyTarget(now.AsLocalTime()));
    }
}

void DailyTasksUI::ToggleWeeklyTasksTimer(bool on) {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    if (on) {
        // Has to run before the flag is cleared below, because it does nothing once the first
        // weekly set is over.
        WeeklyDateTest();
        // Set once: the refresh asks again every 0.5 s while the week's tasks are all done.
        if (tasks->FirstWeeklyTasks()) {
            tasks->SetFirstWeeklyTasks(false);
        }
    }
    // Once the first weekly set is over, every week has a reset to count down to.
    uikit::SetActive(weekliesTimerText ? &weekliesTimerText->gameObject() : nullptr,
                     !tasks->FirstWeeklyTasks());
}

// Pays out finished tasks and open chests just before a reset discards them. The gems are added
// directly, with no fly-in, and the same service calls are made as for a claim by hand, so the
// claim and chest counters advance too.
void DailyTasksUI::CollectClaimable(bool daily) {
    ITaskProgressService* tasks = Tasks();
    if (!tasks || !gameDataService_) {
        return;
    }
    IPlayerProgressService& progress = gameDataService_->PlayerProgressService();
    std::vector<DailyTask*>& rows = daily ? dailyTasks : weeklyTasks;
    const bool second = daily && tasks->SecondDailyTasks();
    for (DailyTask* row : rows) {
        // The row may have been refreshed a moment ago or not at all; reading the counter again
        // catches a task finished since then.
        row->UpdateTaskCompletion();
        if (!row->IsCompleted || row->Rewarded) {
            continue;
        }
        Log::Info("tasks: '{}' was done and not claimed; claimed for the player at the reset",
                  row->taskType);
        row->Rewarded = true;
        if (daily) {
            tasks->DailyTaskRewarded(row->taskType);
            // Only tasks of the second daily set are worth gems by themselves. First-set and
            // weekly tasks just move the bar towards the chests.
            if (second) {
                progress.AddGems(kSecondSetGems);
            }
            tasks->UpdateDailyTaskProgression("completeDailyTasks");
        } else {
            tasks->WeeklyTaskRewarded(row->taskType);
        }
    }
    DailyChests* chests = daily ? dailyChests : weeklyChests;
    if (!chests) {
        return;
    }
    // Worked out after the loop above, so the tasks just claimed count towards the chests. With a
    // step of 0.2, three claimed tasks would make 60 percent and open the chests with an
    // unlockValue of up to 60.
    const float percent =
        (daily ? (second ? 1.0f : tasks->GetRewardedDailyTasksCount() * kDailyStep)
               : tasks->GetRewardedWeeklyTasksCount() * kWeeklyStep) *
        100.0f;
    for (DailyChest* chest : chests->chests) {
        const DailyChestData& data = chest->dailyChestData;
        if (data.unlockValue > percent || chest->IsClaimed()) {
            continue;
        }
        Log::Info("tasks: chest {} was open and not taken; {} gems given at the reset",
                  data.chestId, data.reward);
        if (daily) {
            tasks->DailyChestClaimed(data.chestId);
            tasks->UpdateDailyTaskProgression("openDailyChests");
        } else {
            tasks->WeeklyChestClaimed(data.chestId);
        }
        progress.AddGems(data.reward);
    }
    tasks->SaveProgress();
}

// --- building the sets ------------------------------------------------------------------------

void DailyTasksUI::DestroyRows(std::vector<DailyTask*>& rows) {
    // Destruction waits for the end of the frame, which matters because a row's own claim handler
    // can lead here through TaskCompleted and PrepareNotifications, and must still be able to
    // return into the row. Moving old rows last keeps them out of the positions, counted from 0,
    // that ApplyOrder hands out.
    for (DailyTask* row : rows) {
        GameObject& go = row->gameObject();
        // Out of the way until the end of the frame frees it: the new rows take its name.
        go.SetName("Removed");
        go.SetActive(false);
        go.transform().SetAsLastSibling();
        GetScene().Destroy(go);
    }
    rows.clear();
}

// Builds a row under the matching list but neither stores it nor records its kind; the caller does
// that and later refreshes its progress. Returns null without a container or when the template has
// no DailyTask, and callers then skip the task.
DailyTask* DailyTasksUI::MakeRow(const TaskDetails& details, bool daily) {
    if (!container_) {
        return nullptr;
    }
    GameObject* made = container_->Instantiate(kRowTemplate, daily ? dailyTasksTr : weeklyTasksTr);
    DailyTask* row = made ? made->GetComponent<DailyTask>() : nullptr;
    if (!row) {
        Log::Error("tasks: the template '{}' has no task row", kRowTemplate);
        return nullptr;
    }
    made->SetName(details.taskType.value_or("Task"));
    row->dailyTasksUI = this;
    row->SetTaskDetails(details, daily);
    return row;
}

// Draws a daily set: false starts a new day, true builds the second set earned with an ad. A new
// day also empties the bar, resets the chests and adds the login task. The second-set flag must
// already be right, since the bar and the points labels read it.
void DailyTasksUI::RerollDailyTasks(bool getNewTasks) {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    tasks->ResetDailiesData(getNewTasks);
    DestroyRows(dailyTasks);
    if (!getNewTasks) {
        currentDailyTasksCompletion = 0;
        // Runs after ResetDailiesData, so that the bar is drawn from the claim count as the reset
        // left it.
        UpdateDailyTasksCompletionBar(true);
        if (dailyChests) {
            dailyChests->ResetChests();
        }
    }
    uikit::SetActive(allDailyTasksCompleteUI, false);
    uikit::SetActive(dailyTasksList, true);

    // Every kind once, never the login task.
    std::vector<const DailyTaskData*> pool;
    std::vector<std::string> kinds;
    for (const DailyTaskData& d : possibleDailyTasks.datas) {
        if (d.taskType != kLoginKind && !Contains(kinds, d.taskType)) {
            pool.push_back(&d);
            kinds.push_back(d.taskType);
        }
    }
    // A new day leaves one place for the login task, which is added separately: with a
    // dailyTasksCount of 5 it draws 4 tasks, while the second set draws all 5.
    const int wanted = std::max(0, possibleDailyTasks.dailyTasksCount - (getNewTasks ? 0 : 1));
    if (int(pool.size()) < wanted) {
        Log::Warning("tasks: the daily pool has {} tasks to draw, a set needs {}", pool.size(),
                     wanted);
    }
    // Points are shown only for the first set; tasks of the second set pay gems instead.
    const bool values = !tasks->SecondDailyTasks();
    for (int i = 0; i < wanted && !pool.empty(); ++i) {
        const int at = RandomIndex(int(pool.size()));
        // The reference points into possibleDailyTasks, not into the pool, so it stays valid after
        // the pool entry is erased. Erasing the entry keeps a kind from being drawn twice.
        const DailyTaskData& d = *pool[size_t(at)];
        pool.erase(pool.begin() + at);
        if (DailyTask* row = MakeRow(DetailsOf(d), true)) {
            dailyTasks.push_back(row);
            tasks->AddNewDailyTask(d.taskType);
            row->ToggleTaskValue(values);
        }
    }
    if (!getNewTasks) {
        AddLoginTask();
    }
    tasks->ResetDailyTaskCompletion(kLoginKind);
    CheckTaskCompletion();
    PrepareNotifications();
}

// The login task is kept out of the random pool and joins each new day's set through here. Its
// kind is saved with the others, so LoadDailies brings it back.
void DailyTasksUI::AddLoginTask() {
    ITaskProgressService* tasks = Tasks();
    if (!tasks || loginDailyTaskData.taskType.empty()) {
        return;
    }
    if (DailyTask* row = MakeRow(DetailsOf(loginDailyTaskData), true)) {
        dailyTasks.push_back(row);
        tasks->AddNewDailyTask(loginDailyTaskData.taskType);
        row->ToggleTaskValue(!tasks->SecondDailyTasks());
    }
}

void DailyTasksUI::RerollWeeklyTasks() {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    tasks->ResetWeekliesData();
    // Zeroed here because UpdateWeeklyTasksCompletionBar refuses to run once the value has reached
    // 1; without this the new week's bar would stay stuck after a full week.
    currentWeeklyTasksCompletion = 0;
    SetBar(weeklyCompletionFillImage, 0, true, false);
    if (weeklyChests) {
        weeklyChests->ResetChests();
    }
    DestroyRows(weeklyTasks);

    // Exclusions apply to the draw only. A kind that is already saved is still shown by
    // LoadWeeklies, which does not look at this list.
    std::vector<std::string> excluded;
    for (const WeeklyTaskData& d : excludedWeeklyTasks.datas) {
        excluded.push_back(d.taskType);
    }
    std::vector<const WeeklyTaskData*> pool;
    std::vector<std::string> kinds;
    for (const WeeklyTaskData& d : possibleWeeklyTasks.datas) {
        if (!Contains(excluded, d.taskType) && !Contains(kinds, d.taskType)) {
            pool.push_back(&d);
            kinds.push_back(d.taskType);
        }
    }
    const int wanted = std::max(0, possibleWeeklyTasks.weeklyTasksCount);
    if (int(pool.size()) < wanted) {
        Log::Warning("tasks: the weekly pool has {} tasks to draw, a set needs {}", pool.size(),
                     wanted);
    }
    for (int i = 0; i < wanted && !pool.empty(); ++i) {
        const int at = RandomIndex(int(pool.size()));
        const WeeklyTaskData& d = *pool[size_t(at)];
        pool.erase(pool.begin() + at);
        if (DailyTask* row = MakeRow(DetailsOf(d), false)) {
            weeklyTasks.push_back(row);
            tasks->AddNewWeeklyTask(d.taskType);
        }
    }
    CheckTaskCompletion();
    PrepareNotifications();
}

// Rebuilds the rows of the saved set without resetting counters or saving the kinds again. The
// loop walks the pool and not the saved list, so a saved kind that has left the content gets no
// row, and a kind listed twice gets one.
void DailyTasksUI::LoadDailies() {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    DestroyRows(dailyTasks);
    // A reference to the service's own list, so the sort below reorders that list too.
    std::vector<OptionalText>& saved = tasks->GetSavedDailyTasks();
    std::sort(saved.begin(), saved.end(),
              [](const OptionalText& a, const OptionalText& b) { return a < b; });
    const bool values = !tasks->SecondDailyTasks();
    std::vector<std::string> made;
    for (const DailyTaskData& d : possibleDailyTasks.datas) {
        const bool offered = std::any_of(saved.begin(), saved.end(), [&](const OptionalText& k) {
            return k && *k == d.taskType;
        });
        if (!offered || Contains(made, d.taskType)) {
            continue;
        }
        if (DailyTask* row = MakeRow(DetailsOf(d), true)) {
            made.push_back(d.taskType);
            dailyTasks.push_back(row);
            row->ToggleTaskValue(values);
        }
    }
    if (made.size() < saved.size()) {
        Log::Warning("tasks: {} saved daily tasks are not in the daily pool and are not shown",
                     saved.size() - made.size());
    }
    CheckTaskCompletion();
    PrepareNotifications();
}

// Works like LoadDailies on the weekly pool, except that weekly rows keep their points label as
// the template sets it.
void DailyTasksUI::LoadWeeklies() {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    DestroyRows(weeklyTasks);
    std::vector<OptionalText>& saved = tasks->GetSavedWeeklyTasks();
    std::sort(saved.begin(), saved.end(),
              [](const OptionalText& a, const OptionalText& b) { return a < b; });
    std::vector<std::string> made;
    for (const WeeklyTaskData& d : possibleWeeklyTasks.datas) {
        const bool offered = std::any_of(saved.begin(), saved.end(), [&](const OptionalText& k) {
            return k && *k == d.taskType;
        });
        if (!offered || Contains(made, d.taskType)) {
            continue;
        }
        if (DailyTask* row = MakeRow(DetailsOf(d), false)) {
            made.push_back(d.taskType);
            weeklyTasks.push_back(row);
        }
    }
    if (made.size() < saved.size()) {
        Log::Warning("tasks: {} saved weekly tasks are not in the weekly pool and are not shown",
                     saved.size() - made.size());
    }
    CheckTaskCompletion();
    PrepareNotifications();
}

// --- rows, bars, sorting ----------------------------------------------------------------------

void DailyTasksUI::CheckTaskCompletion() {
    // The rows are refreshed before sorting, because SortTasks reads the flags that the refresh
    // sets.
    for (const auto* rows : {&dailyTasks, &weeklyTasks}) {
        for (DailyTask* row : *rows) {
            row->UpdateTaskCompletion();
        }
    }
    SortTasks();
}

void DailyTasksUI::UpdateDailies() {
    CheckTaskCompletion();
    UpdateDailyTasksCompletionBar(true);
    UpdateWeeklyTasksCompletionBar(true);
}

// Moves a bar to a value from 0 to 1 and checks the chests against the same value as a percentage,
// so 0.4 becomes 40. An animated bar checks the chests only on arrival; an instant change, or one
// without an image, checks them at once.
void DailyTasksUI::SetBar(Image* fill, float value, bool instant, bool daily) {
    DailyChests* chests = daily ? dailyChests : weeklyChests;
    const float percent = value * 100.0f;
    if (instant || !fill) {
        if (fill) {
            // A tween left running would go on overwriting the fill set here, and would then check
            // the chests with its outdated percentage.
            GetEngine().Tweens().KillTweensOf(Owner(fill->gameObject()));
            fill->SetFillAmount(value);
        }
        if (chests) {
            chests->CheckChests(percent);
        }
        return;
    }
    TweenManager& tweens = GetEngine().Tweens();
    tweens.KillTweensOf(Owner(fill->gameObject()));
    // The tween can outlive the chests or the image, so its callbacks hold handles and do nothing
    // once the target is gone.
    Handle<DailyChests> chestsHandle(chests);
    Handle<Image> fillHandle(fill);
    tweens
        .Value<float>(
            Owner(fill->gameObject()),
            [fillHandle] { return fillHandle.Get() ? fillHandle.Get()->FillAmount() : 0.0f; },
            [fillHandle](float f) {
                if (Image* i = fillHandle.Get()) {
                    i->SetFillAmount(f);
                }
            },
            value, kBarSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([chestsHandle, percent] {
            if (DailyChests* c = chestsHandle.Get()) {
                c->CheckChests(percent);
            }
        });
}

void DailyTasksUI::UpdateDailyTasksCompletionBar(bool instant) {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    // During the second set the bar stays full and the claim count is not used; that set pays gems
    // and adds no points.
    const float value =
        tasks->SecondDailyTasks() ? 1.0f : tasks->GetRewardedDailyTasksCount() * kDailyStep;
    currentDailyTasksCompletion = value;
    SetBar(dailyCompletionFillImage, value, instant, true);
    SortTasks();
}

void DailyTasksUI::UpdateWeeklyTasksCompletionBar(bool instant) {
    ITaskProgressService* tasks = Tasks();
    // A full weekly bar is left alone until RerollWeeklyTasks sets the value back to 0.
    if (!tasks || currentWeeklyTasksCompletion >= 1) {
        return;
    }
    const float value = tasks->GetRewardedWeeklyTasksCount() * kWeeklyStep;
    currentWeeklyTasksCompletion = value;
    SetBar(weeklyCompletionFillImage, value, instant, false);
    SortTasks();
}

void DailyTasksUI::ApplyOrder(std::vector<DailyTask*>& rows) {
    // Done and not claimed first (each one put on top, so in reverse order), then the open ones,
    // then the claimed ones.
    std::vector<DailyTask*> order;
    // Each row lands in exactly one of the three groups. With A done, B open, C done and D
    // claimed, the result is C, A, B, D.
    for (DailyTask* row : rows) {
        if (row->IsCompleted && !row->Rewarded) {
            order.insert(order.begin(), row);
        }
    }
    for (DailyTask* row : rows) {
        if (!row->IsCompleted && !row->Rewarded) {
            order.push_back(row);
        }
    }
    for (DailyTask* row : rows) {
        if (row->Rewarded) {
            order.push_back(row);
        }
    }
    // Only rows out of place are moved, so a refresh that changes nothing moves nothing.
    for (size_t i = 0; i < order.size(); ++i) {
        Transform& t = order[i]->transform();
        if (t.GetSiblingIndex() != int(i)) {
            t.SetSiblingIndex(int(i));
        }
    }
}

// Sorts the vectors by description, puts the visible rows in claim order and refreshes the badges.
// It is called after nearly every change, since the badges depend on flags kept in the rows. The
// stable sort stops rows with equal text from trading places between refreshes.
void DailyTasksUI::SortTasks() {
    std::stable_sort(dailyTasks.begin(), dailyTasks.end(), DescriptionLess);
    std::stable_sort(weeklyTasks.begin(), weeklyTasks.end(), DescriptionLess);
    dailyTaskCompleted = std::any_of(dailyTasks.begin(), dailyTasks.end(), [](const DailyTask* t) {
        return t->IsCompleted && !t->Rewarded;
    });
    weeklyTaskCompleted =
        std::any_of(weeklyTasks.begin(), weeklyTasks.end(),
                    [](const DailyTask* t) { return t->IsCompleted && !t->Rewarded; });
    taskCompleted = dailyTaskCompleted || weeklyTaskCompleted;
    ApplyOrder(dailyTasks);
    ApplyOrder(weeklyTasks);
    if (MainMenuUI* menu = MainMenuUI::Instance()) {
        menu->ToggleDailiesNotification(taskCompleted);
    }
    uikit::SetActive(weeklyTasksNotificationIcon, weeklyTaskCompleted);
    uikit::SetActive(dailyTasksNotificationIcon, dailyTaskCompleted);
}

bool DailyTasksUI::AllDailyClaimed() const {
    // An empty list would satisfy all_of, so it is ruled out first; otherwise a day without rows
    // would look finished and offer the second set.
    return !dailyTasks.empty() && std::all_of(dailyTasks.begin(), dailyTasks.end(),
                                              [](const DailyTask* t) { return t->Rewarded; });
}

// Called by a row after it has marked itself claimed; from is where the fly-in starts, and gems is
// true for a second-set task. The last claim of the first set swaps the list for the panel shown
// when all tasks are complete.
void DailyTasksUI::TaskCompleted(RectTransform* from, bool gems) {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    if (AllDailyClaimed() && !tasks->SecondDailyTasks()) {
        uikit::SetActive(allDailyTasksCompleteUI, true);
        uikit::SetActive(dailyTasksList, false);
    }
    const int amount = gems ? kSecondSetGems : 0;
    if (DailyWeeklyRewardVFX* vfx = GetAvailableVFX()) {
        vfx->Show(from, gems ? gemsRect : pointsRect, gems, amount);
    } else if (amount > 0 && gameDataService_) {
        // Every fly-in is busy: the gems are added without one.
        gameDataService_->PlayerProgressService().AddGems(amount);
    }
    // May start the daily reset if its time has just passed, so the rows can be different ones
    // after this line.
    PrepareNotifications();
}

void DailyTasksUI::GetNewDailyTask(const std::string& oldKind, DailyTask& row) {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    tasks->ResetDailyTaskCompletion(oldKind);
    // The row being swapped still carries its old kind, so that kind is in this list too and
    // cannot be drawn again. Adding each candidate to the list also removes duplicates from the
    // pool.
    std::vector<std::string> shown;
    for (const DailyTask* t : dailyTasks) {
        shown.push_back(t->taskType);
    }
    std::vector<const DailyTaskData*> candidates;
    for (const DailyTaskData& d : possibleDailyTasks.datas) {
        if (d.taskType != kLoginKind && !Contains(shown, d.taskType)) {
            shown.push_back(d.taskType);
            candidates.push_back(&d);
        }
    }
    if (candidates.empty()) {
        Log::Warning("tasks: no other daily task to swap '{}' for; the task stays", oldKind);
        return;
    }
    const DailyTaskData& next = *candidates[size_t(RandomIndex(int(candidates.size())))];
    // The drawn kind may hold progress from earlier in the day; the new task is meant to start
    // from a reset counter.
    tasks->ResetDailyTaskCompletion(next.taskType);
    row.SetTaskDetails(DetailsOf(next), true);
    row.gameObject().SetName(next.taskType);
    // The saved set is written anew from the rows. This has to follow SetTaskDetails, or the old
    // kind would be saved again and return at the next load.
    tasks->ClearSavedDailyTasks();
    for (const DailyTask* t : dailyTasks) {
        tasks->AddNewDailyTask(t->taskType);
    }
}

void DailyTasksUI::ToggleRewardButtons(bool on) {
    // Used to lock the ad buttons while an ad is requested. The lock lasts only until the next
    // refresh in Update, which sets them again from whether an ad is loaded.
    for (DailyTask* row : dailyTasks) {
        if (row->changeTaskBtn) {
            row->changeTaskBtn->SetInteractable(on);
        }
    }
    if (getNewDailiesBtn) {
        getNewDailiesBtn->SetInteractable(on);
    }
}

// --- the second set, chests, rewards ----------------------------------------------------------

void DailyTasksUI::OnGetNewDailiesBtnClicked() {
    ITaskProgressService* tasks = Tasks();
    // The second set can be bought once a day, and only after every task of the first one is
    // claimed. The ad callback repeats the test because the state can change while the ad plays.
    if (!tasks || tasks->SecondDailyTasks() || !AllDailyClaimed()) {
        return;
    }
    Handle<DailyTasksUI> self(this);
    ads_->ShowRewarded(
        [self] {
            DailyTasksUI* s = self.Get();
            ITaskProgressService* t = s ? s->Tasks() : nullptr;
            // A new day may have begun while the ad played: its set is not replaced.
            if (!t || t->SecondDailyTasks() || !s->AllDailyClaimed()) {
                Log::Warning("tasks: the day's tasks changed during the ad; no second set");
                return;
            }
            // Set before the reroll, which reads the flag to hide the points labels on the new
            // rows.
            t->SetSecondDailyTasks(true);
            if (s->getNewDailiesBtn) {
                s->getNewDailiesBtn->SetInteractable(false);
            }
            if (s->getNewDailiesBtnBackground) {
                s->getNewDailiesBtnBackground->SetColor(s->inactiveBtnColor);
            }
            s->RerollDailyTasks(true);
            t->ResetDailyTaskCompletion("watchRewarded");
        },
        "get_new_dailies", "daily_refresh");
}

void DailyTasksUI::ChestOpened(int reward) {
    if (chestRewardUI) {
        chestRewardUI->gameObject().SetActive(true);
    }
    if (chestRewardText) {
        chestRewardText->SetText("+" + std::to_string(reward));
    }
    if (DailyWeeklyRewardVFX* vfx = GetAvailableVFX()) {
        vfx->Show(defaultRect, gemsRect, true, reward);
    } else if (gameDataService_) {
        // Every fly-in is busy: the gems are added without one.
        gameDataService_->PlayerProgressService().AddGems(reward);
    }
}

// Searches from the end of the list and returns the first effect that is not running. Null means
// all are busy, and callers must then add the gems themselves.
DailyWeeklyRewardVFX* DailyTasksUI::GetAvailableVFX() const {
    for (auto it = dailyWeeklyRewardVfxes.rbegin(); it != dailyWeeklyRewardVfxes.rend(); ++it) {
        if (*it && !(*it)->active) {
            return *it;
        }
    }
    return nullptr;
}

void DailyTasksUI::CloseChestRewardUI() {
    uikit::SetActive(chestRewardUI ? &chestRewardUI->gameObject() : nullptr, false);
}

bool DailyTasksUI::IsChestRewardShown() const {
    return chestRewardUI && chestRewardUI->gameObject().ActiveSelf();
}

bool DailyTasksUI::IsFirstTasksPopUpShown() const {
    return firstTasksPopUp && firstTasksPopUp->ActiveSelf();
}

void DailyTasksUI::CompleteAllTasks() {
    for (const auto* rows : {&dailyTasks, &weeklyTasks}) {
        for (DailyTask* row : *rows) {
            row->CompleteTask();
        }
    }
    UpdateDailies();
}

// --- reminders --------------------------------------------------------------------------------

void DailyTasksUI::PrepareNotifications() {
    // Old reminders are cancelled first, so each call starts over from the current state of the
    // rows.
    NotificationManager* manager = NotificationManager::Instance();
    if (manager) {
        manager->CancelDailyTasksNotification();
    }
    // Asked for even without a manager or rows, and before the rows are read, because this call
    // can perform the daily reset and replace them.
    const DateTime reset = GetDailyDate();
    if (!manager || dailyTasks.empty()) {
        return;
    }
    // With every task done, the player is told when the next set arrives. With at least two done
    // but not all, an evening reminder is prepared; with fewer there is none.
    const auto done = std::count_if(dailyTasks.begin(), dailyTasks.end(),
                                    [](const DailyTask* t) { return t->IsCompleted; });
    if (done == long(dailyTasks.size())) {
        manager->PrepareTaskRefreshNotification(reset, "refresh_daily");
    } else if (done >= 2) {
        // For a reset on the 10th this is midnight of the 10th plus 8 hours minus 12, so 20:00 on
        // the 9th.
        const LocalTime evening =
            floor<days>(reset.AsLocalTime()) + hours(kReminderHour) - hours(12);
        // A reminder for an evening already gone would never be seen.
        if (DateTime::FromLocal(evening) > Now()) {
            manager->PrepareDailyTaskNotifications(DateTime::FromLocal(evening), "daily_01");
        }
    }
}

// --- opening, tabs, popups --------------------------------------------------------------------

void DailyTasksUI::SendTaskEvents() {
    for (const auto* rows : {&dailyTasks, &weeklyTasks}) {
        for (DailyTask* row : *rows) {
            row->SendEvent();
        }
    }
}

void DailyTasksUI::Toggle(bool on) {
    uikit::SetActive(root, on);
    isOpen_ = on;
    // Runs on closing as well as opening, so bars and badges are up to date either way. It comes
    // before firstSetClaimed is worked out, since it refreshes the Rewarded flags behind that.
    UpdateDailies();
    ITaskProgressService* tasks = Tasks();
    const bool firstSetClaimed = tasks && !tasks->SecondDailyTasks() && AllDailyClaimed();
    if (!on) {
        if (dailyChests) {
            dailyChests->ToggleChests(false);
        }
        if (weeklyChests) {
            weeklyChests->ToggleChests(false);
        }
        return;
    }
    SendTaskEvents();
    // Reopens the tab that was used last, which also shows the chests that belong to it.
    OnTasksUIBtnClicked(dailyTasksOpened);
    if (dailyTasksOpened && firstSetClaimed) {
        uikit::SetActive(allDailyTasksCompleteUI, true);
        uikit::SetActive(dailyTasksList, false);
    }
    UpdateGems();
}

void DailyTasksUI::OnTasksUIBtnClicked(bool daily) {
    uikit::SetActive(dailyTasksUI, daily);
    uikit::SetActive(weeklyTasksUI, !daily);
    if (dailyBtnPanel) {
        dailyBtnPanel->SetColor(daily ? activeButtonPanelColor : inactiveButtonPanelColor);
    }
    if (weeklyBtnPanel) {
        weeklyBtnPanel->SetColor(daily ? inactiveButtonPanelColor : activeButtonPanelColor);
    }
    if (dailyBtnText) {
        dailyBtnText->SetColor(daily ? activeButtonColor : inactiveButtonColor);
    }
    if (weeklyBtnText) {
        weeklyBtnText->SetColor(daily ? inactiveButtonColor : activeButtonColor);
    }
    // While the first set is fully claimed, the daily tab shows the completion panel in place of
    // the list. During the second set it shows the list even when every task is claimed.
    ITaskProgressService* tasks = Tasks();
    const bool firstSetClaimed = tasks && !tasks->SecondDailyTasks() && AllDailyClaimed();
    if (daily) {
        uikit::SetActive(allDailyTasksCompleteUI, firstSetClaimed);
        uikit::SetActive(dailyTasksList, !firstSetClaimed);
    } else {
        uikit::SetActive(allDailyTasksCompleteUI, false);
    }
    dailyTasksOpened = daily;
    if (dailyChests) {
        dailyChests->ToggleChests(daily);
    }
    if (weeklyChests) {
        // The weekly chests stay hidden under the first-tasks popup; closing the popup brings them
        // back.
        weeklyChests->ToggleChests(!daily && !IsFirstTasksPopUpShown());
    }
}

void DailyTasksUI::OnBackBtnClicked() {
    Toggle(false);
    if (MainMenuUI* menu = MainMenuUI::Instance()) {
        menu->ToggleSettingsBtn(true);
    }
}

void DailyTasksUI::CloseFirstTasksPopUp() {
    uikit::SetActive(firstTasksPopUp, false);
    // Start reads this mark and does not open the popup again once it is set.
    if (ITaskProgressService* tasks = Tasks()) {
        tasks->SetFirstTasksPopUpShow(true);
    }
    // The weekly chests were held back for the popup; they show with their own tab.
    if (weeklyChests) {
        weeklyChests->ToggleChests(isOpen_ && !dailyTasksOpened);
    }
}

// Closes one layer per call, topmost first: the chest reward, then the popup, then the screen.
// Returns false when nothing was open, so the caller knows the request was not used. The popup
// counts only while the screen is open, because Start can activate it earlier.
bool DailyTasksUI::CloseTop() {
    if (IsChestRewardShown()) {
        CloseChestRewardUI();
        return true;
    }
    if (isOpen_ && IsFirstTasksPopUpShown()) {
        CloseFirstTasksPopUp();
        return true;
    }
    if (isOpen_) {
        OnBackBtnClicked();
        return true;
    }
    return false;
}

// --- each frame -------------------------------------------------------------------------------

std::string DailyTasksUI::FormatHms(int64_t seconds) {
    // Hours are not cut at a day: 3725 gives "1:02:05" and 90061 gives "25:01:01". Negative input
    // shows as "0:00:00".
    seconds = std::max<int64_t>(0, seconds);
    return std::to_string(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60);
}

std::string DailyTasksUI::FormatWeekly(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    // From one day up only days and hours are shown: 200000 seconds gives "2d 7h". Below a day it
    // switches to the full clock, so 18000 gives "0d 5:00:00".
    const int64_t wholeDays = seconds / 86400;
    if (wholeDays == 0) {
        return "0d " + FormatHms(seconds);
    }
    return std::to_string(wholeDays) + "d " + std::to_string(seconds / 3600 % 24) + "h";
}

void DailyTasksUI::UpdateCountdowns() {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    // One reading of the clock a frame serves both reset moments and both countdowns.
    const DateTime clockNow = Now();
    // Running this every frame is what makes a reset happen on time while the game is open,
    // whether or not the screen is showing.
    const DateTime daily = DailyDateAt(clockNow);
    const int64_t now = clockNow.Ticks;
    // The labels change once a second; the text is built only then.
    const int64_t dailyLeft = (daily.Ticks - now) / DateTime::kTicksPerSecond;
    if (dailyLeft != dailyTaskTimeSpan && dailiesTimerText) {
        dailiesTimerText->SetText("Reset timer " + FormatHms(dailyLeft));
    }
    dailyTaskTimeSpan = dailyLeft;
    // The first weekly set has no deadline, so neither its reset nor its countdown runs until that
    // set is over.
    if (tasks->FirstWeeklyTasks()) {
        return;
    }
    const DateTime weekly = WeeklyDateAt(clockNow);
    const int64_t weeklyLeft = (weekly.Ticks - now) / DateTime::kTicksPerSecond;
    if (weeklyLeft != weeklyTaskTimeSpan && weekliesTimerText) {
        weekliesTimerText->SetText("Reset timer " + FormatWeekly(weeklyLeft));
    }
    weeklyTaskTimeSpan = weeklyLeft;
}

void DailyTasksUI::Update() {
    if (!started_) {
        return;
    }
    UpdateCountdowns();
    const float dt = GetTime().deltaTime;
    // The rays are seen only while the screen is open.
    if (isOpen_ && backgroundLightsTr) {
        Vector3 e = backgroundLightsTr->LocalEulerAngles();
        // The popup's rays copy the same angle, so both backgrounds turn together.
        e.z -= kLightsDegreesPerSecond * dt;
        backgroundLightsTr->SetLocalEulerAngles(e);
        if (backgroundLightsPopUpTr) {
            backgroundLightsPopUpTr->SetLocalEulerAngles(e);
        }
    }
    timer += dt;
    // The refresh below touches every row, so it runs once per kRefresh and not each frame.
    if (timer < kRefresh) {
        return;
    }
    timer = 0;
    CheckTaskCompletion();
    // This is where finishing the last weekly task ends the first weekly set and brings up the
    // countdown.
    if (!weeklyTasks.empty() && std::all_of(weeklyTasks.begin(), weeklyTasks.end(),
                                            [](const DailyTask* t) { return t->IsCompleted; })) {
        ToggleWeeklyTasksTimer(true);
    }
    // The swap buttons and the second-set button can be pressed only while an ad is loaded. This
    // also releases them after ToggleRewardButtons has locked them.
    const bool loaded = ads_->IsRewardedLoaded();
    for (DailyTask* row : dailyTasks) {
        if (row->changeTaskBtn) {
            row->changeTaskBtn->SetInteractable(loaded);
        }
    }
    if (getNewDailiesBtn) {
        getNewDailiesBtn->SetInteractable(loaded);
    }
    if (getNewDailiesBtnBackground) {
        getNewDailiesBtnBackground->SetColor(loaded ? activeBtnColor : inactiveBtnColor);
    }
}

}  // namespace bh
