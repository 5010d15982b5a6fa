/*
 * Hands paid-ad reports to the attribution service with a recording SDK and checks the revenue
 * record that comes out, or that none does.
 */
#include "analytics/attribution_service.h"

#include <gtest/gtest.h>

#include <mutex>

namespace bh {
namespace {

class RecordingAttribution final : public IAttributionSdk {
  public:
    void SetCustomerUserId(const std::string&) override {}
    void Init(const std::string&, const std::string&, bool) override {}
    void Start() override {}
    void LogAdRevenue(const AdRevenueRecord& r) override { records.push_back(r); }
    void SendEvent(const std::string&, const TextPairs&) override {}
    std::vector<AdRevenueRecord> records;
};

TEST(AttributionServiceTest, PaidRewardedAdIsReportedInDollars) {
    RecordingAttribution sdk;
    // The amount counts millionths of the currency: 12345 / 1000000 = 0.012345.
    AttributionService::OnAdPaid(sdk, {12345, "USD", std::string("sim_network")}, "reward");
    ASSERT_EQ(sdk.records.size(), 1u);
    const AdRevenueRecord& r = sdk.records[0];
    EXPECT_EQ(r.monetizationNetwork, "sim_network");
    EXPECT_EQ(r.mediationNetwork, AttributionService::MediationNetwork);
    EXPECT_EQ(r.currency, "USD");
    EXPECT_DOUBLE_EQ(r.revenue, 0.012345);
    // The ad type is sent in capitals, and the location goes along even when it is empty.
    EXPECT_EQ(r.additionalParameters, (TextPairs{{"ad_type", "REWARD"}, {"location", ""}}));
}

TEST(AttributionServiceTest, AdWithoutAdapterInformationIsNotReported) {
    RecordingAttribution sdk;
    // Without a network name there is nothing to credit, so the payment is dropped whole.
    AttributionService::OnAdPaid(sdk, {5000, "USD", std::nullopt}, "inter");
    EXPECT_TRUE(sdk.records.empty());
}

}  // namespace
}  // namespace bh
