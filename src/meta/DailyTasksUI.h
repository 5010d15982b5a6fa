// DailyTasksUI: the tasks screen, a panel of the main menu with a daily and a weekly tab. The
// daily tab shows a set drawn from the daily pool with the login task, renewed every day at
// 12:00 local time; each claim moves the daily bar by 0.2, on which the daily chests open. Once
// the whole set is claimed a rewarded ad buys a second set for the day (no login task, 40 gems a
// claim, the bar full). The weekly tab shows a set drawn from the weekly pool, renewed every
// Friday at 12:00 (the very first weekly set stays until all its tasks are done), with its own
// bar (0.167 a claim) and chests. A daily task that is not done can be swapped for a rewarded ad.
//
// Owns: the rows it builds (from the row template), the two chest rows and the pool of reward
// fly-ins, the badges' pulses, the first-tasks popup and the chest reward panel.
// Rules:
//  - The component runs from scene start whether the screen is shown or not: every frame the
//    reset moments are checked (a passed one draws the new set) and the countdowns follow them;
//    every 0.5 s of frame time the rows are compared with the counters and re-sorted (done and
//    not claimed first, then open, then claimed) and the ad buttons follow whether a rewarded ad
//    is loaded.
//  - A reset first takes for the player what was earned and not yet taken (completed tasks not
//    claimed, chests the bar had opened), so a new day or week never loses a reward. A clock set
//    back leaves the next reset moment where it was: no second set for the same day or week.
//  - A claim's gems (second set) and a chest's gems fly to the counter with a free fly-in of the
//    pool; with none free they are added at once.
//  - Reminders: all daily tasks done schedules the new-tasks notification at the reset; two or
//    more done, the daily reminder at 20:00 the evening before the reset, when that is still
//    ahead.
//  - The public operations (the resets, CompleteAllTasks) are what tools such as the debug
//    console call. Instance is the live screen. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "data/config_assets.h"
#include "data/date_time.h"
#include "platform/event.h"
#include "platform/scene.h"
#include "ui/ui_seams.h"

namespace bh {

class Button;
class DailyChests;
class DailyTask;
class DailyWeeklyRewardVFX;
class IClock;
class IGameDataService;
class IGameplayAds;
class Image;
class IPreferenceStore;
class ITaskProgressService;
class RectTransform;
class Text;
struct TaskDetails;

// What the tasks screen is filled with: the two pools, the weekly kinds never drawn and the
// chests of both bars.
struct DailyTasksContent {
    DailyTaskDatas possibleDailyTasks;
    WeeklyTaskDatas possibleWeeklyTasks;
    WeeklyTaskDatas excludedWeeklyTasks;
    TaskChestsData chests;
};

class DailyTasksUI : public Component, public IDailyTasksScreen {
  public:
    static constexpr const char* kRowTemplate = "Tasks/Row";
    static constexpr const char* kLoginKind = "login";
    static constexpr float kDailyStep = 0.2f;
    static constexpr float kWeeklyStep = 0.167f;
    static constexpr int kSecondSetGems = 40;
    static constexpr float kRefresh = 0.5f;
    static constexpr float kBarSeconds = 1.0f;
    static constexpr float kLightsDegreesPerSecond = 5;
    static constexpr int kResetHour = 12;

    // Content.
    DailyTaskDatas possibleDailyTasks;
    DailyTaskData loginDailyTaskData;
    WeeklyTaskDatas possibleWeeklyTasks;
    WeeklyTaskDatas excludedWeeklyTasks;

    // State.
    std::vector<DailyTask*> dailyTasks;
    std::vector<DailyTask*> weeklyTasks;
    float currentDailyTasksCompletion = 0;
    float currentWeeklyTasksCompletion = 0;
    bool dailyTasksOpened = true;
    float timer = 0;
    bool taskCompleted = false;
    bool dailyTaskCompleted = false;
    bool weeklyTaskCompleted = false;
    int64_t dailyTaskTimeSpan = -1;   // seconds shown by the daily countdown
    int64_t weeklyTaskTimeSpan = -1;  // seconds shown by the weekly countdown

