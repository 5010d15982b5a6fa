/*
 * Splits the semicolon-separated list in a JSON text resource into names, unless the stored
 * version equals the current one. ReportSdksToAnalytics gets the list through FromJson and stores
 * the version only after the split.
 */
#include "analytics/sdk_reporter.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace bh::SdkReporter {

std::string FromJson(const std::string& text) {
    try {
        auto j = nlohmann::json::parse(text);
        if (j.is_object() && j.contains("sdkDetails") && j["sdkDetails"].is_string()) {
            return j["sdkDetails"].get<std::string>();
        }
    } catch (const nlohmann::json::exception& e) {
        // A parse error is logged and then reads like a missing member: the list is empty, and the
        // caller returns an empty vector, not nullopt.
        Log::Error("SDK report: {}", e.what());
    }
    return "";
}

std::string ToJson(const std::string& details) {
    return nlohmann::json{{"sdkDetails", details}}.dump(4);
}

std::optional<std::vector<std::string>> ReportSdksToAnalytics(IPreferenceStore& prefs,
                                                              const Resources& resources,
                                                              const std::string& appVersion) {
    if (prefs.GetString(VersionKey, "") == appVersion) {
        return std::nullopt;
    }
    std::optional<std::string> text = resources.LoadText(ResourceName);
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::string details = FromJson(*text);
    size_t start = 0;
    for (;;) {
        size_t p = details.find(';', start);
        // For the last part p is npos, which as a length takes the rest of the text. "a;;b;"
        // yields "a" and "b", as empty parts are dropped.
        std::string part = details.substr(start, p == std::string::npos ? p : p - start);
        if (!part.empty()) {
            names.push_back(part);
        }
        if (p == std::string::npos) {
            break;
        }
        start = p + 1;
    }
    prefs.SetString(VersionKey, appVersion);
    return names;
}

}  // namespace bh::SdkReporter
