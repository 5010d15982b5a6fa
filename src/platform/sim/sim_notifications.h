// The operating system's local notifications, a stand-in that behaves like a phone's: scheduled
// notifications are kept in <data-dir>/notifications.json, so they outlive the process; a
// notification whose time comes while the game runs arrives as "received while running"; one
// whose time passed while the game was closed counts as shown; --open-notification ID starts the
// game as if the player had tapped that notification; the permission's answer comes from
// services.json (notifications.permission: granted, denied, never-ask) on the SDK thread.
//
// Owns: the notifications it was given (scheduled and shown), the next id, the file.
// Rules:
//  - Ids start at 1 and are never reused, across runs too (the file keeps the next id).
//  - The file is rewritten after every change (temporary file, then rename). Without a data
//    directory nothing is kept. A file that cannot be read is reported with its field, moved
//    aside to notifications.json.bad, and the entries that could be read are kept.
//  - Times are the device's local wall-clock time; the stand-in looks at the clock once per frame.
//  - Everything goes to the event log as "notification" with its "action": "channel",
//    "scheduled" (id, time, kind, title), "cancelled" (id, whether it was there), "received",
//    "shown-while-closed", "opened", "permission".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async.h"
#include "platform/atomic_file.h"
#include "platform/local_notifications.h"
#include "platform/sim/sim_config.h"
#include "platform/sim/sim_hub.h"
#include "platform/sim/sim_notifications_file.h"

namespace bh {

class IClock;

struct SimNotificationsOptions {
    std::string dataDir;                  // empty: nothing is kept between runs
    std::optional<int> openNotification;  // --open-notification
};

class SimLocalNotifications final : public ILocalNotifications {
  public:
    SimLocalNotifications(const SimConfig& config, SimHub& hub, const IClock& clock,
                          SimNotificationsOptions options);
    ~SimLocalNotifications() override;

    void RegisterChannel(const NotificationChannelDef& channel) override;
    int Schedule(const LocalNotificationDef& notification, const std::string& channelId) override;
    void Cancel(int id) override;
    void CancelDisplayed(int id) override;
    void CancelAll() override;
    std::optional<int> OpeningNotification() const override { return opening_; }
    Event<int>& OnNotificationReceived() override { return received_; }
    void RequestPermission(
        const std::string& permission,
        std::function<void(NotificationPermissionAnswer, const std::string&)> onAnswer) override;

    const std::vector<SimNotificationEntry>& Entries() const { return data_.notifications; }
    // Delivers the notifications whose time has come (also run once per frame).
    void Poll();

  private:
    void SchedulePoll();
    void Load();
    void Save();
    void Report(const std::string& action, EventLog::Fields fields);

    const SimConfig& config_;
    SimHub& hub_;
    const IClock& clock_;
    SimNotificationsOptions options_;
    std::optional<AtomicFileWriter> file_;  // set when the notifications are kept in a folder
    SimNotificationsFile data_;
    std::optional<int> opening_;
    Event<int> received_;
    // Names this instance among the live ones for the per-frame poll, which must not allocate.
    uint64_t serial_ = 0;
};

}  // namespace bh
