/*
 * Follows the new-record rule through one facade: a score has to beat EndlessModeRecord, so 100
 * against 100 is refused without a save. With 150 as the best ever, 120 costs two saves, and 200,
 * which beats that too, costs three more.
 */
#include "data/endless_mode.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

TEST(EndlessModeTest, NewRecordRule) {
    test::FacadeHarness h;
    auto& endless = h.service->EndlessMode();
    h.Data().EndlessModeRecord = 100;
    h.Data().EndlessModeRecordEver = 150;
    EXPECT_FALSE(endless.IsNewEndlessRecord(80));
    EXPECT_FALSE(endless.IsNewEndlessRecord(100));
    EXPECT_EQ(h.persistence.saves, 0);
    EXPECT_TRUE(endless.IsNewEndlessRecord(120));
    EXPECT_EQ(endless.EndlessModeRecord(), 120);
    EXPECT_EQ(endless.EndlessModeLastRecord(), 120);
    EXPECT_EQ(endless.EndlessModeRecordEver(), 150);
    EXPECT_EQ(h.persistence.saves, 2);
    EXPECT_TRUE(endless.IsNewEndlessRecord(200));
    EXPECT_EQ(endless.EndlessModeRecordEver(), 200);
    EXPECT_EQ(h.persistence.saves, 5);
}

}  // namespace
}  // namespace bh
