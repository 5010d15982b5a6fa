// The bot on the tasks screen: between levels, when a task waits to be claimed (the menu's badge)
// or now and then to look, it opens the screen from the main menu, closes the first visit's
// popup, claims every completed task of both tabs, waits for each bar to arrive, opens the chests
// the bars opened, closes the chest's reward and goes back. It passes over the rewarded offers
// (swaps, the second set). Each claim and chest is written to the event log as "bot_tasks" with
// what it was and the gems after it.
//
// Rules: only clicks by path, a moment after each window appears; one visit per stay in the main
// menu, only once taps count (the consent windows are answered). Main thread only.
#pragma once

#include <string>

#include "app/autoplay/AutoplayMenuVisit.h"

namespace bh {

class DailyChest;
class DailyChests;
class DailyTask;
class DailyTasksUI;

class AutoplayTasksHandler final : public IAutoplayHandler {
  public:
    // Menus without a visit after which the bot looks in even with nothing to claim.
    static constexpr int kLookEvery = 6;
    // A visit that finds no way on ends after this long.
    static constexpr int kMaxVisitFrames = 60 * 40;
    const char* Name() const override { return "tasks"; }
    bool Handle(AutoplayBot& bot) override;

  private:
    bool WantsVisit(const DailyTasksUI& screen) const;
    static DailyChest* OpenableChest(const DailyChests* row);
    static DailyTask* Claimable(const std::vector<DailyTask*>& rows);
    void Note(AutoplayBot& bot, const std::string& what, const std::string& name, int amount);

    AutoplayMenuVisit visit_;
    bool wasInMenu_ = false;
    int menusSinceVisit_ = 0;
    int visitFrames_ = 0;
    int phase_ = 0;  // the tab being worked through: daily, weekly, then done
};

}  // namespace bh
