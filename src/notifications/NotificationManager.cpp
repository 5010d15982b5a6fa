/*
 * Schedules local reminders with texts drawn at random, and records them through the data service
 * so that later calls can replace or cancel them. The Prepare methods all lead to ScheduleKind,
 * which drops the kept reminder of that kind, settles the time, applies the version rule and then
 * stores the new id both under its kind and in the common scheduled list. Construct has to run
 * before Awake and Start, because these use the services it resolves. Where a needed service is
 * missing, the calls do nothing.
 */
#include "notifications/NotificationManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <vector>

#include "data/game_data_service.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/main_thread.h"

namespace bh {

namespace {

using namespace std::chrono;

// Reminders that are moved into daytime fall between these hours, and the start is also the fixed
// hour used by NextEightOClock.
constexpr auto kDayStart = hours(8);
constexpr auto kDayEnd = hours(22);
// One hour in DateTime ticks, the reach of the version rule to either side of a planned time.
constexpr int64_t kHourTicks = DateTime::kTicksPerSecond * 3600;

// "1.2.3" -> {1, 2, 3}; two to four non-negative whole numbers, else none.
std::optional<std::vector<long long>> ParseVersion(const std::string& text) {
    std::vector<long long> parts;
    const char* p = text.data();
    const char* end = p + text.size();
    // Each round reads one number and then needs a dot or the end. "1." fails because no digits
    // follow the dot, "1.2b" fails at the letter, and an empty text or a number too large for long
    // long fails in from_chars.
    while (true) {
        long long value = 0;
        auto [next, ec] = std::from_chars(p, end, value);
        if (ec != std::errc{} || next == p || value < 0) {
            return std::nullopt;
        }
        parts.push_back(value);
        p = next;
        if (p == end) {
            break;
        }
        if (*p != '.') {
            return std::nullopt;
        }
        ++p;
    }
    if (parts.size() < 2 || parts.size() > 4) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace

void NotificationManager::SetTexts(const NotificationsSettings& settings) {
    // Copies one kind's texts. A kind the settings lack is logged and its target keeps what it
    // held before.
    auto take = [&](const char* kind, NotificationListData& target) {
        if (const NotificationListData* list = settings.Find(kind)) {
            target = *list;
        } else {
            Log::Error("notifications: the settings have no texts for '{}'", kind);
        }
    };
    take("daily_tasks", dailyTaskNotifications);
    take("new_tasks", taskRefreshNotifications);
    take("health_restore", healthRestoreNotifications);
    take("unfinished_challenge", unfinishedChallengeNotifications);
    take("leaderboard_reset", leaderboardResetNotifications);
    take("leaderboard_12h", leaderboard12hNotifications);
}

void NotificationManager::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
    system_ = container.TryResolve<ILocalNotifications>();
    clock_ = container.TryResolve<IClock>();
}

void NotificationManager::Awake() {
    instance_ = this;
    if (system_) {
        // A notification that arrives while the game is open leaves the shade at once.
        receivedConn_ = system_->OnNotificationReceived().Add([this](int id) {
            if (system_) {
                system_->CancelDisplayed(id);
            }
        });
    }
}

void NotificationManager::OnDestroy() {
    // The handler captures `this`, so it must be disconnected before the object goes away.
    receivedConn_.Disconnect();
    // Cleared only if it still points here, so destroying an older manager does not wipe out a
    // newer one that has taken its place.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

INotificationService* NotificationManager::Service() const {
    return gameDataService_ ? &gameDataService_->NotificationService() : nullptr;
}

void NotificationManager::Start() {
    INotificationService* service = Service();
    if (!system_ || !service) {
        return;
    }
    // The flag is set only once an answer arrives, so a game closed with the question still open
    // asks again at the next start.
    if (!service->NotificationPermissionAsked()) {
        Handle<NotificationManager> self(this);
        MainThreadQueue* main = &GetEngine().MainThread();
        // The answer may come on another thread or after this object is gone. It is therefore
        // posted to the main thread, where the handle yields null for a destroyed manager. The
        // queue is fetched beforehand so that the callback need not reach for the engine.
        system_->RequestPermission(kPermission, [self, main](NotificationPermissionAnswer answer,
                                                             const std::string& permission) {
            main->Post([self, answer, permission] {
                if (NotificationManager* m = self.Get()) {
                    m->OnPermissionAnswer(answer, permission);
                }
            });
        });
    }

    defaultNotificationChannel = NotificationChannelDef{};
    defaultNotificationChannel.id = kChannelId;
    defaultNotificationChannel.name = "Default Channel";
    defaultNotificationChannel.description = "For Generic notifications";
    defaultNotificationChannel.importance = 3;
    // Scheduling names this channel id, so the channel has to be registered before the first
    // reminder is scheduled.
    system_->RegisterChannel(defaultNotificationChannel);

    if (std::optional<int> opening = system_->OpeningNotification()) {
        AppOpenedWithNotification = true;
        OpeningNotificationAndroidId = *opening;
    } else {
        AppOpenedWithNotification = false;
    }
    // The skip flag is cleared only when the game was opened through the kept health reminder;
    // opening it through another notification leaves the flag set.
    if (AppOpenedWithNotification && service->SkipHealthRestoreNotification() &&
        OpeningNotificationAndroidId == service->HealthRestoreNotificationId()) {
        service->SetSkipHealthRestoreNotification(false);
    }
    // Only the record is emptied; nothing is cancelled in the system. The version rule therefore
    // compares only reminders scheduled since this start, while the ids kept by kind can still be
    // cancelled.
    service->ScheduledNotificationList().clear();
}

void NotificationManager::OnPermissionAnswer(NotificationPermissionAnswer answer,
                                             const std::string& permission) {
    Log::Info("Notification permission callback: {}", permission);
    (void)answer;
    if (INotificationService* service = Service()) {
        // Any answer counts, a refusal included, so the player is not asked again.
        service->SetNotificationPermissionAsked(true);
    }
}

// --- times ------------------------------------------------------------------------------------

LocalTime NotificationManager::MoveIntoDaytime(LocalTime t) {
    // 06:30 becomes 08:00 of the same day and 22:30 becomes 08:00 of the next; exactly 22:00 stays
    // as it is.
    const LocalTime day = IClock::StartOfDay(t);
    const auto timeOfDay = t - day;
    if (timeOfDay < kDayStart) {
        return day + kDayStart;
    }
    if (timeOfDay > kDayEnd) {
        return day + days(1) + kDayStart;
    }
    return t;
}

LocalTime NotificationManager::NextEightOClock(LocalTime now) {
    // At 07:59 or exactly 08:00 the result is today's 08:00; at 08:01 it is tomorrow's.
    const LocalTime today = IClock::StartOfDay(now) + kDayStart;
    if (now > today) {
        return today + days(1);
    }
    return today;
}

// --- versions and the hour rule ---------------------------------------------------------------

int NotificationManager::CompareVersions(const std::string& a, const std::string& b) {
    const auto va = ParseVersion(a);
    const auto vb = ParseVersion(b);
    // A version that can't be read counts as equal to any other, so in the hour rule it neither
    // blocks nor displaces a reminder.
    if (!va || !vb) {
        return 0;
    }
    for (size_t i = 0; i < 4; ++i) {
        // A component that is missing ranks below any present one.
        const long long x = i < va->size() ? (*va)[i] : -1;
        // Parts are compared as numbers, so "1.10" is above "1.9". The -1 for a missing part puts
        // "1.2" below "1.2.0", and two versions that end together stay equal.
        const long long y = i < vb->size() ? (*vb)[i] : -1;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

bool NotificationManager::GotScheduledNotificationWithHigherVersion(const DateTime& time,
                                                                    const std::string& version) {
    INotificationService* service = Service();
    if (!service || !clock_) {
        return false;
    }
    // Besides answering, this cancels reminders of a lower version close to `time`, so call it
    // only when about to schedule. For 15:00 it looks at entries from 14:00 to 16:00, both
    // included, that are still to come; equal versions stand side by side.
    const DateTime now = DateTime::LocalNow(*clock_);
    std::vector<ScheduledNotification>& list = service->ScheduledNotificationList();
    auto inWindow = [&](const ScheduledNotification& e) {
        return e.dateTime > now && e.dateTime.Ticks >= time.Ticks - kHourTicks &&
               e.dateTime.Ticks <= time.Ticks + kHourTicks;
    };
    // The search for a higher version runs first and to the end, so a reminder that is going to be
    // refused displaces nothing.
    for (const ScheduledNotification& e : list) {
        if (inWindow(e) && CompareVersions(version, e.addedVersion.value_or("")) < 0) {
            return true;
        }
    }
    // The ids are gathered first because CancelById erases from the very list being walked, which
    // would invalidate the loop.
    std::vector<int> displaced;
    for (const ScheduledNotification& e : list) {
        if (inWindow(e) && CompareVersions(version, e.addedVersion.value_or("")) > 0) {
            displaced.push_back(e.identifier);
        }
    }
    for (int id : displaced) {
        CancelById(id);
    }
    return false;
}

// --- scheduling -------------------------------------------------------------------------------

void NotificationManager::CancelById(int id) {
    if (id == 0) {
        return;  // the record's "none kept"; the system's ids start at 1
    }
    if (system_) {
        system_->Cancel(id);
    }
    // The record is cleaned even without a notification system. The id kept under a kind is left
    // as it is until the next successful scheduling overwrites it.
    if (INotificationService* service = Service()) {
        std::erase_if(service->ScheduledNotificationList(),
                      [id](const ScheduledNotification& e) { return e.identifier == id; });
    }
}

void NotificationManager::ScheduleKind(const NotificationListData& texts, DateTime time, Keep keep,
                                       const std::string& kind) {
    INotificationService* service = Service();
    if (!system_ || !service || !clock_) {
        return;
    }
    // The old reminder goes before the checks below, so if the texts are empty, the time is past
    // or a higher version stands nearby, none of this kind remains. DailyTasks cancels nothing
    // because several of them may be pending together.
    switch (keep) {
        case Keep::UnfinishedChallenge:
            CancelById(service->UnfinishedChallengeNotificationId());
            break;
        case Keep::HealthRestore:
            CancelById(service->HealthRestoreNotificationId());
            break;
        case Keep::LeaderboardReset:
            CancelById(service->LeaderboardResetNotificationId());
            break;
        case Keep::Leaderboard12h:
            CancelById(service->Leaderboard12hNotificationId());
            break;
        case Keep::DailyTasks:
            break;
    }
    if (texts.datas.empty()) {
        return;
    }
    // The check for empty texts above keeps this range from being empty.
    const NotificationData& entry = texts.datas[random_.Range(0, int(texts.datas.size()))];
    // Only these two kinds have their time changed; the others fire at the moment given, even at
    // night. The shift must come before the test for a past time: at 07:00 a challenge reminder
    // meant for 02:00 moves to 08:00 and is still scheduled.
    if (keep == Keep::UnfinishedChallenge) {
        time = DateTime::FromLocal(MoveIntoDaytime(time.AsLocalTime()));
    } else if (keep == Keep::Leaderboard12h) {
        time = DateTime::FromLocal(NextEightOClock(clock_->LocalNow()));
    }
    // A reminder of a moment that has passed would arrive at once, out of place.
    if (time < DateTime::LocalNow(*clock_)) {
        Log::Info("notifications: '{}' at a time already past is not scheduled", kind);
        return;
    }
    // This comes last among the checks because it may cancel other reminders, which should happen
    // only when the new one will really be scheduled.
    if (GotScheduledNotificationWithHigherVersion(time, texts.addedVersion)) {
        return;
    }
    LocalNotificationDef def;
    def.title = entry.Title;
    def.text = entry.Text;
    def.smallIcon = entry.SmallIcon;
    def.largeIcon = entry.LargeIcon;
    def.fireTime = time.AsLocalTime();
    def.kind = kind;
    identifier = system_->Schedule(def, kChannelId);
    switch (keep) {
        case Keep::UnfinishedChallenge:
            service->SetUnfinishedChallengeNotificationId(identifier);
            break;
        case Keep::HealthRestore:
            service->SetHealthRestoreNotificationId(identifier);
            break;
        case Keep::LeaderboardReset:
            service->SetLeaderboardResetNotificationId(identifier);
            break;
        case Keep::Leaderboard12h:
            service->SetLeaderboard12hNotificationId(identifier);
            break;
        case Keep::DailyTasks:
            // Ids are appended here rather than replaced, so that CancelDailyTasksNotification can
            // reach each of them.
            service->DailyTaskNotifications().push_back(identifier);
            break;
    }
    // The time, id and version stored here are what the hour rule reads when a later reminder is
    // planned.
    service->ScheduledNotificationList().emplace_back(entry.Title, time, identifier,
                                                      texts.addedVersion);
}

void NotificationManager::PrepareUnfinishedChallengeNotification(const DateTime& time,
                                                                 const std::string& kind) {
    ScheduleKind(unfinishedChallengeNotifications, time, Keep::UnfinishedChallenge, kind);
}

void NotificationManager::PrepareDailyTaskNotifications(const DateTime& time,
                                                        const std::string& kind) {
    ScheduleKind(dailyTaskNotifications, time, Keep::DailyTasks, kind);
}

void NotificationManager::PrepareTaskRefreshNotification(const DateTime& time,
                                                         const std::string& kind) {
    // Refresh reminders share the DailyTasks list, so cancelling the daily tasks cancels these
    // too.
    ScheduleKind(taskRefreshNotifications, time, Keep::DailyTasks, kind);
}

void NotificationManager::PrepareHealthRestoredNotification(const DateTime& time,
                                                            const std::string& kind) {
    ScheduleKind(healthRestoreNotifications, time, Keep::HealthRestore, kind);
}

void NotificationManager::PrepareLeaderboardResetNotification(const DateTime& time,
                                                              const std::string& kind) {
    ScheduleKind(leaderboardResetNotifications, time, Keep::LeaderboardReset, kind);
}

void NotificationManager::PrepareLeaderboard12hNotification(const std::string& kind) {
    // The empty time is only a filler: for this kind ScheduleKind works out the next 08:00 itself
    // before it looks at the time.
    ScheduleKind(leaderboard12hNotifications, DateTime{}, Keep::Leaderboard12h, kind);
}

// --- cancels ----------------------------------------------------------------------------------

void NotificationManager::CancelUnfinishedChallengeNotification() {
    Log::Info("CancelUnfinishedChallengeNotification");
    if (INotificationService* service = Service()) {
        CancelById(service->UnfinishedChallengeNotificationId());
    }
}

void NotificationManager::CancelDailyTasksNotification() {
    if (INotificationService* service = Service()) {
        // CancelById removes entries from the common scheduled list only, so this kind's own list
        // has to be cleared separately once its ids have been used.
        const std::vector<int32_t> ids = service->DailyTaskNotifications();
        for (int id : ids) {
            CancelById(id);
        }
        service->DailyTaskNotifications().clear();
    }
}

void NotificationManager::CancelHealthRestoreNotification() {
    if (INotificationService* service = Service()) {
        CancelById(service->HealthRestoreNotificationId());
    }
}

void NotificationManager::CancelLeaderboardResetNotification() {
    if (INotificationService* service = Service()) {
        CancelById(service->LeaderboardResetNotificationId());
    }
}

void NotificationManager::CancelLeaderboard12hNotification() {
    if (INotificationService* service = Service()) {
        CancelById(service->Leaderboard12hNotificationId());
    }
}

void NotificationManager::CancelChallengeNotifications() {
    if (INotificationService* service = Service()) {
        const std::vector<int32_t> ids = service->ChallengeNotifications();
        for (int id : ids) {
            CancelById(id);
        }
        service->ChallengeNotifications().clear();
    }
}

void NotificationManager::CancelAllNotifications() {
    if (system_) {
        system_->CancelAll();
    }
    if (INotificationService* service = Service()) {
        // Only the common list is emptied; the ids kept by kind and the daily list stay until
        // their own methods change them.
        service->ScheduledNotificationList().clear();
    }
}

}  // namespace bh
