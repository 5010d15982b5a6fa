#include "platform/sim/sim_config.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace bh {

namespace {

using nlohmann::json;

// nullopt-free reader: false with a message when the file exists but does not parse.
bool ReadJsonFile(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = json::parse(text.str());
    } catch (const json::parse_error& e) {
        error = "'" + path + "' does not parse: " + e.what();
        return false;
    }
    if (!out.is_object()) {
        error = "'" + path + "' must hold one JSON object";
        return false;
    }
    return true;
}

template <class T>
void Read(const json& section, const char* key, T& target, const std::string& where,
          std::string& error) {
    if (!error.empty() || !section.contains(key)) {
        return;
    }
    try {
        target = section.at(key).get<T>();
    } catch (const json::exception&) {
        error = where + ": field '" + key + "' has the wrong type";
    }
}

}  // namespace

std::string LoadSimConfig(const std::string& dataDir, SimConfig& c) {
    if (dataDir.empty()) {
        return "";
    }
    std::string error;
    json root;
    const std::string servicesPath = dataDir + "/services.json";
    if (ReadJsonFile(servicesPath, root, error)) {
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
        Read(cmp, "consentCount", c.consentCount, w + " consent", error);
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
        Read(ads, "rewardedFrames", c.rewardedFrames, w + " ads", error);
        Read(ads, "watchToEnd", c.watchToEnd, w + " ads", error);
        if (error.empty() && !(c.adFill >= 0 && c.adFill <= 1)) {
            error = w + " ads: field 'fill' must be a boolean or a number from 0 to 1";
        }
        if (error.empty() && (c.rewardedFrames < 1 || c.rewardedFrames > 36000)) {
            error = w + " ads: field 'rewardedFrames' must be from 1 to 36000";
        }
        json os = section("os");
        Read(os, "locale", c.locale, w + " os", error);
        Read(os, "description", c.osDescription, w + " os", error);
        Read(os, "productName", c.productName, w + " os", error);
        json online = section("onlineServices");
        Read(online, "fails", c.onlineServicesFail, w + " onlineServices", error);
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
                c.remoteValues[key] = value.dump();
            } else {
                return "'" + remotePath + "': key '" + key +
                       "' must be a text, a number or a boolean";
            }
        }
    }
    return error;
}

}  // namespace bh
