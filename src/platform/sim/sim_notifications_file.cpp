/*
 * Converts the saved notifications between JSON text and SimNotificationsFile, without touching
 * the disk itself. Reading is tolerant: a bad entry adds a message to errors and is left out,
 * while the good ones are kept. SimLocalNotifications::Load goes by that list, not by the return
 * value, when it decides to move the file aside and write a new one. Writing produces the same
 * fields that reading looks for, so a new field has to be added on both sides.
 */
#include "platform/sim/sim_notifications_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/json_text.h"

namespace bh {

namespace {

using nlohmann::json;

// Keeps id arithmetic within int: the id after the highest one is 1,000,000,001, which still fits
// in 32 bits. Reading accepts nextId up to that value for the same reason.
constexpr int64_t kMaxId = 1'000'000'000;

// A missing key is not an error and leaves out as the caller set it, so defaults survive. A value
// of another type is reported, returns false and also leaves out alone.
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

}  // namespace

// Returns false when the text does not parse or is not an object, and out is then unchanged. It
// returns true even if entries were refused, so callers must look at errors as well.
bool ReadSimNotifications(const std::string& text, const std::string& file,
                          SimNotificationsFile& out, std::vector<std::string>& errors) {
    std::string parseError;
    std::optional<json> parsed = ParseJsonText(text, parseError);
    if (!parsed) {
        errors.push_back("'" + file + "' does not parse: " + parseError);
        return false;
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        errors.push_back("'" + file + "' must hold one JSON object");
        return false;
    }
    // The quote before the field name is left open here and closed by each message, so a path can
    // grow: 'f.json': field 'notifications[2].id' must be a positive whole number.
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
                // The type is tested before the value is read, since get throws on a text or an
                // object. A number written as 3.0 is a float to the parser and is refused.
                if (!item.contains("id") || !item.at("id").is_number_integer() ||
                    item.at("id").get<int64_t>() < 1 || item.at("id").get<int64_t>() > kMaxId) {
                    errors.push_back(where + ".id' must be a positive whole number");
                    continue;
                }
                e.id = int(item.at("id").get<int64_t>());
                // Using &= instead of leaving at the first failure lets one pass report each wrong
                // text field of the entry; the entry itself is dropped further down.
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
                // An entry without a state counts as scheduled.
                std::string state = "scheduled";
                ok &= ReadText(item, "state", state, where, errors);
                if (state != "scheduled" && state != "shown") {
                    errors.push_back(where + ".state' must be \"scheduled\" or \"shown\"");
                    continue;
                }
                e.shown = state == "shown";
                // The first accepted entry keeps the id. An entry refused earlier is not in the
                // list, so a later one with the same id can still be taken.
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
    // A missing or refused nextId leaves the value out came with. In each case it is then raised
    // above the highest id kept: 3 in the file with id 7 in the list gives 8, while 12 stays 12.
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
    // ordered_json keeps keys in the order they are set, where plain json would sort them, so
    // nextId stays ahead of the list.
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

}  // namespace bh
