#include "platform/sim/sim_notifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bh {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kFileName = "notifications.json";

// The serials of the live instances (main thread). The per-frame poll carries only its
// instance's address and serial, so its callback fits in the function object itself and is
// queued every frame without a heap allocation; a serial no longer listed means the instance
// is gone (serials are never reused, unlike addresses).
std::vector<uint64_t>& LiveSerials() {
    static std::vector<uint64_t> serials;
    return serials;
}
uint64_t g_nextSerial = 0;

}  // namespace

SimLocalNotifications::SimLocalNotifications(const SimConfig& config, SimHub& hub,
                                             const IClock& clock, SimNotificationsOptions options)
    : config_(config),
      hub_(hub),
      clock_(clock),
      options_(std::move(options)),
      serial_(++g_nextSerial) {
    LiveSerials().push_back(serial_);
    if (!options_.dataDir.empty()) {
        file_.emplace(fs::path(options_.dataDir) / kFileName);
        // One game per data folder (the folder lock), so no other writer uses these names.
        file_->RemoveStaleTempFiles();
    }
    Load();
    // What happened while the game was closed: every notification whose time passed was shown.
    const LocalTime now = clock_.LocalNow();
    bool changed = false;
    for (SimNotificationEntry& e : data_.notifications) {
        if (!e.shown && e.fireTime <= now) {
            e.shown = true;
            changed = true;
            Report("shown-while-closed", {{"id", e.id}, {"kind", e.kind}});
        }
    }
    if (options_.openNotification) {
        const int id = *options_.openNotification;
        auto it = std::find_if(data_.notifications.begin(), data_.notifications.end(),
                               [id](const SimNotificationEntry& e) { return e.id == id; });
        if (it == data_.notifications.end() || !it->shown) {
            Log::Warning("--open-notification {}: no shown notification has that id", id);
        } else {
            // Tapping a notification opens the game and takes it from the shade.
            opening_ = id;
            Report("opened", {{"id", id}, {"kind", it->kind}});
            data_.notifications.erase(it);
            changed = true;
        }
    }
    if (changed) {
        Save();
    }
    SchedulePoll();
}

SimLocalNotifications::~SimLocalNotifications() {
    std::erase(LiveSerials(), serial_);
}

void SimLocalNotifications::SchedulePoll() {
    // The clock is looked at once per frame, through the hub's main-thread queue (a coroutine
    // here is more than clang 14's sanitizer build can assemble); the instance's death ends it.
    hub_.OnMainThreadAfter(1, [self = this, serial = serial_] {
        const std::vector<uint64_t>& live = LiveSerials();
        if (std::find(live.begin(), live.end(), serial) == live.end()) {
            return;
        }
        self->Poll();
        self->SchedulePoll();
    });
}

void SimLocalNotifications::Load() {
    if (options_.dataDir.empty()) {
        return;
    }
    const fs::path path = fs::path(options_.dataDir) / kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    ReadSimNotifications(text.str(), path.string(), data_, errors);
    if (errors.empty()) {
        return;
    }
    for (const std::string& e : errors) {
        Log::Error("notifications: {}", e);
    }
    // The file is kept aside as it was; the next write holds what could be read.
    std::error_code ec;
    const fs::path aside = path.string() + ".bad";
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("notifications: cannot move '{}' aside: {}", path.string(), ec.message());
    } else {
        Log::Warning("notifications: '{}' was moved to '{}'", path.string(), aside.string());
    }
    Save();
}

void SimLocalNotifications::Save() {
    if (!file_) {
        return;
    }
    std::string error;
    if (!file_->Write(WriteSimNotifications(data_), error)) {
        Log::Error("notifications: cannot write '{}': {}", file_->Path().string(), error);
    }
}

void SimLocalNotifications::Report(const std::string& action, EventLog::Fields fields) {
    EventLog::Fields f = EventLog::Fields::object();
    f["action"] = action;
    for (auto& [key, value] : fields.items()) {
        f[key] = value;
    }
    hub_.Write("notification", f);
}

void SimLocalNotifications::RegisterChannel(const NotificationChannelDef& channel) {
    Report("channel", {{"id", channel.id}, {"name", channel.name}});
}

int SimLocalNotifications::Schedule(const LocalNotificationDef& n, const std::string& channelId) {
    SimNotificationEntry e;
    e.id = data_.nextId++;
    e.channel = channelId;
    e.title = n.title;
    e.text = n.text;
    e.smallIcon = n.smallIcon;
    e.largeIcon = n.largeIcon;
    e.kind = n.kind;
    e.fireTime = n.fireTime;
    Report(
        "scheduled",
        {{"id", e.id}, {"time", FormatLocalIso(e.fireTime)}, {"kind", e.kind}, {"title", e.title}});
    const int id = e.id;
    data_.notifications.push_back(std::move(e));
    Save();
    return id;
}

void SimLocalNotifications::Cancel(int id) {
    const size_t removed = std::erase_if(
        data_.notifications, [id](const SimNotificationEntry& e) { return e.id == id; });
    Report("cancelled", {{"id", id}, {"found", removed > 0}});
    if (removed > 0) {
        Save();
    }
}

void SimLocalNotifications::CancelDisplayed(int id) {
    const size_t removed = std::erase_if(
        data_.notifications, [id](const SimNotificationEntry& e) { return e.id == id && e.shown; });
    if (removed > 0) {
        Report("removed-from-shade", {{"id", id}});
        Save();
    }
}

void SimLocalNotifications::CancelAll() {
    data_.notifications.clear();
    Report("cancelled-all", EventLog::Fields::object());
    Save();
}

void SimLocalNotifications::RequestPermission(
    const std::string& permission,
    std::function<void(NotificationPermissionAnswer, const std::string&)> onAnswer) {
    NotificationPermissionAnswer answer = NotificationPermissionAnswer::Granted;
    if (config_.notificationPermission == "denied") {
        answer = NotificationPermissionAnswer::Denied;
    } else if (config_.notificationPermission == "never-ask") {
        answer = NotificationPermissionAnswer::DeniedAndDontAskAgain;
    }
    Report("permission-requested", {{"permission", permission}});
    SimHub* hub = &hub_;
    hub_.OnSdkThreadAfter(config_.notificationPermissionFrames, [hub, answer, permission,
                                                                 onAnswer = std::move(onAnswer)] {
        hub->Write("notification", {{"action", "permission"},
                                    {"permission", permission},
                                    {"answer", NotificationPermissionAnswerName(answer)}});
        if (onAnswer) {
            onAnswer(answer, permission);
        }
    });
}

void SimLocalNotifications::Poll() {
    // The clock is read only when a notification still waits for its time (most frames none do).
    std::optional<LocalTime> now;
    // Ids of the notifications that arrive now, raised after the list is settled: a handler may
    // cancel or schedule.
    std::vector<int> arrived;
    for (SimNotificationEntry& e : data_.notifications) {
        if (e.shown) {
            continue;
        }
        if (!now) {
            now = clock_.LocalNow();
        }
        if (e.fireTime <= *now) {
            e.shown = true;
            arrived.push_back(e.id);
            Report("received", {{"id", e.id}, {"kind", e.kind}});
        }
    }
    if (arrived.empty()) {
        return;
    }
    Save();
    for (int id : arrived) {
        received_.Invoke(id);
    }
}

}  // namespace bh
