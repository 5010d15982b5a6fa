/*
 * Checks how task reports become daily and weekly counts, when a weekly count is held back, and
 * what resets, rewards and cheats do to them. A report names the daily key, and its weekly count
 * is kept under that key with "Weekly" added. Some weekly keys pass a gate, a stored time before
 * which further reports count only for the day. The tests move the harness's clock to either side
 * of that gate.
 */
#include "data/task_progress_service.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

using test::Local;

struct TaskProgressTest : ::testing::Test {
    ITaskProgressService& tasks() { return h.service->TaskProgressService(); }
    test::FacadeHarness h;
};

TEST_F(TaskProgressTest, ReportsCountDailyAndWeeklyWhetherOfferedOrNot) {
    tasks().UpdateDailyTaskProgression("jump");
    tasks().UpdateDailyTaskProgression("jump");
    EXPECT_EQ(tasks().GetDailyTaskCompletion("jump"), 2);
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("jumpWeekly"), 2);
    EXPECT_EQ(tasks().GetDailyTaskCompletion("doubleJump"), 0);
}

TEST_F(TaskProgressTest, GatedWeeklyKeysCountOncePerLocalDay) {
    tasks().UpdateDailyTaskProgression("changeSkin");
    tasks().UpdateDailyTaskProgression("changeSkin");
    EXPECT_EQ(tasks().GetDailyTaskCompletion("changeSkin"), 2);
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("changeSkinWeekly"), 1);
    // The gate is the start of the next local day, here 2 July, and not 24 hours after the report.
    EXPECT_EQ(h.Data().LastChangeSkinWeeklyRewardTime, DateTime::FromLocal(Local(2026, 7, 2)));

    // One second before the gate the weekly count stays at 1; at midnight exactly the report
    // passes, so the gate time itself is already open.
    h.clock.SetLocal(Local(2026, 7, 1, 23, 59, 59));
    tasks().UpdateDailyTaskProgression("changeSkin");
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("changeSkinWeekly"), 1);
    h.clock.SetLocal(Local(2026, 7, 2, 0, 0, 0));
    tasks().UpdateDailyTaskProgression("changeSkin");
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("changeSkinWeekly"), 2);

    // The other two gates are independent of this one.
    tasks().UpdateDailyTaskProgression("startInside");
    tasks().UpdateDailyTaskProgression("startOutside");
    tasks().UpdateDailyTaskProgression("startInside");
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("startInsideWeekly"), 1);
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("startOutsideWeekly"), 1);
}

// The gate moves to the next local midnight, also over days of 23 and 25 hours.
TEST(TaskProgressDstTest, GateFollowsLocalMidnightAcrossDaylightSavingChanges) {
    struct Row {
        LocalTime first;
        LocalTime sameDay;  // still gated
        LocalTime nextDay;  // passes
        LocalTime gate;
    };
    // A gate of 24 hours would fail here. In March, 00:30 to the next midnight is only 22.5 hours,
    // so it would still block the next day. In October, 23:30 is already 24 hours after 00:30, so
    // it would open on the same day.
    const Row rows[] = {
        // Spring forward in Berlin: 2026-03-29 02:00 -> 03:00 (a 23-hour day).
        {Local(2026, 3, 29, 0, 30), Local(2026, 3, 29, 23, 59, 59), Local(2026, 3, 30, 0, 0, 1),
         Local(2026, 3, 30)},
        // Fall back: 2026-10-25 03:00 -> 02:00 (a 25-hour day).
        {Local(2026, 10, 25, 0, 30), Local(2026, 10, 25, 23, 30), Local(2026, 10, 26, 0, 0, 0),
         Local(2026, 10, 26)},
        // The evening before the change.
        {Local(2026, 3, 28, 22, 0), Local(2026, 3, 28, 23, 59), Local(2026, 3, 29, 3, 0, 0),
         Local(2026, 3, 29)},
    };
    for (const auto& row : rows) {
        // Each row gets a new harness, so no counts or gate carry over from the row before.
        test::FacadeHarness h({}, "Europe/Berlin", row.first);
        auto& tasks = h.service->TaskProgressService();
        tasks.UpdateDailyTaskProgression("changeSkin");
        EXPECT_EQ(h.Data().LastChangeSkinWeeklyRewardTime, DateTime::FromLocal(row.gate));
        h.clock.SetLocal(row.sameDay);
        tasks.UpdateDailyTaskProgression("changeSkin");
        EXPECT_EQ(tasks.GetWeeklyTaskCompletion("changeSkinWeekly"), 1);
        h.clock.SetLocal(row.nextDay);
        tasks.UpdateDailyTaskProgression("changeSkin");
        EXPECT_EQ(tasks.GetWeeklyTaskCompletion("changeSkinWeekly"), 2);
        // The daily count has no gate: all three reports are in it.
        EXPECT_EQ(tasks.GetDailyTaskCompletion("changeSkin"), 3);
    }
}