    // Widgets, set by the layout.
    GameObject* root = nullptr;
    Button* dailyBtn = nullptr;
    Button* weeklyBtn = nullptr;
    Image* dailyBtnPanel = nullptr;
    Image* weeklyBtnPanel = nullptr;
    Text* dailyBtnText = nullptr;
    Text* weeklyBtnText = nullptr;
    Color activeButtonPanelColor{1.0f, 0.84f, 0.2f, 1};
    Color inactiveButtonPanelColor{0.42f, 0.45f, 0.52f, 1};
    Color activeButtonColor{0.11f, 0.13f, 0.22f, 1};
    Color inactiveButtonColor{1, 1, 1, 1};
    Color activeBtnColor{0.22f, 0.78f, 0.36f, 1};
    Color inactiveBtnColor{0.42f, 0.45f, 0.52f, 1};
    GameObject* dailyTasksUI = nullptr;
    GameObject* weeklyTasksUI = nullptr;
    GameObject* dailyTasksNotificationIcon = nullptr;
    GameObject* weeklyTasksNotificationIcon = nullptr;
    Transform* dailyNotificationRect = nullptr;
    Transform* weeklyNotificationRect = nullptr;
    Transform* backgroundLightsTr = nullptr;
    Transform* backgroundLightsPopUpTr = nullptr;
    RectTransform* pointsRect = nullptr;
    RectTransform* gemsRect = nullptr;
    RectTransform* defaultRect = nullptr;
    Image* dailyCompletionFillImage = nullptr;
    Image* weeklyCompletionFillImage = nullptr;
    Button* getNewDailiesBtn = nullptr;
    Image* getNewDailiesBtnBackground = nullptr;
    GameObject* allDailyTasksCompleteUI = nullptr;
    GameObject* firstTasksPopUp = nullptr;
    Button* closePopUpBtn = nullptr;
    Button* backBtn = nullptr;
    Text* dailiesTimerText = nullptr;
    Text* weekliesTimerText = nullptr;
    Transform* dailyTasksTr = nullptr;
    Transform* weeklyTasksTr = nullptr;
    GameObject* dailyTasksList = nullptr;  // the daily rows' view, hidden behind the panel
    DailyChests* dailyChests = nullptr;
    DailyChests* weeklyChests = nullptr;
    std::vector<DailyWeeklyRewardVFX*> dailyWeeklyRewardVfxes;
    Button* chestRewardUI = nullptr;
    Text* chestRewardText = nullptr;
    Text* gemsText = nullptr;

    static DailyTasksUI* Instance() { return instance_; }

    // The pools (the chests are built with the layout).
    void SetContent(const DailyTasksContent& content);

    void Construct(Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // IDailyTasksScreen: the main menu's button and Back.
    void Toggle(bool on) override;
    bool IsOpen() const override { return isOpen_; }
    bool CloseTop() override;

    // The reset moments: a passed one is moved on and draws the new set. They return the next
    // reset moment.
    DateTime GetDailyDate();
    DateTime GetWeeklyDate();
    // The daily reset for the next moment after `now`: today at 12:00, or tomorrow when now is
    // later; the weekly one: the coming Friday at 12:00 (today when it is Friday before 12:00).
    static DateTime NextDailyTarget(LocalTime now);
    static DateTime NextWeeklyTarget(LocalTime now);

    // A new day's set (false) or the day's second set (true); a new weekly set.
    void RerollDailyTasks(bool getNewTasks);
    void RerollWeeklyTasks();
    void LoadDailies();
    void LoadWeeklies();

    void UpdateDailyTasksCompletionBar(bool instant);
    void UpdateWeeklyTasksCompletionBar(bool instant);
    void TaskCompleted(RectTransform* from, bool gems);
    void GetNewDailyTask(const std::string& oldKind, DailyTask& row);
    void ToggleRewardButtons(bool on);
    void SortTasks();
    void CheckTaskCompletion();
    void UpdateDailies();
    void ChestOpened(int reward);
    DailyWeeklyRewardVFX* GetAvailableVFX() const;
    void CloseChestRewardUI();
    // Debug: completes every row of both tabs (the console's complete-every-task action reaches
    // it while the screen is enabled).
    void CompleteAllTasks();
    void OnGetNewDailiesBtnClicked();
    void OnTasksUIBtnClicked(bool daily);
    void OnBackBtnClicked();
    void CloseFirstTasksPopUp();
    void ToggleWeeklyTasksTimer(bool on);
    void PrepareNotifications();

    bool AllDailyClaimed() const;
    bool IsChestRewardShown() const;
    bool IsFirstTasksPopUpShown() const;
    IGameplayAds& Ads() const { return *ads_; }
    ITaskProgressService* Tasks() const;

    // "h:mm:ss" of whole seconds (hours without a leading zero, not wrapped at a day).
    static std::string FormatHms(int64_t seconds);
    // The weekly countdown: "0d h:mm:ss" within the last day, else "<days>d <hours>h".
    static std::string FormatWeekly(int64_t seconds);

  private:
    DateTime DailyDateAt(const DateTime& now);
    DateTime WeeklyDateAt(const DateTime& now);
    void WeeklyDateTest();
    void DestroyRows(std::vector<DailyTask*>& rows);
    DailyTask* MakeRow(const TaskDetails& details, bool daily);
    void AddLoginTask();
    void SendTaskEvents();
    // Takes what a set about to be replaced had earned and not given yet.
    void CollectClaimable(bool daily);
    void ApplyOrder(std::vector<DailyTask*>& rows);
    void SetBar(Image* fill, float value, bool instant, bool daily);
    void UpdateCountdowns();
    void UpdateGems();
    int RandomIndex(int count);
    DateTime Now() const;

    IGameDataService* gameDataService_ = nullptr;
    IGameplayAds* ads_ = nullptr;
    const IClock* clock_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    Container* container_ = nullptr;
    ScopedConnection gemsConn_;
    ScopedConnection completeAllConn_;
    bool isOpen_ = false;
    bool started_ = false;
    // A reset under way (its own redraw asks for the reset moment again).
    bool dailyReset_ = false;
    bool weeklyReset_ = false;

    static inline DailyTasksUI* instance_ = nullptr;
};

}  // namespace bh
