/*
 * Checks that a tower level starts at 0 stars and keeps its best result, so 1 after 2 changes
 * nothing, and that storing a result does not save.
 */
#include "data/tower_jump_mode.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

TEST(TowerJumpModeTest, KeepsTheBestStarsWithoutSaving) {
    test::FacadeHarness h;
    auto& tower = h.service->TowerJumpMode();
    EXPECT_EQ(tower.GetTowerJumpLevelResult(4), 0);
    tower.SetTowerJumpResult(4, 2);
    tower.SetTowerJumpResult(4, 1);
    EXPECT_EQ(tower.GetTowerJumpLevelResult(4), 2);
    tower.SetTowerJumpResult(4, 3);
    EXPECT_EQ(tower.GetTowerJumpLevelResult(4), 3);
    EXPECT_EQ(h.persistence.saves, 0);
}

}  // namespace
}  // namespace bh
