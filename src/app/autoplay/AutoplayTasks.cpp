#include "app/autoplay/AutoplayTasks.h"

#include <cmath>

#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "meta/DailyChest.h"
#include "meta/DailyChests.h"
#include "meta/DailyTask.h"
#include "meta/DailyTasksUI.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/ui.h"

namespace bh {

namespace {

constexpr const char* kMenu = "UI/Screens/MainMenuScreen/Content";
constexpr const char* kScreen = "UI/Screens/MainMenuScreen/Content/DailyTasksUI/Root";

std::string PathOf(const Transform& t) {
    std::string path = t.gameObject().Name();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        path = p->gameObject().Name() + "/" + path;
    }
    return path;
}

bool Shown(const GameObject* go) {
    return go && go->ActiveInHierarchy();
}

// The bar has arrived at its value (its fill animation, after which the chests open, is over).
bool BarSettled(const Image* fill, float value) {
    return !fill || std::fabs(fill->FillAmount() - std::min(value, 1.0f)) < 1e-4f;
}

}  // namespace

void AutoplayTasksHandler::Note(AutoplayBot& bot, const std::string& what, const std::string& name,
                                int amount) {
    EventLog* events = bot.Events();
    Container* container = bot.GetScene().GetContainer();
    IGameDataService* data = container ? container->TryResolve<IGameDataService>() : nullptr;
    if (events && data) {
        events->Write("bot_tasks", {{"action", what},
                                    {"what", name},
                                    {"reward", amount},
                                    {"gems", data->PlayerProgressService().Gems()}});
    }
}

DailyChest* AutoplayTasksHandler::OpenableChest(const DailyChests* row) {
    if (!row) {
        return nullptr;
    }
    for (DailyChest* chest : row->chests) {
        if (chest->canBeOpened && !chest->opened && !chest->IsClaimed() &&
            Shown(chest->chestCanvas)) {
            return chest;
        }
    }
    return nullptr;
}

DailyTask* AutoplayTasksHandler::Claimable(const std::vector<DailyTask*>& rows) {
    for (DailyTask* row : rows) {
        if (row->IsCompleted && !row->Rewarded && row->completeTaskBtn &&
            row->completeTaskBtn->IsInteractable() && Shown(&row->completeTaskBtn->gameObject())) {
            return row;
        }
    }
    return nullptr;
}

bool AutoplayTasksHandler::WantsVisit(const DailyTasksUI& screen) const {
    if (screen.taskCompleted || menusSinceVisit_ >= kLookEvery) {
        return true;
    }
    return OpenableChest(screen.dailyChests) || OpenableChest(screen.weeklyChests);
}

bool AutoplayTasksHandler::Handle(AutoplayBot& bot) {
    Scene& scene = bot.GetEngine().GetScene();
    DailyTasksUI* screen = DailyTasksUI::Instance();
    GameManager* manager = bot.Manager();
    Container* container = scene.GetContainer();
    IGameDataService* data = container ? container->TryResolve<IGameDataService>() : nullptr;
    if (!bot.Options().visitTasks || !screen || !manager || !data) {
        return false;
    }
    const bool inMenu = manager->CurrentState() == GameManager::State::MainMenu &&
                        scene.Find(kMenu) && !scene.Find("RewardedAd");
    if (!inMenu) {
        if (wasInMenu_) {
            ++menusSinceVisit_;
        }
        wasInMenu_ = false;
        visitedThisMenu_ = false;
        pacer_.Reset();
        return false;
    }
    wasInMenu_ = true;
    if (!data->Consent().AnalyticsConsent()) {
        return false;
    }
    if (!screen->IsOpen()) {
        if (visitedThisMenu_ || !WantsVisit(*screen)) {
            return false;
        }
        const std::string button = std::string(kMenu) + "/DailiesButton";
        // A button that does not open the screen is left for this menu.
        if (pacer_.StuckOn(button)) {
            visitedThisMenu_ = true;
            return false;
        }
        visitFrames_ = 0;
        return pacer_.ClickWhenReady(bot, button);
    }
    if (!visitedThisMenu_) {
        visitedThisMenu_ = true;
        menusSinceVisit_ = 0;
        phase_ = 0;
    }
    const std::string root = kScreen;
    if (++visitFrames_ > kMaxVisitFrames) {
        return pacer_.ClickWhenReady(bot, root + "/BackButton");
    }
    if (screen->IsChestRewardShown()) {
        return pacer_.ClickWhenReady(bot, root + "/ChestReward");
    }
    if (screen->IsFirstTasksPopUpShown()) {
        return pacer_.ClickWhenReady(bot, root + "/FirstTasksPopUp/Card/CloseButton");
    }
    // The daily tab, then the weekly tab, then back.
    if (phase_ >= 2) {
        return pacer_.ClickWhenReady(bot, root + "/BackButton");
    }
    const bool daily = phase_ == 0;
    if (screen->dailyTasksOpened != daily) {
        return pacer_.ClickWhenReady(bot, root + (daily ? "/DailyTab" : "/WeeklyTab"));
    }
    const std::vector<DailyTask*>& rows = daily ? screen->dailyTasks : screen->weeklyTasks;
    if (DailyTask* row = Claimable(rows)) {
        const std::string path = PathOf(row->completeTaskBtn->transform());
        const bool clicksNow = pacer_.ClicksNext(path);
        pacer_.ClickWhenReady(bot, path);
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
        pacer_.Reset();
        return true;
    }
    if (DailyChest* chest = OpenableChest(daily ? screen->dailyChests : screen->weeklyChests)) {
        const std::string path = PathOf(chest->button->transform());
        const bool clicksNow = pacer_.ClicksNext(path);
        pacer_.ClickWhenReady(bot, path);
        if (clicksNow && chest->opened) {
            Note(bot, daily ? "chest-daily" : "chest-weekly",
                 std::to_string(chest->dailyChestData.chestId), chest->dailyChestData.reward);
        }
        return true;
    }
    ++phase_;
    pacer_.Reset();
    return true;
}

}  // namespace bh