TEST_F(TaskProgressTest, GemsCountOnlyWeeklyByAmount) {
    tasks().UpdateGetCrystalTaskProgression(30);
    tasks().UpdateGetCrystalTaskProgression(12);
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("getCrystals"), 42);
    EXPECT_TRUE(h.Data().DailyTaskProgression.empty());
}

TEST_F(TaskProgressTest, EventsAreSentOnce) {
    // A start event is sent once for each pair of kind and daily flag, so the second call is
    // dropped and the weekly one still goes out.
    tasks().SendTaskStartEvent("jump", true);
    tasks().SendTaskStartEvent("jump", true);
    tasks().SendTaskStartEvent("jump", false);
    tasks().DailyTaskRewarded("login");
    tasks().DailyTaskRewarded("login");
    tasks().WeeklyTaskRewarded("jumpWeekly");
    tasks().WeeklyTaskRewarded("getCrystals");
    // Weekly names lose their "Weekly" ending, so "jumpWeekly" is sent as "weekl_tjump_done";
    // "getCrystals" has no such ending and stays whole.
    EXPECT_EQ(
        h.analytics.Names(),
        (std::vector<std::string>{"daily_t_jump_start", "week_t_jump_start", "daily_t_login_done",
                                  "weekl_tjump_done", "weekl_tgetCrystals_done"}));
    EXPECT_EQ(tasks().GetRewardedDailyTasksCount(), 1.0f);
    EXPECT_TRUE(tasks().IsWeeklyTaskRewarded("jumpWeekly"));
    EXPECT_EQ(h.persistence.saves, 0);
}

TEST_F(TaskProgressTest, ResetsAndChests) {
    tasks().DailyChestClaimed(1);
    tasks().WeeklyChestClaimed(2);
    tasks().AddNewDailyTask("jump");
    tasks().UpdateDailyTaskProgression("jump");
    tasks().DailyTaskRewarded("jump");
    // With true the tasks, counts and rewards are cleared but the claimed chest stays; with false
    // the chest is cleared too and DailyTasksRerolled is set. Neither touches the weekly count.
    tasks().ResetDailiesData(true);
    EXPECT_TRUE(tasks().IsDailyChestClaimed(1));
    EXPECT_TRUE(tasks().GetSavedDailyTasks().empty());
    EXPECT_EQ(tasks().GetDailyTaskCompletion("jump"), 0);
    EXPECT_FALSE(tasks().IsDailyTaskRewarded("jump"));
    EXPECT_FALSE(h.Data().DailyTasksRerolled);
    tasks().ResetDailiesData(false);
    EXPECT_FALSE(tasks().IsDailyChestClaimed(1));
    EXPECT_TRUE(h.Data().DailyTasksRerolled);
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("jumpWeekly"), 1);
    tasks().ResetWeekliesData();
    EXPECT_FALSE(tasks().IsWeeklyChestClaimed(2));
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("jumpWeekly"), 0);
}

TEST_F(TaskProgressTest, CheatsAndDebugCompletion) {
    tasks().UpdateTaskProgressionCheats("jump", 7);
    EXPECT_EQ(tasks().GetDailyTaskCompletion("jump"), 7);
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("jumpWeekly"), 7);
    // The count is set and not added to: 7 becomes 1000, not 1007.
    tasks().CompleteAllTasks("jumpWeekly", 1000);
    EXPECT_EQ(tasks().GetWeeklyTaskCompletion("jumpWeekly"), 1000);
    // Resetting a key that has no count must not create an entry for it.
    tasks().ResetDailyTaskCompletion("absent");
    EXPECT_FALSE(h.Data().DailyTaskProgression.contains("absent"));
}

}  // namespace
}  // namespace bh
