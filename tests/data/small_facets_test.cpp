/*
 * Checks the consent, VIP and A/B label parts of the data service, mainly when a change reaches
 * the store. Consent setters change only the record in memory, while the VIP switch saves by
 * itself.
 */
#include "data/small_facets.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

TEST(SmallFacetsTest, ConsentIsLostWithoutALaterSave) {
    test::FacadeHarness h;
    h.service->Consent().SetAnalyticsConsent(true);
    h.service->Consent().SetAdvertisingConsent(true);
    EXPECT_EQ(h.persistence.saves, 0);
    h.service->SaveAll();
    EXPECT_TRUE(h.persistence.last.AnalyticsConsent);
    EXPECT_TRUE(h.persistence.last.AdvertisingConsent);
}

TEST(SmallFacetsTest, VipToggleRaisesBeforeSaving) {
    test::FacadeHarness h;
    // Each outcome has its own value: -1 means no event came, -2 that it reported off, and 0 that
    // it reported on before any save.
    int savesSeen = -1;
    ScopedConnection c = h.service->InApp().OnVipModeChanged().Add(
        [&](bool on) { savesSeen = on ? h.persistence.saves : -2; });
    h.service->InApp().SetVipModeEnabled(true);
    EXPECT_EQ(savesSeen, 0);
    EXPECT_TRUE(h.persistence.last.VipModeEnabled);
}

TEST(SmallFacetsTest, AbLabelsDefaultToUndefined) {
    test::FacadeHarness h;
    EXPECT_EQ(h.service->ABTesting().CombinedAB(), "undefined");
    EXPECT_EQ(h.service->ABTesting().CurrentABGroup(), "undefined");
    EXPECT_EQ(h.service->ABTesting().CurrentABTestName(), "undefined");
    EXPECT_TRUE(h.service->AdsOptions().AdsEnabled());
}

}  // namespace
}  // namespace bh
