/*
 * Checks that switching VIP mode on tells listeners first and saves the record afterwards.
 */
#include "data/in_app.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

TEST(InAppTest, VipToggleRaisesBeforeSaving) {
    test::FacadeHarness h;
    // -1 would mean the event was not raised and -2 that it carried false, so 0 proves it came
    // with true before the save.
    int savesSeen = -1;
    ScopedConnection c = h.service->InApp().OnVipModeChanged().Add(
        [&](bool on) { savesSeen = on ? h.persistence.saves : -2; });
    h.service->InApp().SetVipModeEnabled(true);
    EXPECT_EQ(savesSeen, 0);
    EXPECT_TRUE(h.persistence.last.VipModeEnabled);
}

}  // namespace
}  // namespace bh
