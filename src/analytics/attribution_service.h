// Starts the attribution SDK once the consent flow and the identity request are done (two
// seconds later, closing the start-up loading overlay first) and reports the revenue of every
// paid ad to it: its handler is on the ads controller's revenue event while it is enabled.
//
// Rules: Initialize runs on the main thread as a routine of this component. The revenue report
// runs on the ad network's thread, touches no game state and only calls the attribution SDK.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async.h"
#include "platform/attribution_sdk.h"
#include "platform/scene.h"

namespace bh {

class AdPaidEvent;
class IAdsController;
class ILoadingScreen;

// What the ad network says about a paid ad.
struct AdPaidInfo {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    // The ad source of the adapter that served the ad; nullopt when the response has none.
    std::optional<std::string> adSourceName;
};

struct AttributionSettings {
    std::string appID;
    std::string devKey;
};

class AttributionService final : public Component {
  public:
    static constexpr double StartDelaySeconds = 2.0;
    static constexpr const char* MediationNetwork = "ad_network_mediation";

    explicit AttributionService(AttributionSettings settings = {})
        : settings_(std::move(settings)) {}
    void Construct(Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

    // Waits two seconds of game time, closes the loading overlay and starts the attribution SDK.
    Task<> Initialize();
    bool Started() const { return started_; }

    // Ad network thread.
    static void OnAdPaid(IAttributionSdk& sdk, const AdPaidInfo& info, const std::string& label);
    static void SendAdRevenue(IAttributionSdk& sdk, TextPairs table);
    void SendEvent(const std::string& name, const TextPairs& values);

  private:
    AttributionSettings settings_;
    IAttributionSdk* sdk_ = nullptr;
    ILoadingScreen* loading_ = nullptr;
    IAdsController* ads_ = nullptr;
    std::weak_ptr<AdPaidEvent> paidEvent_;  // the controller may go first at the scene's end
    uint64_t paidHandler_ = 0;
    bool started_ = false;
};

}  // namespace bh
