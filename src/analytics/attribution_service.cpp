/*
 * Passes the revenue of paid ads to the attribution SDK and starts that SDK after a delay.
 * Construct has to run first, because the other methods use the pointers it fills. A paid ad goes
 * from the handler added in OnEnable to OnAdPaid, which turns it into a table of texts, and on to
 * SendAdRevenue, which takes the fixed fields out and sends the rest as extra pairs.
 */
#include "analytics/attribution_service.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "ads/ads_controller.h"
#include "platform/container.h"
#include "platform/log.h"
#include "ui/LoadingScreen.h"

namespace bh {

void AttributionService::Construct(Container& container) {
    sdk_ = &container.Resolve<IAttributionSdk>();
    loading_ = container.TryResolve<ILoadingScreen>();
    ads_ = container.TryResolve<IAdsController>();
}

void AttributionService::OnEnable() {
    // A paidHandler_ of 0 means not subscribed, so enabling twice in a row does not add a second
    // handler that would report each ad twice.
    if (!ads_ || paidHandler_ != 0) {
        return;
    }
    std::shared_ptr<AdPaidEvent> event = ads_->OnAdPaid();
    paidEvent_ = event;
    // The handler copies this pointer instead of capturing the component, so it reads no member
    // from the ad network's thread.
    IAttributionSdk* sdk = sdk_;
    paidHandler_ =
        event->Add([sdk](const AdValue& value, const std::string& label, const AdElement& ad) {
            AdPaidInfo info;
            info.valueMicros = value.valueMicros;
            info.currencyCode = value.currencyCode;
            info.adSourceName = ad.GetResponseInfo().loadedAdSourceName;
            OnAdPaid(*sdk, info, label);
        });
}

void AttributionService::OnDisable() {
    if (auto event = paidEvent_.lock(); event && paidHandler_ != 0) {
        event->Remove(paidHandler_);
    }
    // Cleared even when the event has already gone, so that a later OnEnable can subscribe again.
    paidHandler_ = 0;
}

Task<> AttributionService::Initialize() {
    co_await Delay(StartDelaySeconds);
    if (loading_) {
        loading_->CloseLoadingScreen();
    }
#ifdef BH_DEBUG_BUILD
    const bool debug = true;
#else
    const bool debug = false;
#endif
    sdk_->Init(settings_.devKey, settings_.appID, debug);
    sdk_->Start();
    started_ = true;
}

void AttributionService::OnAdPaid(IAttributionSdk& sdk, const AdPaidInfo& info,
                                  const std::string& label) {
    if (!info.adSourceName) {
        return;
    }
    std::string type = label;
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // Micros are millionths of a currency unit: 1250000 becomes 1.25.
    float value = float(info.valueMicros) / 1000000.0f;
    SendAdRevenue(sdk, {{"ad_type", type},
                        {"currency", "USD"},
                        {"networkName", *info.adSourceName},
                        {"value", fmt::format("{}", value)},
                        {"location", ""}});
}

void AttributionService::SendAdRevenue(IAttributionSdk& sdk, TextPairs table) {
    // Returns the value under a key and removes its pair, or returns an empty text when the key is
    // absent. Of the table from OnAdPaid, ad_type and location remain.
    auto take = [&](const std::string& key) {
        std::string v;
        auto it =
            std::find_if(table.begin(), table.end(), [&](const auto& p) { return p.first == key; });
        if (it != table.end()) {
            v = it->second;
            table.erase(it);
        }
        return v;
    };
    std::string network = take("networkName");
    std::string valueText = take("value");
    take("currency");
    double revenue = 0;
    // A text that is not a number leaves revenue at 0, since from_chars does not write its output
    // on failure.
    std::from_chars(valueText.data(), valueText.data() + valueText.size(), revenue);
    AdRevenueRecord record{network, MediationNetwork, "USD", revenue, table};
    sdk.LogAdRevenue(record);
    std::string type;
    std::string location;
    for (const auto& [k, v] : table) {
        if (k == "ad_type") {
            type = v;
        } else if (k == "location") {
            location = v;
        }
    }
    Log::Info("Ad revenue: network {}, type {}, currency USD, revenue {}, location '{}'", network,
              type, revenue, location);
}

void AttributionService::SendEvent(const std::string& name, const TextPairs& values) {
    sdk_->SendEvent(name, values);
}

}  // namespace bh
