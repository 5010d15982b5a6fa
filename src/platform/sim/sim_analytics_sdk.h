// Stand-in for the analytics and remote-configuration SDK. The dependency check and the fetch
// answer on the SDK thread after their configured latencies; the fetch brings the values of
// <data-dir>/remote_config.json, or fails as the run's fetchResult says. Events ("analytics",
// name and ordered typed parameters), user properties ("user-property") and the session time-out
// ("analytics" with "sessionTimeout") go to the event log.
#pragma once

#include <map>
#include <mutex>

#include "platform/analytics_sdk.h"
#include "platform/sim/sim_config.h"
#include "platform/sim/sim_hub.h"

namespace bh {

class SimAnalyticsSdk final : public IAnalyticsSdk {
  public:
    SimAnalyticsSdk(const SimConfig& config, SimHub& hub) : config_(config), hub_(hub) {}

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    void SetSessionTimeout(double seconds) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    void SetDefaults(const std::map<std::string, std::string>& defaults) override;
    void Fetch(double cacheExpirationSeconds, std::function<void(FetchOutcome)> onDone) override;
    LastFetchStatus GetLastFetchStatus() const override;
    void Activate(std::function<void(bool)> onDone) override;
    std::vector<std::string> Keys() const override;
    RemoteValue GetValue(const std::string& key) const override;

  private:
    const SimConfig& config_;
    SimHub& hub_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    LastFetchStatus lastStatus_ = LastFetchStatus::Pending;
};

}  // namespace bh
