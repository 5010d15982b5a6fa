/*
 * Plays the analytics and remote-configuration service from the values of the run's configuration.
 * Logging calls go straight to the hub's event log, while the dependency check, the fetch and the
 * activation answer later through the hub's SDK thread. Remote values move in two steps: a
 * successful fetch fills fetched_, Activate copies that to active_, and only then do the lookups
 * see them, with defaults_ filling the gaps. One mutex guards the three maps and the last status,
 * since callers and the SDK thread both touch them.
 */
#include "platform/sim/sim_analytics_sdk.h"

namespace bh {

void SimAnalyticsSdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    // Kept for a configured text that matches none of the three below, such as "other".
    DependencyStatus status = DependencyStatus::UnavailableOther;
    if (config_.dependencyStatus == "available") {
        status = DependencyStatus::Available;
    } else if (config_.dependencyStatus == "disabled") {
        status = DependencyStatus::UnavailableDisabled;
    } else if (config_.dependencyStatus == "missing") {
        status = DependencyStatus::UnavailableMissing;
    }
    hub_.OnSdkThreadAfter(config_.dependencyFrames, [status, onDone] { onDone(status); });
}

void SimAnalyticsSdk::SetSessionTimeout(double seconds) {
    hub_.Write("analytics", {{"sessionTimeout", seconds}});
}

void SimAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    hub_.WriteWith("analytics", [&] {
        return EventLog::Fields{{"name", name}, {"params", TypedParameters(params)}};
    });
}

void SimAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    hub_.Write("user-property", {{"name", name}, {"value", value}});
}

void SimAnalyticsSdk::SetDefaults(const std::map<std::string, std::string>& defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = defaults;
}

void SimAnalyticsSdk::Fetch(double cacheExpirationSeconds,
                            std::function<void(FetchOutcome)> onDone) {
    // An unreachable network overrides fetchResult and ends in the last branch below; the answer
    // still takes fetchFrames to arrive.
    std::string result = config_.reachable ? config_.fetchResult : "error";
    hub_.OnSdkThreadAfter(config_.fetchFrames, [this, result, onDone] {
        FetchOutcome outcome = FetchOutcome::Completed;
        {
            // The inner scope releases the mutex before onDone runs: the mutex is not recursive,
            // so a callback that calls GetValue or GetLastFetchStatus would otherwise lock it
            // twice.
            std::lock_guard lock(mutex_);
            if (result == "success") {
                fetched_ = config_.remoteValues;
                lastStatus_ = LastFetchStatus::Success;
            } else if (result == "cancelled") {
                outcome = FetchOutcome::Cancelled;
                lastStatus_ = LastFetchStatus::Failure;
            } else if (result == "stale") {
                // The outcome stays Completed and fetched_ keeps its earlier contents; only the
                // status tells the caller that nothing new came.
                lastStatus_ = LastFetchStatus::Failure;
            } else {
                outcome = FetchOutcome::Faulted;
                lastStatus_ = LastFetchStatus::Failure;
            }
        }
        onDone(outcome);
    });
}

LastFetchStatus SimAnalyticsSdk::GetLastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return lastStatus_;
}

void SimAnalyticsSdk::Activate(std::function<void(bool)> onDone) {
    hub_.OnSdkThreadAfter(1, [this, onDone] {
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            // Compared before the copy, so a second Activate without a new fetch answers false, as
            // does one before the first successful fetch, when both maps are empty.
            changed = active_ != fetched_;
            active_ = fetched_;
        }
        onDone(changed);
    });
}

std::vector<std::string> SimAnalyticsSdk::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [k, v] : active_) {
        keys.push_back(k);
    }
    for (const auto& [k, v] : defaults_) {
        // Leaves out defaults that an active value already covers, so no key is listed twice:
        // active {a, b} with defaults {b, c} gives a, b, c.
        if (!active_.count(k)) {
            keys.push_back(k);
        }
    }
    return keys;
}

RemoteValue SimAnalyticsSdk::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // The active value wins over the default of the same key; a key in neither map gives a
    // default-constructed RemoteValue.
    if (auto it = active_.find(key); it != active_.end()) {
        return {true, it->second};
    }
    if (auto it = defaults_.find(key); it != defaults_.end()) {
        return {true, it->second};
    }
    return {};
}

}  // namespace bh
