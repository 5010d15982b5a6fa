// How the stand-ins of the outside services behave in a run: read from
// <data-dir>/services.json (every field optional), remote values from
// <data-dir>/remote_config.json, then overridden by command-line flags.
//
// Latencies are counted in frames, so a headless run with the same seed and script writes the
// same event log whatever the machine's speed.
#pragma once

#include <map>
#include <string>

namespace bh {

struct SimConfig {
    // Network: the reachability flag (--offline) and the connectivity check's web request.
    bool reachable = true;
    bool connectivityCheckFails = false;
    int webRequestFrames = 6;

    // Consent platform: "must-collect", "need-not-collect", "error", "never-ready" or
    // "layer-error" (ready, but the first layer cannot be shown).
    std::string consentScenario = "must-collect";
    int consentReadyFrames = 30;
    int consentCount = 3;  // services the platform lists, 0 to kMaxConsentCount
    static constexpr int kMaxConsentCount = 1000;
    std::string countryCode = "DE";
    std::string regionCode = "BY";

    // Identity provider: "success", "error", "error-null" (an error without message), "empty"
    // (success with an empty id) or "never".
    std::string identityAnswer = "success";
    std::string identityId = "00000000-0000-4000-8000-00000000b077";
    std::string identityError = "App set id unavailable";
    int identityFrames = 6;

    // Analytics and remote configuration. dependencyStatus: "available", "disabled", "missing"
    // or "other". fetchResult: "success", "error", "cancelled" or "stale" (completed, but the
    // last fetch status is not success).
    std::string dependencyStatus = "available";
    int dependencyFrames = 3;
    std::string fetchResult = "success";
    int fetchFrames = 45;
    std::map<std::string, std::string> remoteValues;  // key -> value as text

    // Ad network: adapter name -> 0 (not ready) or 1 (ready). fill: the share of ad loads that
    // fill (true is 1, false is 0), spread evenly over the loads; a load takes preloadFrames.
    // A rewarded ad plays rewardedFrames frames; the viewer watches it to the end, or closes it
    // half-way when watchToEnd is false.
    int adsInitFrames = 30;
    std::map<std::string, int> adapters{{"sim_mediation", 1}, {"sim_network", 1}};
    double adFill = 1;
    int preloadFrames = 60;
    int rewardedFrames = 300;
    static constexpr int kMaxRewardedFrames = 60 * 60 * 10;
    bool watchToEnd = true;

    // Operating system. locale: "pt-BR" style; empty means from $LANG.
    std::string locale;
    std::string osDescription = "Desktop Linux / API-33";
    std::string productName = "Bottle Hop";

    bool onlineServicesFail = false;

    // Notifications: the answer to the permission request ("granted", "denied" or "never-ask",
    // that is denied and not to be asked again) and how long it takes.
    std::string notificationPermission = "granted";
    int notificationPermissionFrames = 20;
};

// Reads the two files of dataDir (missing files keep the defaults). Returns an error message that
// names the file and field, or empty on success; the caller then uses the defaults. Whole numbers
// must be from 0 up (consentCount up to kMaxConsentCount); a file the JSON reader rejects in any
// way (a number too large for a double included) is an error like any other. The files are only
// read, never moved or changed.
std::string LoadSimConfig(const std::string& dataDir, SimConfig& out);

}  // namespace bh
