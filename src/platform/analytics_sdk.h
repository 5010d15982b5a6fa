// The analytics and remote-configuration SDK as the game reaches it: the dependency check,
// events, user properties, the session time-out, and remote values (defaults, fetch, activation,
// key list, typed reads).
//
// Rules: CheckAndFixDependencies, Fetch and Activate answer through their callbacks on the SDK's
// thread; callers post to the main thread before they touch the game. Events and user properties
// are sent from the main thread. A value the server did not send reads as absent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace bh {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

enum class FetchOutcome { Completed, Faulted, Cancelled };
enum class LastFetchStatus { Success, Failure, Pending };

// One remote value as its text; the typed reads give nullopt when it was not sent or does not
// read as that type.
struct RemoteValue {
    bool present = false;
    std::string text;
    std::optional<int64_t> AsInt64() const;
    std::optional<double> AsDouble() const;
    bool AsBool() const;  // "true"/"1" (any case) is true
};

class IAnalyticsSdk {
  public:
    virtual ~IAnalyticsSdk() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    virtual void SetSessionTimeout(double seconds) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    virtual void Fetch(double cacheExpirationSeconds, std::function<void(FetchOutcome)> onDone) = 0;
    virtual LastFetchStatus GetLastFetchStatus() const = 0;
    virtual void Activate(std::function<void(bool changed)> onDone) = 0;
    virtual std::vector<std::string> Keys() const = 0;
    virtual RemoteValue GetValue(const std::string& key) const = 0;
};

}  // namespace bh
