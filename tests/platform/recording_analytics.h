// Test helper: an analytics SDK that keeps every event logged to it, with its parameters, and
// does nothing else (fetches never answer, remote values are empty).
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics_sdk.h"

namespace bh::test {

struct RecordingAnalyticsSdk final : IAnalyticsSdk {
    std::vector<std::pair<std::string, std::vector<AnalyticsParam>>> events;

    // How many events of that name were logged.
    long Count(const std::string& name) const {
        return std::count_if(events.begin(), events.end(),
                             [&](const auto& e) { return e.first == name; });
    }

    void CheckAndFixDependencies(std::function<void(DependencyStatus)>) override {}
    void SetSessionTimeout(double) override {}
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
        events.push_back({name, params});
    }
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetDefaults(const std::map<std::string, std::string>&) override {}
    void Fetch(double, std::function<void(FetchOutcome)>) override {}
    LastFetchStatus GetLastFetchStatus() const override { return LastFetchStatus::Success; }
    void Activate(std::function<void(bool)>) override {}
    std::vector<std::string> Keys() const override { return {}; }
    RemoteValue GetValue(const std::string&) const override { return {}; }
};

}  // namespace bh::test
