// The ids and lists of the scheduled local notifications in the save record; the notification
// manager is their user.
//
// Rules: every setter saves; changes made to the returned lists in place are written by the next
// save. The ...Ios members are the other mobile platform's and nothing here uses them.
#pragma once

#include "data/facet.h"

namespace bh {

// Gives the notification code direct access to its part of the shared save record. Scalars and
// optional texts are read-only to the caller and change through setters, each of which stores and
// then saves. Lists are handed out as mutable references, so they can be edited in place, but such
// an edit does not ask for a save by itself. The class only keeps the data: it neither schedules
// nor cancels a notification.
class INotificationService {
  public:
    virtual ~INotificationService() = default;

    virtual std::vector<int32_t>& ChallengeNotifications() = 0;
    virtual void SetChallengeNotifications(std::vector<int32_t> value) = 0;
    virtual std::vector<int32_t>& DailyTaskNotifications() = 0;
    virtual void SetDailyTaskNotifications(std::vector<int32_t> value) = 0;
    virtual int32_t LeaderboardResetNotificationId() const = 0;
    virtual void SetLeaderboardResetNotificationId(int32_t value) = 0;
    virtual bool NotificationPermissionAsked() const = 0;
    virtual void SetNotificationPermissionAsked(bool value) = 0;
    virtual bool SkipHealthRestoreNotification() const = 0;
    virtual void SetSkipHealthRestoreNotification(bool value) = 0;
    virtual int32_t HealthRestoreNotificationId() const = 0;
    virtual void SetHealthRestoreNotificationId(int32_t value) = 0;
    virtual int32_t UnfinishedChallengeNotificationId() const = 0;
    virtual void SetUnfinishedChallengeNotificationId(int32_t value) = 0;
    virtual int32_t Leaderboard12hNotificationId() const = 0;
    virtual void SetLeaderboard12hNotificationId(int32_t value) = 0;
    virtual std::vector<ScheduledNotification>& ScheduledNotificationList() = 0;
    virtual void SetScheduledNotificationList(std::vector<ScheduledNotification> value) = 0;
    virtual const OptionalText& HealthRestoreNotificationIosId() const = 0;
    virtual void SetHealthRestoreNotificationIosId(OptionalText value) = 0;
    virtual std::vector<OptionalText>& DailyTaskNotificationsIOS() = 0;
    virtual void SetDailyTaskNotificationsIOS(std::vector<OptionalText> value) = 0;
    virtual const OptionalText& UnfinishedChallengeNotificationIosId() const = 0;
    virtual void SetUnfinishedChallengeNotificationIosId(OptionalText value) = 0;
    virtual const OptionalText& LeaderboardResetNotificationIosId() const = 0;
    virtual void SetLeaderboardResetNotificationIosId(OptionalText value) = 0;
    virtual const OptionalText& Leaderboard12hNotificationIosId() const = 0;
    virtual void SetLeaderboard12hNotificationIosId(OptionalText value) = 0;
};

// FacetBase is inherited privately, so outside code cannot reach the record or Save through this
// type, only through the methods below.
class NotificationService final : public INotificationService, FacetBase {
  public:
    // The service works on the caller's record, not on its own, so the record must outlive it.
    // GameDataService ensures this by declaring the record before the services, as members are
    // destroyed in reverse order.
    NotificationService(GameDataDto& data, SaveAllCallback saveAll)
        : FacetBase(data, std::move(saveAll)) {}

