// The attribution SDK and the social-network SDK as the game reaches them.
//
// Rules: thread-safe; the ad-revenue report is made on the ad network's thread. Both only send
// (the stand-ins write what they are given to the event log).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace bh {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

struct AdRevenueRecord {
    std::string monetizationNetwork;
    std::string mediationNetwork;
    std::string currency;
    double revenue = 0;
    TextPairs additionalParameters;
};

class IAttributionSdk {
  public:
    virtual ~IAttributionSdk() = default;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    virtual void Init(const std::string& devKey, const std::string& appId, bool debug) = 0;
    virtual void Start() = 0;
    virtual void LogAdRevenue(const AdRevenueRecord& record) = 0;
    virtual void SendEvent(const std::string& name, const TextPairs& values) = 0;
};

// One named value of a social-network app event: a text or a whole number.
struct SocialParam {
    std::string name;
    std::variant<std::string, int64_t> value;
};

class ISocialSdk {
  public:
    virtual ~ISocialSdk() = default;
    virtual void Init() = 0;
    virtual bool IsInitialized() const = 0;
    // An app event, with a value to sum when it has one, and its named values in order.
    virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                             const std::vector<SocialParam>& parameters) = 0;
    // The version of the social network's graph API the SDK speaks ("v16.0").
    virtual std::string GraphApiVersion() const = 0;
};

// The engine's online-services core.
class IOnlineServices {
  public:
    virtual ~IOnlineServices() = default;
    // Throws std::runtime_error when initialisation fails.
    virtual void Initialize(const std::string& environment) = 0;
};

}  // namespace bh
