/*
 * Takes one step of the leaderboard visit per call, reading the board and the endless record
 * afresh each time. An open board comes first, whoever opened it, and uses up the visit for this
 * stay; a closed one is opened from the menu only when there is something new to see. A false
 * result passes the frame to the other handlers.
 */
#include "app/autoplay/AutoplayLeaderboard.h"

#include <cmath>

#include "app/autoplay/AutoplayMenuVisit.h"
#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "meta/LeaderboardUI.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/ui.h"

namespace bh {

namespace {

constexpr const char* kBoard = "UI/Screens/MainMenuScreen/Content/LeaderboardUI/Root";

}  // namespace

bool AutoplayLeaderboardHandler::Handle(AutoplayBot& bot) {
    Scene& scene = bot.GetEngine().GetScene();
    LeaderboardUI* board = LeaderboardUI::Instance();
    GameManager* manager = bot.Manager();
    IGameDataService* data = AutoplayGameData(bot);
    if (!bot.Options().visitLeaderboard || !board || !manager || !data) {
        return false;
    }
    const float record = data->EndlessMode().EndlessModeRecord();
    if (board->IsOpen()) {
        if (!bot.Find(kBoard)) {
            return false;  // open beneath a window that is up (the game-over screen)
        }
        // Set while the board is up, so that once it closes the menu branch below finds the visit
        // used and compares against the record stored here.
        visit_.SetVisited();
        seenOnce_ = true;
        lastSeenRecord_ = record;
        const bool reward = board->rewardUI && board->rewardUI->ActiveSelf();
        if (!logged_) {
            logged_ = true;
            if (EventLog* events = bot.Events()) {
                events->Write("bot_leaderboard", {{"rank", board->playerPosition},
                                                  {"record", int(std::trunc(record))},
                                                  {"reward", reward ? board->gemReward : 0}});
            }
        }
        if (reward) {
            return visit_.ClickWhenReady(bot,
                                         std::string(kBoard) + "/Reward/Card/TapToContinueButton");
        }
        return visit_.ClickWhenReady(bot, std::string(kBoard) + "/BackButton");
    }
    // A closed board re-arms the log, which gives one event per opening rather than one per frame.
    logged_ = false;
    if (manager->CurrentState() != GameManager::State::MainMenu || !bot.Find(kAutoplayMenu)) {
        visit_.Leave();
        return false;
    }
    const bool rewardWaits = board->rewardUI && board->rewardUI->ActiveSelf();
    // With 41.5 stored and 41.5 read the board stays shut, unless a reward waits; 43 opens it.
    if (visit_.Visited() || !data->EndlessMode().EndlessModePlayed() ||
        (seenOnce_ && record == lastSeenRecord_ && !rewardWaits)) {
        return false;
    }
    const std::string button = std::string(kAutoplayMenu) + "/LeaderboardButton";
    // Only a button a player could touch: nothing else (a panel, a popup) lies over it.
    GameObject* object = bot.Find(button);
    auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    const UiHit hit = rect ? SceneUi::RaycastTop(scene, rect->ScreenRect().Center()) : UiHit{};
    bool reachable = false;
    // The topmost hit may be a child of the button, such as its label, so the walk goes up the
    // parents until it meets the button or runs out.
    for (Transform* t = hit.rect ? &hit.rect->transform() : nullptr; t && !reachable;
         t = t->Parent()) {
        reachable = &t->gameObject() == object;
    }
    if (!reachable) {
        return false;
    }
    // A button that does not open the board is left for this stay in the menu.
    return visit_.Open(bot, button);
}

}  // namespace bh