    // The reference is to the record's own list. It stays usable after SetChallengeNotifications,
    // but iterators and element references taken from it do not.
    std::vector<int32_t>& ChallengeNotifications() override { return data_.ChallengeNotifications; }
    // Replaces the whole list; to keep the old ids, the caller includes them in the new one.
    // Taking it by value lets a caller move a list in without copying.
    void SetChallengeNotifications(std::vector<int32_t> value) override {
        Store(data_.ChallengeNotifications, std::move(value));
    }
    std::vector<int32_t>& DailyTaskNotifications() override { return data_.DailyTaskNotifications; }
    void SetDailyTaskNotifications(std::vector<int32_t> value) override {
        Store(data_.DailyTaskNotifications, std::move(value));
    }
    int32_t LeaderboardResetNotificationId() const override {
        return data_.LeaderboardResetNotificationId;
    }
    void SetLeaderboardResetNotificationId(int32_t value) override {
        // For plain numbers and bools std::move is just a copy; it keeps the call in the same form
        // as for lists and texts.
        Store(data_.LeaderboardResetNotificationId, std::move(value));
    }
    bool NotificationPermissionAsked() const override { return data_.NotificationPermissionAsked; }
    void SetNotificationPermissionAsked(bool value) override {
        Store(data_.NotificationPermissionAsked, std::move(value));
    }
    bool SkipHealthRestoreNotification() const override {
        return data_.SkipHealthRestoreNotification;
    }
    void SetSkipHealthRestoreNotification(bool value) override {
        Store(data_.SkipHealthRestoreNotification, std::move(value));
    }
    // Returns the stored number as it is; this class gives no id a special meaning such as "none".
    int32_t HealthRestoreNotificationId() const override {
        return data_.HealthRestoreNotificationId;
    }
    void SetHealthRestoreNotificationId(int32_t value) override {
        Store(data_.HealthRestoreNotificationId, std::move(value));
    }
    int32_t UnfinishedChallengeNotificationId() const override {
        return data_.UnfinishedChallengeNotificationId;
    }
    void SetUnfinishedChallengeNotificationId(int32_t value) override {
        Store(data_.UnfinishedChallengeNotificationId, std::move(value));
    }
    int32_t Leaderboard12hNotificationId() const override {
        return data_.Leaderboard12hNotificationId;
    }
    void SetLeaderboard12hNotificationId(int32_t value) override {
        Store(data_.Leaderboard12hNotificationId, std::move(value));
    }
    std::vector<ScheduledNotification>& ScheduledNotificationList() override {
        return data_.ScheduledNotificationList;
    }
    void SetScheduledNotificationList(std::vector<ScheduledNotification> value) override {
        // Passing the result of ScheduledNotificationList() back in works, because the parameter
        // is a separate copy by the time the member is assigned.
        Store(data_.ScheduledNotificationList, std::move(value));
    }
    // Refers to the stored member, so a reference kept by the caller shows the new value after the
    // setter runs. Copy it to remember the old one.
    const OptionalText& HealthRestoreNotificationIosId() const override {
        return data_.HealthRestoreNotificationIosId;
    }
    void SetHealthRestoreNotificationIosId(OptionalText value) override {
        Store(data_.HealthRestoreNotificationIosId, std::move(value));
    }
    std::vector<OptionalText>& DailyTaskNotificationsIOS() override {
        // Each entry may itself be absent, so check an entry before using its text; a list of size
        // 3 can hold fewer than 3 ids.
        return data_.DailyTaskNotificationsIOS;
    }
    void SetDailyTaskNotificationsIOS(std::vector<OptionalText> value) override {
        Store(data_.DailyTaskNotificationsIOS, std::move(value));
    }
    const OptionalText& UnfinishedChallengeNotificationIosId() const override {
        return data_.UnfinishedChallengeNotificationIosId;
    }
    void SetUnfinishedChallengeNotificationIosId(OptionalText value) override {
        Store(data_.UnfinishedChallengeNotificationIosId, std::move(value));
    }
    const OptionalText& LeaderboardResetNotificationIosId() const override {
        return data_.LeaderboardResetNotificationIosId;
    }
    void SetLeaderboardResetNotificationIosId(OptionalText value) override {
        Store(data_.LeaderboardResetNotificationIosId, std::move(value));
    }
    const OptionalText& Leaderboard12hNotificationIosId() const override {
        return data_.Leaderboard12hNotificationIosId;
    }
    void SetLeaderboard12hNotificationIosId(OptionalText value) override {
        Store(data_.Leaderboard12hNotificationIosId, std::move(value));
    }
    // Writes in-place list edits when no setter follows. It is not part of INotificationService,
    // so callers holding the interface depend on a later setter or on the facade's SaveAll.
    void SaveProgress() { Save(); }

  private:
    // Stores first and saves second, because Save may write the record at once and would otherwise
    // write the old value. There is no comparison with the old value, so repeating a value asks
    // for a save again. The type is deduced from both arguments and must match exactly.
    template <class T>
    void Store(T& member, T value) {
        member = std::move(value);
        Save();
    }
};

}  // namespace bh
