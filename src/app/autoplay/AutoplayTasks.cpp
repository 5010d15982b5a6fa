/*
 * Claims finished tasks and opens chests on the daily and then the weekly tab, one step per call
 * of Handle, which works out the next step anew from what the screen shows. On each tab the claims
 * come first, then the wait for the completion bar, then the chests; phase_ moves on when none of
 * these is left. menusSinceVisit_ makes a visit due even when no task or chest asks for one.
 */
#include "app/autoplay/AutoplayTasks.h"

#include <cmath>

#include "app/autoplay/AutoplayMenuVisit.h"
#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "meta/DailyChest.h"
#include "meta/DailyChests.h"
#include "meta/DailyTask.h"
#include "meta/DailyTasksUI.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/ui.h"

namespace bh {

namespace {

constexpr const char* kScreen = "UI/Screens/MainMenuScreen/Content/DailyTasksUI/Root";

// The bar has arrived at its value (its fill animation, after which the chests open, is over).
bool BarSettled(const Image* fill, float value) {
    // A value past full is cut to 1: 1.2 is compared as 1.0, so a full bar counts as settled.
    // Without a bar image there is nothing to wait for.
    return !fill || std::fabs(fill->FillAmount() - std::min(value, 1.0f)) < 1e-4f;
}

}  // namespace

void AutoplayTasksHandler::Note(AutoplayBot& bot, const std::string& what, const std::string& name,
                                int amount) {
    // The gems are read here, so a claim must be noted after its click for the log to show the
    // balance that follows it.
    EventLog* events = bot.Events();
    IGameDataService* data = AutoplayGameData(bot);
    if (events && data) {
        events->Write("bot_tasks", {{"action", what},
                                    {"what", name},
                                    {"reward", amount},
                                    {"gems", data->PlayerProgressService().Gems()}});
    }
}

// Returns the first match in row order; Handle deals with one chest at a time and searches again
// on a later call.
DailyChest* AutoplayTasksHandler::OpenableChest(const DailyChests* row) {
    if (!row) {
        return nullptr;
    }
    for (DailyChest* chest : row->chests) {
        if (chest->canBeOpened && !chest->opened && !chest->IsClaimed() &&
            AutoplayShown(chest->chestCanvas)) {
            return chest;
        }
    }
    return nullptr;
}

DailyTask* AutoplayTasksHandler::Claimable(const std::vector<DailyTask*>& rows) {
    for (DailyTask* row : rows) {
        if (row->IsCompleted && !row->Rewarded && row->completeTaskBtn &&
            row->completeTaskBtn->IsInteractable() &&
            AutoplayShown(&row->completeTaskBtn->gameObject())) {
            return row;
        }
    }
    return nullptr;
}

bool AutoplayTasksHandler::WantsVisit(const DailyTasksUI& screen) const {
    // The count goes up on leaving a menu, the visited one included: that one makes 1, five more
    // make 6, and the next menu brings a visit.
    if (screen.taskCompleted || menusSinceVisit_ >= kLookEvery) {
        return true;
    }
    return OpenableChest(screen.dailyChests) || OpenableChest(screen.weeklyChests);
}

bool AutoplayTasksHandler::Handle(AutoplayBot& bot) {
    DailyTasksUI* screen = DailyTasksUI::Instance();
    GameManager* manager = bot.Manager();
    IGameDataService* data = AutoplayGameData(bot);
    if (!bot.Options().visitTasks || !screen || !manager || !data) {
        return false;
    }
    // A RewardedAd object counts as being out of the menu, so it ends the stay just as a level
    // does.
    const bool inMenu = manager->CurrentState() == GameManager::State::MainMenu &&
                        bot.Find(kAutoplayMenu) && !bot.Find("RewardedAd");
    if (!inMenu) {
        // Only the first call after leaving adds to the count, not every call spent outside the
        // menu.
        if (wasInMenu_) {
            ++menusSinceVisit_;
        }
        wasInMenu_ = false;
        visit_.Leave();
        return false;
    }
    wasInMenu_ = true;
    if (!data->Consent().AnalyticsConsent()) {
        return false;
    }
    if (!screen->IsOpen()) {
        if (visit_.Visited() || !WantsVisit(*screen)) {
            return false;
        }
        // A button that does not open the screen is left for this menu.
        if (!visit_.Open(bot, std::string(kAutoplayMenu) + "/DailiesButton")) {
            return false;
        }
        visitFrames_ = 0;
        return true;
    }
    if (!visit_.Visited()) {
        visit_.SetVisited();
        menusSinceVisit_ = 0;
        phase_ = 0;
    }
    const std::string root = kScreen;
    // Counts calls with the screen open. Past 2400 only the back button is tried, ahead of any
    // popup or tab that could keep the visit going.
    if (++visitFrames_ > kMaxVisitFrames) {
        return visit_.ClickWhenReady(bot, root + "/BackButton");
    }
    if (screen->IsChestRewardShown()) {
        return visit_.ClickWhenReady(bot, root + "/ChestReward");
    }
    if (screen->IsFirstTasksPopUpShown()) {
        return visit_.ClickWhenReady(bot, root + "/FirstTasksPopUp/Card/CloseButton");
    }
    // The daily tab, then the weekly tab, then back.
    if (phase_ >= 2) {
        return visit_.ClickWhenReady(bot, root + "/BackButton");
    }
    const bool daily = phase_ == 0;
    if (screen->dailyTasksOpened != daily) {
        return visit_.ClickWhenReady(bot, root + (daily ? "/DailyTab" : "/WeeklyTab"));
    }
    const std::vector<DailyTask*>& rows = daily ? screen->dailyTasks : screen->weeklyTasks;
    if (DailyTask* row = Claimable(rows)) {
        const std::string path = AutoplayPathOf(row->completeTaskBtn->transform());
        // Asked before the click, with Rewarded checked after it, so a claim is logged only by the
        // call that clicked and only if it took.
        const bool clicksNow = visit_.ClicksNext(path);
        visit_.ClickWhenReady(bot, path);
        if (clicksNow && row->Rewarded) {
            Note(bot, daily ? "claim-daily" : "claim-weekly", row->taskType,
                 daily && data->TaskProgressService().SecondDailyTasks()
                     ? DailyTasksUI::kSecondSetGems
                     : 0);
        }
        return true;
    }
    // The chests open once the bar has arrived.
    const bool settled =
        daily ? BarSettled(screen->dailyCompletionFillImage, screen->currentDailyTasksCompletion)
              : BarSettled(screen->weeklyCompletionFillImage, screen->currentWeeklyTasksCompletion);
    if (!settled) {
        visit_.Reset();
        return true;
    }
    if (DailyChest* chest = OpenableChest(daily ? screen->dailyChests : screen->weeklyChests)) {
        const std::string path = AutoplayPathOf(chest->button->transform());
        const bool clicksNow = visit_.ClicksNext(path);
        visit_.ClickWhenReady(bot, path);
        if (clicksNow && chest->opened) {
            Note(bot, daily ? "chest-daily" : "chest-weekly",
                 std::to_string(chest->dailyChestData.chestId), chest->dailyChestData.reward);
        }
        return true;
    }
    // Reached only with nothing to claim, a settled bar and no chest to open: 0 becomes 1 for the
    // weekly tab, then 2 for the way back.
    ++phase_;
    visit_.Reset();
    return true;
}

}  // namespace bh
