/*
 * Checks that setting either consent flag through the facade saves nothing by itself: the save
 * count stays 0 until SaveAll stores both.
 */
#include "data/consent.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

TEST(ConsentTest, ConsentIsLostWithoutALaterSave) {
    test::FacadeHarness h;
    h.service->Consent().SetAnalyticsConsent(true);
    h.service->Consent().SetAdvertisingConsent(true);
    EXPECT_EQ(h.persistence.saves, 0);
    h.service->SaveAll();
    EXPECT_TRUE(h.persistence.last.AnalyticsConsent);
    EXPECT_TRUE(h.persistence.last.AdvertisingConsent);
}

}  // namespace
}  // namespace bh
