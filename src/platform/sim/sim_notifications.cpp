#include "platform/sim/sim_notifications.h"

#include <algorithm>
#include <cstdio>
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
constexpr int64_t kMaxId = 1'000'000'000;

bool ReadText(const json& object, const char* key, std::string& out, const std::string& where,
              std::vector<std::string>& errors) {
    if (!object.contains(key)) {
        return true;
    }
    const json& v = object.at(key);
    if (!v.is_string()) {
        errors.push_back(where + "." + key + "' must be a text");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// Writes through a temporary file and a rename, so a crash leaves the old or the new file.
bool WriteFileReplacing(const fs::path& path, const std::string& text) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out << text;
        out.flush();
        if (!out) {
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

bool ReadSimNotifications(const std::string& text, const std::string& file,
                          SimNotificationsFile& out, std::vector<std::string>& errors) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        errors.push_back("'" + file + "' does not parse: " + e.what());
        return false;
    }
    if (!root.is_object()) {
        errors.push_back("'" + file + "' must hold one JSON object");
        return false;
    }
    const std::string prefix = "'" + file + "': field '";
    int highest = 0;
    if (root.contains("notifications")) {
        const json& list = root.at("notifications");
        if (!list.is_array()) {
            errors.push_back(prefix + "notifications' must be a list");
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string where = prefix + "notifications[" + std::to_string(i) + "]";
                const json& item = list[i];
                if (!item.is_object()) {
                    errors.push_back(where + "' must be an object");
                    continue;
                }
                SimNotificationEntry e;
                bool ok = true;
                if (!item.contains("id") || !item.at("id").is_number_integer() ||
                    item.at("id").get<int64_t>() < 1 || item.at("id").get<int64_t>() > kMaxId) {
                    errors.push_back(where + ".id' must be a positive whole number");
                    continue;
                }
                e.id = int(item.at("id").get<int64_t>());
                ok &= ReadText(item, "channel", e.channel, where, errors);
                ok &= ReadText(item, "title", e.title, where, errors);
                ok &= ReadText(item, "text", e.text, where, errors);
                ok &= ReadText(item, "smallIcon", e.smallIcon, where, errors);
                ok &= ReadText(item, "largeIcon", e.largeIcon, where, errors);
                ok &= ReadText(item, "kind", e.kind, where, errors);
                std::string fire;
                if (!item.contains("fireTime") || !item.at("fireTime").is_string() ||
                    !ParseLocalIso(item.at("fireTime").get<std::string>(), e.fireTime)) {
                    errors.push_back(where + ".fireTime' must be a local time like " +
                                     "2026-06-01T12:00:00");
                    continue;
                }
                std::string state = "scheduled";
                ok &= ReadText(item, "state", state, where, errors);
                if (state != "scheduled" && state != "shown") {
                    errors.push_back(where + ".state' must be \"scheduled\" or \"shown\"");
                    continue;
                }
                e.shown = state == "shown";
                const bool duplicate =
                    std::any_of(out.notifications.begin(), out.notifications.end(),
                                [&](const SimNotificationEntry& o) { return o.id == e.id; });
                if (duplicate) {
                    errors.push_back(where + ".id' repeats id " + std::to_string(e.id));
                    continue;
                }
                if (!ok) {
                    continue;
                }
                highest = std::max(highest, e.id);
                out.notifications.push_back(std::move(e));
            }
        }
    }
    if (root.contains("nextId")) {
        const json& n = root.at("nextId");
        if (!n.is_number_integer() || n.get<int64_t>() < 1 || n.get<int64_t>() > kMaxId + 1) {
            errors.push_back(prefix + "nextId' must be a positive whole number");
        } else {
            out.nextId = int(n.get<int64_t>());
        }
    }
    // An id handed out must never come back, whatever the file says.
    out.nextId = std::max(out.nextId, highest + 1);
    return true;
}

std::string WriteSimNotifications(const SimNotificationsFile& data) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["nextId"] = data.nextId;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SimNotificationEntry& e : data.notifications) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["id"] = e.id;
        item["channel"] = e.channel;
        item["title"] = e.title;
        item["text"] = e.text;
        item["smallIcon"] = e.smallIcon;
        item["largeIcon"] = e.largeIcon;
        item["kind"] = e.kind;
        item["fireTime"] = FormatLocalIso(e.fireTime);
        item["state"] = e.shown ? "shown" : "scheduled";
        list.push_back(std::move(item));
    }
    root["notifications"] = std::move(list);
    return root.dump(2) + "\n";
}

SimLocalNotifications::SimLocalNotifications(const SimConfig& config, SimHub& hub,
                                             const IClock& clock, SimNotificationsOptions options)
    : config_(config),
      hub_(hub),
      clock_(clock),
      options_(std::move(options)),
      owner_(std::make_shared<detail::ObjectControl>()) {
    owner_->object = &anchor_;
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
    hub_.GetEngine().Async().Start(Owner(owner_), PollLoop(this));
}

SimLocalNotifications::~SimLocalNotifications() {
    owner_->object = nullptr;
}

Task<> SimLocalNotifications::PollLoop(SimLocalNotifications* self) {
    for (;;) {
        co_await NextFrame();
        self->Poll();
    }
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
    if (options_.dataDir.empty()) {
        return;
    }
    const fs::path path = fs::path(options_.dataDir) / kFileName;
    if (!WriteFileReplacing(path, WriteSimNotifications(data_))) {
        Log::Error("notifications: cannot write '{}'", path.string());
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
    const LocalTime now = clock_.LocalNow();
    // Ids of the notifications that arrive now, raised after the list is settled: a handler may
    // cancel or schedule.
    std::vector<int> arrived;
    for (SimNotificationEntry& e : data_.notifications) {
        if (!e.shown && e.fireTime <= now) {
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
