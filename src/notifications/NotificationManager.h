// NotificationManager: the game's re-engagement notifications on the operating system's local
// notifications: one channel, six kinds (unfinished challenge, daily tasks, new tasks, lives
// restored, leaderboard reset, leaderboard reminder), each with a random text of its set, at a
// time the caller computes; the permission request once; the notification that opened the game.
//
// Owns: the six text sets, the channel description, the list of notifications scheduled in this
// run (the save record's ScheduledNotificationList, emptied at every start).
// Rules:
//  - The kinds that keep one notification cancel the previous one before they schedule, even
//    when nothing is then scheduled. A time in the past is never scheduled.
//  - The unfinished-challenge reminder fires between 08:00 and 22:00: earlier moves to 08:00 that
//    day, later to 08:00 the next day. The leaderboard reminder fires at the next 08:00.
//  - The hour rule: a notification of a newer set (a higher addedVersion) displaces the scheduled
//    ones of older sets due within one hour either side of its time (cancelled and removed); one
//    of an older set is not scheduled while a newer one is due in that window; equal versions
//    stand side by side. Only entries still scheduled count: cancelled and displaced entries
//    leave the list, entries whose time has passed are ignored.
//  - Versions compare numerically, component by component; a missing component ranks below a
//    present one; a version that does not parse compares as equal to anything.
//  - It is the challenge service's and the leaderboard screens' notification seam. Instance is the
//  live manager. Main thread.
#pragma once

#include <string>

#include "data/config_assets.h"
#include "data/data_seams.h"
#include "data/date_time.h"
#include "platform/event.h"
#include "platform/local_notifications.h"
#include "platform/random.h"
#include "platform/scene.h"

namespace bh {

class IClock;
class IGameDataService;
class INotificationService;

class NotificationManager : public Component,
                            public IChallengeNotificationScheduler,
                            public ILeaderboardNotifications {
  public:
    static constexpr const char* kChannelId = "default_channel";
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

    NotificationListData dailyTaskNotifications;
    NotificationListData taskRefreshNotifications;
    NotificationListData healthRestoreNotifications;
    NotificationListData unfinishedChallengeNotifications;
    NotificationListData leaderboardResetNotifications;
    NotificationListData leaderboard12hNotifications;

    static inline bool AppOpenedWithNotification = false;
    static inline int OpeningNotificationAndroidId = 0;
    static inline std::string OpeningNotificationIosId;

    NotificationChannelDef defaultNotificationChannel;
    int identifier = 0;

    static NotificationManager* Instance() { return instance_; }
    // The six text sets from the settings asset (kinds "daily_tasks", "new_tasks",
    // "health_restore", "unfinished_challenge", "leaderboard_reset", "leaderboard_12h").
    void SetTexts(const NotificationsSettings& settings);

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PrepareUnfinishedChallengeNotification(const DateTime& time, const std::string& kind);
    void PrepareDailyTaskNotifications(const DateTime& time, const std::string& kind);
    void PrepareTaskRefreshNotification(const DateTime& time, const std::string& kind);
    void PrepareHealthRestoredNotification(const DateTime& time, const std::string& kind);
    void PrepareLeaderboardResetNotification(const DateTime& time,
                                             const std::string& kind) override;
    void PrepareLeaderboard12hNotification(const std::string& kind) override;

    void CancelUnfinishedChallengeNotification() override;
    void CancelDailyTasksNotification();
    void CancelHealthRestoreNotification();
    void CancelLeaderboardResetNotification();
    void CancelLeaderboard12hNotification();
    void CancelChallengeNotifications();
    void CancelAllNotifications();

    // IChallengeNotificationScheduler: the challenge service's reminder.
    void PrepareUnfinishedChallengeNotification(const DateTime& fireTime) override {
        PrepareUnfinishedChallengeNotification(fireTime, "unfinished_challenge");
    }

    // < 0, 0, > 0 as a is lower, equal or higher; text that is no version compares as equal.
    static int CompareVersions(const std::string& a, const std::string& b);
    // The unfinished-challenge window: 08:00 to 22:00 local.
    static LocalTime MoveIntoDaytime(LocalTime t);
    // 08:00 today, or tomorrow when now is later than 08:00.
    static LocalTime NextEightOClock(LocalTime now);
    // True when a newer set is due within the hour around `time` (nothing may be scheduled);
    // otherwise displaces the older ones in that window and returns false.
    bool GotScheduledNotificationWithHigherVersion(const DateTime& time,
                                                   const std::string& version);

  private:
    enum class Keep {
        UnfinishedChallenge,
        DailyTasks,
        HealthRestore,
        LeaderboardReset,
        Leaderboard12h
    };
    void ScheduleKind(const NotificationListData& texts, DateTime time, Keep keep,
                      const std::string& kind);
    // Cancels with the system and takes the entry off this run's list.
    void CancelById(int id);
    void OnPermissionAnswer(NotificationPermissionAnswer answer, const std::string& permission);
    INotificationService* Service() const;

    IGameDataService* gameDataService_ = nullptr;
    ILocalNotifications* system_ = nullptr;
    const IClock* clock_ = nullptr;
    Random random_;
    ScopedConnection receivedConn_;

    static inline NotificationManager* instance_ = nullptr;
};

}  // namespace bh
