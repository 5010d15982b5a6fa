/*
 * Fills a SimConfig from two JSON files of the data directory, services first and remote values
 * second. Read looks up one field of a section and lets the target's type pick the ReadValue
 * overload that checks and converts it. One error string is passed through all these calls: once
 * it is set, later reads do nothing, so the first problem is the one reported. A field that is
 * absent leaves its target as it was. The remote values are reached only when the services gave no
 * error.
 */
#include "platform/sim/sim_config.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/json_text.h"

namespace bh {

namespace {

using nlohmann::json;

// False with a message when the file exists but cannot be read as one JSON object; false with
// no message when it is missing.
bool ReadJsonFile(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    std::optional<json> parsed = ParseJsonText(text.str(), why);
    if (!parsed) {
        error = "'" + path + "' does not parse: " + why;
        return false;
    }
    // Valid JSON such as [1, 2] or 5 has no named fields to look up, so it is refused here, before
    // the callers ask for keys.
    if (!parsed->is_object()) {
        error = "'" + path + "' must hold one JSON object";
        return false;
    }
    out = std::move(*parsed);
    return true;
}

// Whole numbers in [min, max]; the frame counts and the like are never negative.
struct IntRange {
    int min = 0;
    int max = std::numeric_limits<int>::max();
};

// The range is ignored here, but every overload takes one so that the Read template can call them
// all in the same way.
bool ReadValue(const json& v, bool& out, IntRange) {
    if (!v.is_boolean()) {
        return false;
    }
    out = v.get<bool>();
    return true;
}
bool ReadValue(const json& v, std::string& out, IntRange) {
    if (!v.is_string()) {
        return false;
    }
    out = v.get<std::string>();
    return true;
}
bool ReadValue(const json& v, int& out, IntRange range) {
    // A number written with a fraction, even 3.0, is not an integer to the JSON library and is
    // refused.
    if (!v.is_number_integer()) {
        return false;
    }
    // A non-negative number reads as unsigned: its lower bound matters too when min > 0.
    if (v.is_number_unsigned()
            ? (v.get<std::uint64_t>() > static_cast<std::uint64_t>(range.max) ||
               (range.min > 0 && v.get<std::uint64_t>() < static_cast<std::uint64_t>(range.min)))
            : (v.get<std::int64_t>() < range.min || v.get<std::int64_t>() > range.max)) {
        return false;
    }
    // The range check has to come before this cast: 5000000000 has already been refused by the
    // unsigned comparison, whereas the cast alone would turn it into some other int. What gets
    // here fits, so nothing is lost.
    out = static_cast<int>(v.get<std::int64_t>());
    return true;
}
// A share from 0 to 1; true is 1 and false 0.
bool ReadValue(const json& v, double& out, IntRange) {
    if (v.is_boolean()) {
        out = v.get<bool>() ? 1 : 0;
        return true;
    }
    // Written as a negated in-range test, which would refuse a NaN as well, since both comparisons
    // are false for it.
    if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 1)) {
        return false;
    }
    out = v.get<double>();
    return true;
}
bool ReadValue(const json& v, std::map<std::string, int>& out, IntRange range) {
    if (!v.is_object()) {
        return false;
    }
    // Entries are gathered in a local map, so one bad entry leaves the target untouched. On
    // success the map is replaced, not merged: an "adapters" object that names one adapter drops
    // the two default ones.
    std::map<std::string, int> read;
    for (const auto& [key, value] : v.items()) {
        // read[key] creates the entry and the int overload fills it in place, under the same range
        // as a single whole number.
        if (!ReadValue(value, read[key], range)) {
            return false;
        }
    }
    out = std::move(read);
    return true;
}

// The argument of these overloads only selects the text by the target's type; its value is not
// read.
const char* Expected(bool) {
    return "must be true or false";
}
const char* Expected(double) {
    return "must be true, false or a number from 0 to 1";
}
const char* Expected(const std::string&) {
    return "must be a text";
}
const char* Expected(const std::map<std::string, int>&) {
    return "must be an object of whole numbers";
}

// Copies the field into target if it is present and valid. A field that is present but null counts
// as the wrong type, not as absent. A refused value leaves target alone and produces a message
// like "<path> network: field 'webRequestFrames' must be a whole number from 0 to 2147483647".
template <class T>
void Read(const json& section, const char* key, T& target, const std::string& where,
          std::string& error, IntRange range = {}) {
    if (!error.empty() || !section.contains(key)) {
        return;
    }
    if (ReadValue(section.at(key), target, range)) {
        return;
    }
    // Must be a compile-time branch: Expected has no overload for int, and a call with one would
    // be ambiguous between bool and double. The int message also needs the range, which Expected
    // does not get.
    if constexpr (std::is_same_v<T, int>) {
        error = where + ": field '" + key + "' must be a whole number from " +
                std::to_string(range.min) + " to " + std::to_string(range.max);
    } else {
        error = where + ": field '" + key + "' " + Expected(target);
    }
}

}  // namespace

