/*
 * Checks that a fresh service reports "undefined" for the combined label, the group and the test
 * name, and that ads start enabled.
 */
#include "data/ab_testing.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

TEST(ABTestingTest, AbLabelsDefaultToUndefined) {
    test::FacadeHarness h;
    EXPECT_EQ(h.service->ABTesting().CombinedAB(), "undefined");
    EXPECT_EQ(h.service->ABTesting().CurrentABGroup(), "undefined");
    EXPECT_EQ(h.service->ABTesting().CurrentABTestName(), "undefined");
    EXPECT_TRUE(h.service->AdsOptions().AdsEnabled());
}

}  // namespace
}  // namespace bh
