// Stand-ins for the services the game only reports to: the attribution SDK, the social-network
// SDK and the online-services core. What they are given goes to the event log ("attribution",
// "social").
#pragma once

#include <atomic>

#include "platform/attribution_sdk.h"
#include "platform/sim/sim_config.h"
#include "platform/sim/sim_hub.h"

namespace bh {

class SimAttributionSdk final : public IAttributionSdk {
  public:
    explicit SimAttributionSdk(SimHub& hub) : hub_(hub) {}
    void SetCustomerUserId(const std::string& id) override;
    void Init(const std::string& devKey, const std::string& appId, bool debug) override;
    void Start() override;
    void LogAdRevenue(const AdRevenueRecord& record) override;
    void SendEvent(const std::string& name, const TextPairs& values) override;

  private:
    SimHub& hub_;
};

class SimSocialSdk final : public ISocialSdk {
  public:
    explicit SimSocialSdk(SimHub& hub) : hub_(hub) {}
    void Init() override;
    bool IsInitialized() const override { return initialized_; }
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const std::vector<SocialParam>& parameters) override;
    std::string GraphApiVersion() const override { return kGraphApiVersion; }
    static constexpr const char* kGraphApiVersion = "v16.0";

  private:
    SimHub& hub_;
    std::atomic<bool> initialized_{false};
};

class SimOnlineServices final : public IOnlineServices {
  public:
    explicit SimOnlineServices(const SimConfig& config) : config_(config) {}
    void Initialize(const std::string& environment) override;

  private:
    const SimConfig& config_;
};

}  // namespace bh