// Values go straight into c as they are read, so after an error c may hold a mix of file values
// and defaults and must not be used as it is.
std::string LoadSimConfig(const std::string& dataDir, SimConfig& c) {
    // Without a data directory there is nothing to read, and the untouched defaults count as
    // success.
    if (dataDir.empty()) {
        return "";
    }
    std::string error;
    json root;
    const std::string servicesPath = dataDir + "/services.json";
    if (ReadJsonFile(servicesPath, root, error)) {
        // A section that is missing, or is not an object, becomes an empty object, so all its
        // fields keep their defaults and no error is set. The contains test comes first because
        // operator[] would add the missing key to root.
        auto section = [&](const char* name) {
            return root.contains(name) && root[name].is_object() ? root[name] : json::object();
        };
        const std::string w = servicesPath;
        json net = section("network");
        Read(net, "reachable", c.reachable, w + " network", error);
        Read(net, "connectivityCheckFails", c.connectivityCheckFails, w + " network", error);
        Read(net, "webRequestFrames", c.webRequestFrames, w + " network", error);
        json cmp = section("consent");
        Read(cmp, "scenario", c.consentScenario, w + " consent", error);
        Read(cmp, "readyFrames", c.consentReadyFrames, w + " consent", error);
        Read(cmp, "consentCount", c.consentCount, w + " consent", error,
             {0, SimConfig::kMaxConsentCount});
        Read(cmp, "countryCode", c.countryCode, w + " consent", error);
        Read(cmp, "regionCode", c.regionCode, w + " consent", error);
        json id = section("identity");
        Read(id, "answer", c.identityAnswer, w + " identity", error);
        Read(id, "id", c.identityId, w + " identity", error);
        Read(id, "error", c.identityError, w + " identity", error);
        Read(id, "frames", c.identityFrames, w + " identity", error);
        json an = section("analytics");
        Read(an, "dependencyStatus", c.dependencyStatus, w + " analytics", error);
        Read(an, "dependencyFrames", c.dependencyFrames, w + " analytics", error);
        Read(an, "fetchResult", c.fetchResult, w + " analytics", error);
        Read(an, "fetchFrames", c.fetchFrames, w + " analytics", error);
        json ads = section("ads");
        Read(ads, "initFrames", c.adsInitFrames, w + " ads", error);
        Read(ads, "adapters", c.adapters, w + " ads", error);
        Read(ads, "fill", c.adFill, w + " ads", error);
        Read(ads, "preloadFrames", c.preloadFrames, w + " ads", error);
        // The lower bound of 1 refuses an ad of no length; the upper one is 60 * 60 * 10 = 36000
        // frames.
        Read(ads, "rewardedFrames", c.rewardedFrames, w + " ads", error,
             {1, SimConfig::kMaxRewardedFrames});
        Read(ads, "watchToEnd", c.watchToEnd, w + " ads", error);
        json os = section("os");
        Read(os, "locale", c.locale, w + " os", error);
        Read(os, "description", c.osDescription, w + " os", error);
        Read(os, "productName", c.productName, w + " os", error);
        json online = section("onlineServices");
        Read(online, "fails", c.onlineServicesFail, w + " onlineServices", error);
        json notes = section("notifications");
        Read(notes, "permission", c.notificationPermission, w + " notifications", error);
        Read(notes, "permissionFrames", c.notificationPermissionFrames, w + " notifications",
             error);
        // The only text checked against its allowed words here; an unknown consent scenario or
        // fetch result is accepted and falls to the default branch where it is used. The test for
        // an empty error keeps an earlier message from being replaced.
        if (error.empty() && c.notificationPermission != "granted" &&
            c.notificationPermission != "denied" && c.notificationPermission != "never-ask") {
            error = w + " notifications: field 'permission' must be granted, denied or never-ask";
        }
    }
    if (!error.empty()) {
        return error;
    }
    json remote;
    const std::string remotePath = dataDir + "/remote_config.json";
    if (ReadJsonFile(remotePath, remote, error)) {
        for (const auto& [key, value] : remote.items()) {
            if (value.is_string()) {
                c.remoteValues[key] = value.get<std::string>();
            } else if (value.is_number() || value.is_boolean()) {
                // dump gives the JSON text, so 3 becomes "3" and true becomes "true". Strings take
                // the branch above because dump would wrap them in quotes.
                c.remoteValues[key] = value.dump();
            } else {
                return "'" + remotePath + "': key '" + key +
                       "' must be a text, a number or a boolean";
            }
        }
    }
    // Empty if the remote file was read or is missing; otherwise it holds the message ReadJsonFile
    // set when it returned false.
    return error;
}

}  // namespace bh
