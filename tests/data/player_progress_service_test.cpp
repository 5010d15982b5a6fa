/*
 * Checks gem and world progress through the data service: the resulting balance, the events
 * raised, and how many saves had happened by then. The fixture writes the gem events into one log,
 * so a test compares their exact order. Tests set up the record directly through h.Data(), which
 * raises no event and saves nothing.
 */
#include "data/player_progress_service.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

struct PlayerProgressTest : ::testing::Test {
    PlayerProgressTest() {
        h.Data().Gems = 100;
        conns.Add(progress().OnChangeGems().Add([this](int v) {
            // The save count is taken while the event runs: "change 125 saves 1" means the new
            // balance had been saved once before listeners heard of it.
            log.push_back("change " + std::to_string(v) + " saves " +
                          std::to_string(h.persistence.saves));
        }));
        // The add and deduct events are reached through the concrete class, so the cast relies on
        // the harness's service being of that type.
        auto& cls = static_cast<PlayerProgressService&>(progress());
        conns.Add(
            cls.OnAddGems().Add([this](int v) { log.push_back("add " + std::to_string(v)); }));
        conns.Add(cls.OnDeductGems().Add(
            [this](int v) { log.push_back("deduct " + std::to_string(v)); }));
    }
    IPlayerProgressService& progress() { return h.service->PlayerProgressService(); }

    test::FacadeHarness h;
    std::vector<std::string> log;
    // Declared last and so destroyed first, before the log and harness that the handlers use.
    ConnectionBag conns;
};

TEST_F(PlayerProgressTest, AddGemsSavesRaisesAndCountsTheWeeklyGemsTask) {
    progress().AddGems(25);
    EXPECT_EQ(progress().Gems(), 125);
    EXPECT_EQ(log, (std::vector<std::string>{"add 25", "change 125 saves 1"}));
    // The change event saw one save, so the second came after it.
    EXPECT_EQ(h.persistence.saves, 2);
    EXPECT_EQ(h.Data().WeeklyTaskProgression.Get("getCrystals"), 25);
    EXPECT_TRUE(h.Data().DailyTaskProgression.empty());
}

TEST_F(PlayerProgressTest, AddGemsOfZeroOrLessDoesNothing) {
    progress().AddGems(0);
    progress().AddGems(-4);
    EXPECT_EQ(progress().Gems(), 100);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(h.persistence.saves, 0);
}

TEST_F(PlayerProgressTest, DeductGems) {
    // 999 is one short of the price and is refused without an event; exactly 1000 is enough and
    // leaves 0.
    h.Data().Gems = 999;
    EXPECT_FALSE(progress().DeductGems(1000));
    EXPECT_TRUE(log.empty());
    h.Data().Gems = 1000;
    EXPECT_TRUE(progress().DeductGems(1000));
    EXPECT_EQ(progress().Gems(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"deduct 1000", "change 0 saves 1"}));
    log.clear();
    // A price of zero succeeds and still raises both events.
    EXPECT_TRUE(progress().DeductGems(0));
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    // A negative price would add gems; it is refused.
    EXPECT_FALSE(progress().DeductGems(-50));
    EXPECT_EQ(progress().Gems(), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(h.Data().WeeklyTaskProgression.empty());
}

TEST_F(PlayerProgressTest, AddGemsVisuallyKeepsTheBalanceButCountsTheTask) {
    progress().AddGemsVisually(40);
    EXPECT_EQ(progress().Gems(), 100);
    // The change event carries the unchanged balance, 100.
    EXPECT_EQ(log, (std::vector<std::string>{"add 40", "change 100 saves 1"}));
    EXPECT_EQ(h.Data().WeeklyTaskProgression.Get("getCrystals"), 40);
}

TEST_F(PlayerProgressTest, GemBalanceStopsAtTheIntRange) {
    h.Data().Gems = std::numeric_limits<int32_t>::max() - 1;
    progress().AddGems(10);
    EXPECT_EQ(progress().Gems(), std::numeric_limits<int32_t>::max());
}

TEST_F(PlayerProgressTest, WorldProgressAndTotal) {
    h.Data().CurrentProgress = {{WorldType::House, 4}, {WorldType::Undefined, 2}};
    EXPECT_EQ(progress().TotalProgress(), 6);
    // Asking for a world that has no entry gives 0 and also inserts that entry.
    EXPECT_EQ(progress().GetWorldProgress(WorldType::Park), 0);
    EXPECT_TRUE(h.Data().CurrentProgress.contains(WorldType::Park));
    EXPECT_EQ(progress().GetCurrentLevel(WorldType::House), 4);
    progress().CurrentProgress()[WorldType::House] = 5;  // callers change the map in place
    EXPECT_EQ(progress().TotalProgress(), 7);
    EXPECT_EQ(h.persistence.saves, 0);
}

}  // namespace
}  // namespace bh
