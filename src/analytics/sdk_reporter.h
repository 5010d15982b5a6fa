// Reads, once per application version, the text resource "SdkReport-Android" that lists the SDKs
// built into the game ({"sdkDetails": "name;name;..."}).
//
// Rules: main thread. The version of the last report is kept in the preference
// "sdk_report_version"; a missing resource leaves it unchanged, so the next start tries again.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bh {

class IPreferenceStore;
class Resources;

namespace SdkReporter {
inline constexpr const char* ResourceName = "SdkReport-Android";
inline constexpr const char* VersionKey = "sdk_report_version";

// The SDK names read, or nullopt when nothing was read (same version, or no resource).
std::optional<std::vector<std::string>> ReportSdksToAnalytics(IPreferenceStore& prefs,
                                                              const Resources& resources,
                                                              const std::string& appVersion);
// The "sdkDetails" member of the JSON text (empty when absent or unreadable).
std::string FromJson(const std::string& text);
std::string ToJson(const std::string& details);
}  // namespace SdkReporter

}  // namespace bh
