/*
 * Decides once per call whether the bot acts in the tower, in a tired endless run or in the menus,
 * and returns true to keep the frame from later handlers. Handle first updates the win count and
 * closes a finished tower attempt, because its later branches return early, then goes by game mode
 * and state to PlayTower, PlayTired or InMenu. visit_ carries the chosen mode across frames until
 * EndVisit clears it. Kicks planned for the tower gather in decisions_, and a loss adds them to
 * banned_, which steers later plans on that level.
 */
#include "app/autoplay/AutoplayModes.h"

#include <cmath>
#include <vector>

#include "app/autoplay/AutoplayMenuVisit.h"
#include "app/autoplay/FlightModel.h"
#include "data/game_data_service.h"
#include "data/player_progress_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "gameplay/gameplay_seams.h"
#include "meta/GameModeItem.h"
#include "meta/GameModesUI.h"
#include "meta/TowerJumpLevelItem.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "ui/MainMenuUI.h"
#include "ui/NicknamePopUp.h"
#include "ui/UIManager.h"
#include "ui/ui_seams.h"
#include "world/WorldControl.h"

namespace bh {

namespace {

constexpr const char* kPanel = "UI/Screens/MainMenuScreen/Content/GameModesUI/Root";
constexpr const char* kNicknameRoot = "NicknamePopUp/Root";
constexpr int kStartFrames = 30;

// Packs a kick into one integer. The spot is rounded to tenths, so landings a hair apart share a
// key, and the second tap must stay below 100 to keep out of the other parts; the planner stops at
// 60. For x 1.23, left, tap 7: (12 * 2 + 1) * 100 + 7 = 2507.
long TowerBanKey(float x, float direction, int second) {
    return (long(std::lround(x * 10.0f)) * 2 + (direction < 0 ? 1 : 0)) * 100 + second;
}

}  // namespace

// tiredFrames_ has two meanings: from zero up it counts still frames on the ground, below zero it
// counts the frames since the first tap. The result is true on every path, which keeps the kick
// handler out of the rest of the run.
bool AutoplayModesHandler::PlayTired(AutoplayBot& bot) {
    BottleControl& bottle = *bot.Bottle();
    if (bottle.IsDead() || !bot.GamePlay() ||
        bot.GamePlay()->CurrentState() != GamePlayControl::State::Run) {
        tiredFrames_ = 0;
        return true;
    }
    // A kick from standing and a second tap late in the flight: far, and seldom safe.
    const Rigidbody* body = bottle.Body();
    if (tiredFrames_ < 0) {
        // In flight since the first tap (counted down from -1).
        if (--tiredFrames_ == -40) {
            bot.TapToPlay();
        } else if (tiredFrames_ < -3 && !bottle.IsInAir()) {
            tiredFrames_ = 0;
        }
        return true;
    }
    const bool still =
        !bottle.IsInAir() && body && body->Velocity().Magnitude() < kAutoplayStillSpeed;
    tiredFrames_ = still ? tiredFrames_ + 1 : 0;
    if (tiredFrames_ >= kAutoplayStillFrames) {
        bot.TapToPlay();
        tiredFrames_ = -1;
    }
    return true;
}

// Starts the wait for the next visit from zero wins. nextMode_ and towerAttempts_ are kept, so the
// turn of the modes and the tries per level outlast a visit.
void AutoplayModesHandler::EndVisit() {
    visit_ = Visit::None;
    endlessFrames_ = 0;
    levelsSinceVisit_ = 0;
    towerPlayed_ = 0;
    endlessStarted_ = false;
}

// When the service does not report the mode as unlocked, the level about to be played is held
// against a stored threshold: progress 9 gives level 10, which meets a threshold of 10. An absent
// preference reads as 0, and without a preference store the mode counts as locked.
bool AutoplayModesHandler::ModeUnlocked(AutoplayBot& bot, IGameDataService& data,
                                        GameMode mode) const {
    if (data.GameModesService().IsModeUnlocked(mode)) {
        return true;
    }
    Container* container = bot.GetEngine().GetScene().GetContainer();
    IPreferenceStore* prefs = container ? container->TryResolve<IPreferenceStore>() : nullptr;
    if (!prefs) {
        return false;
    }
    const int level = AddSaturated(data.PlayerProgressService().TotalProgress(), 1);
    return level >=
           prefs->GetInt(mode == GameMode::TowerJump ? "tower_jump_unlock" : "endless_unlock", 0);
}

// Works over several frames: while the field is empty it queues the name, and a later call that
// finds text there goes on to the OK button. Focus comes before the queued text, which needs a
// field to land in.
bool AutoplayModesHandler::AnswerNickname(AutoplayBot& bot) {
    NicknamePopUp* popup = NicknamePopUp::Instance();
    if (!popup || !popup->IsShown()) {
        return false;
    }
    InputField* field = popup->nicknameInputField.Get();
    if (field && field->GetText().empty()) {
        // Types its name into the field, as a player would with the keyboard.
        field->Focus();
        bot.GetEngine().GetInput().QueueText({kNickname});
        return true;
    }
    return pacer_.ClickWhenReady(bot, std::string(kNicknameRoot) + "/OkButton");
}

// Takes the first match in list order, null when none is left. Tries are not cleared while the
// handler lives, so a level that failed to reach three stars in three tries is passed over from
// then on.
TowerJumpLevelItem* AutoplayModesHandler::NextTowerLevel(GameModesUI& panel,
                                                         IGameDataService& data) const {
    for (TowerJumpLevelItem* card : panel.towerJumpLevels) {
        if (!card || !card->isUnlocked) {
            continue;
        }
        auto it = towerAttempts_.find(card->levelIndex);
        const int tries = it == towerAttempts_.end() ? 0 : it->second;
        if (data.TowerJumpMode().GetTowerJumpLevelResult(card->levelIndex) < 3 &&
            tries < kAttemptsPerTowerLevel) {
            return card;
        }
    }
    return nullptr;
}

// With the panel hidden it picks a visit and clicks the menu button; with it shown it deals with
// the reward window, then the level list, then the mode cards. Each call advances one step and
// relies on the panel's state to find its place again.
bool AutoplayModesHandler::InMenu(AutoplayBot& bot, GameModesUI& panel, IGameDataService& data) {
    const std::string root = kPanel;
    if (!AutoplayShown(panel.root)) {
        if (visit_ == Visit::None) {
            if (levelsSinceVisit_ < kLevelsBetweenVisits) {
                return false;
            }
            const GameMode first = nextMode_;
            const GameMode second =
                first == GameMode::TowerJump ? GameMode::Endless : GameMode::TowerJump;
            auto playable = [&](GameMode m) {
                if (!ModeUnlocked(bot, data, m)) {
                    return false;
                }
                // Tower levels wait while one is open and short of three stars (the list is
                // read as it was last opened; before that, level 1 waits).
                return m != GameMode::TowerJump || panel.towerJumpLevels.empty() ||
                       !panel.towerJumpLevels.front()->isUnlocked || NextTowerLevel(panel, data);
            };
            if (playable(first)) {
                visit_ = first == GameMode::TowerJump ? Visit::TowerJump : Visit::Endless;
            } else if (playable(second)) {
                visit_ = second == GameMode::TowerJump ? Visit::TowerJump : Visit::Endless;
            } else {
                return false;
            }
            // The turn passes from the mode really chosen, not from the one that was due: if the
            // tower is due but locked, endless is visited and the tower is asked first again next
            // time.
            nextMode_ = visit_ == Visit::TowerJump ? GameMode::Endless : GameMode::TowerJump;
            if (EventLog* events = bot.Events()) {
                events->Write("bot_modes",
                              {{"visit", visit_ == Visit::TowerJump ? "TowerJump" : "Endless"}});
            }
        }
        const std::string button = std::string(kAutoplayMenu) + "/GameModesButton";
        // A button that does not open the menu (play not yet allowed) ends the visit.
        if (pacer_.StuckOn(button)) {
            // Also zeroes the win count, so the button is tried again only after another twelve
            // regular wins.
            EndVisit();
            return false;
        }
        return pacer_.ClickWhenReady(bot, button);
    }
    if (AutoplayShown(panel.rewardUI)) {
        return pacer_.ClickWhenReady(bot, root + "/RewardWindow/TapToContinue");
    }
    if (panel.towerJumpLevelsOpened) {
        if (AutoplayShown(panel.towerJumpRewardReadyObj)) {
            return pacer_.ClickWhenReady(bot, root + "/TowerReward/RewardReady/ClaimButton");
        }
        TowerJumpLevelItem* next = NextTowerLevel(panel, data);
        if (visit_ == Visit::TowerJump && towerPlayed_ < kTowerLevelsPerVisit && next) {
            const std::string path =
                root + "/TowerLevels/Level" + std::to_string(next->levelIndex) + "/PlayButton";
            // The attempt is counted only on the frame the pacer is about to click. Counting the
            // waiting calls as well would use up a level's three tries before it was played once.
            if (pacer_.ClicksNext(path)) {
                ++towerAttempts_[next->levelIndex];
                ++towerPlayed_;
                if (EventLog* events = bot.Events()) {
                    events->Write("bot_modes", {{"tower", next->levelIndex}});
                }
            }
            return pacer_.ClickWhenReady(bot, path);
        }
        if (visit_ == Visit::TowerJump) {
            // Ending the visit before going back matters: with visit_ still on the tower and
            // levels left to play, the card branch below would open this list again.
            EndVisit();
        }
        return pacer_.ClickWhenReady(bot, root + "/BackButton");
    }
    const std::string cards = root + "/ModeList/Modes/";
    if (visit_ == Visit::TowerJump && towerPlayed_ < kTowerLevelsPerVisit) {
        return pacer_.ClickWhenReady(bot, cards + "TowerJump/PlayButton");
    }
    if (visit_ == Visit::Endless && !endlessStarted_) {
        return pacer_.ClickWhenReady(bot, cards + "Endless/PlayButton");
    }
    // Reached too when the panel is open without a visit, so a panel somebody else opened is
    // closed as well.
    EndVisit();
    return pacer_.ClickWhenReady(bot, root + "/BackButton");
}

bool AutoplayModesHandler::Handle(AutoplayBot& bot) {
    Scene& scene = bot.GetEngine().GetScene();
    GameManager* manager = bot.Manager();
    Container* container = scene.GetContainer();
    IGameDataService* data = bot.GameData();
    GameModesUI* panel = GameModesUI::Instance();
    if (!bot.Options().visitModes || !manager || !data || !panel || !bot.Bottle()) {
        return false;
    }
    const GameMode mode = GameManager::CurrentGameMode();
    const GameManager::State state = manager->CurrentState();

    // Regular levels won since the last visit.
    const int progress = data->PlayerProgressService().TotalProgress();
    // The first call has -1 here and only sets the baseline, so a save at level 40 does not count
    // as 40 fresh wins. The baseline moves in the other modes too, which keeps their gains from
    // being credited later.
    if (lastProgress_ >= 0 && progress > lastProgress_ && mode == GameMode::Normal) {
        levelsSinceVisit_ += progress - lastProgress_;
    }
    lastProgress_ = progress;

    // The end of a tower attempt: a loss bans the kicks it took on the next attempt.
    if (wasPlaying_ && state == GameManager::State::GameFinish) {
        // Cleared at once so that the finish is dealt with on one frame, though the state lasts
        // longer.
        wasPlaying_ = false;
        if (!(bot.GamePlay() && bot.GamePlay()->IsWon())) {
            // All kicks of the lost attempt are banned, not just the last, because an earlier one
            // may have led to the bad spot.
            banned_[GameManager::TowerJumpLevelIndex].insert(decisions_.begin(), decisions_.end());
        }
        decisions_.clear();
        phase_ = Phase::Waiting;
    }

    // Comes before the mode branches, which may return first and leave the popup unanswered.
    if (AnswerNickname(bot)) {
        return true;
    }
    // Tired of the run, the bot lets it end rather than buy it a second chance.
    if (mode == GameMode::Endless && endlessFrames_ > kEndlessFrames &&
        bot.Find("UI/Screens/SecondChanceScreen/Content/SecondChance")) {
        // Its decline button shows a moment after the offer.
        const std::string noThanks = "UI/Screens/SecondChanceScreen/Content/NoThanksButton";
        // True while the button is not there yet: the frame is held so that no later handler takes
        // the offer.
        return !bot.Find(noThanks) || pacer_.ClickWhenReady(bot, noThanks);
    }
    if (mode == GameMode::TowerJump && state != GameManager::State::GameFinish) {
        if (state == GameManager::State::MainMenu && AutoplayShown(panel->root)) {
            return true;  // the level list closes a frame after the level was chosen
        }
        return PlayTower(bot);
    }
    if (mode == GameMode::Endless && state == GameManager::State::GamePlay) {
        if (!endlessStarted_) {
            endlessStarted_ = true;
            endlessFrames_ = 0;
        }
        // For the first 1200 frames this is false and the kick handler plays; from the 1201st on
        // PlayTired owns the frame.
        return ++endlessFrames_ > kEndlessFrames && PlayTired(bot);
    }
    if (state != GameManager::State::MainMenu) {
        return false;
    }
    // The run is over (a new one waits): home to the regular levels, before anything starts it.
    const bool runOver = mode == GameMode::Endless && endlessStarted_;
    UIManager* ui = UIManager::Instance();
    WindowUI* top = ui ? ui->TopScreen() : nullptr;
    MainMenuUI* menu = MainMenuUI::Instance();
    if (!top || top->ScreenType() != EScreenType::MainMenuScreen || !menu ||
        bot.Find("UI/Waiting/RateUsScreen/Content") ||
        bot.Find(std::string(kAutoplayMenu) + "/ChallengesUI/Root")) {
        // Another window covers the menu. After a finished run the frame is still held, so a later
        // handler cannot start a new run before the bot has gone home.
        return runOver;
    }
    for (int i = 0; i < MainMenuUI::kPanelCount; ++i) {
        if (menu->IsPanelOpen(MainMenuUI::Panel(i))) {
            return runOver;
        }
    }
    // The other screens of the menu are their handlers' (the board opens after an endless run).
    auto* board = container->TryResolve<ILeaderboardScreen>();
    auto* tasks = container->TryResolve<IDailyTasksScreen>();
    if ((board && board->IsOpen()) || (tasks && tasks->IsOpen())) {
        return false;
    }
    if (mode == GameMode::Endless) {
        // Endless mode may be met in the menu without a visit chosen here, and is then treated as
        // one.
        if (visit_ != Visit::Endless) {
            visit_ = Visit::Endless;
        }
        if (!runOver) {
            return false;  // the kick handler starts the run
        }
        // The world switcher's button of the world the regular levels are in.
        const bool park =
            bot.World() && bot.World()->GetWorldTypeByLevelIndex(
                               data->PlayerProgressService().TotalProgress()) == WorldType::Park;
        const std::string home =
            std::string(kAutoplayMenu) + (park ? "/ParkButton" : "/HouseButton");
        // The visit ends on the click's own frame. Sooner, endlessStarted_ would be cleared,
        // runOver would turn false and the frame would go to the kick handler before the click was
        // made.
        if (pacer_.ClicksNext(home)) {
            EndVisit();
        }
        return pacer_.ClickWhenReady(bot, home);
    }
    return InMenu(bot, *panel, *data);
}

// --- the tower --------------------------------------------------------------------------------

void AutoplayModesHandler::PlanTowerKick(AutoplayBot& bot) {
    // Tries each side with a range of second taps in the flight model, scores the predicted ends
    // and taps the best at once. The world and the bottle must exist; PlayTower and Handle check
    // them before coming here.
    BottleControl& bottle = *bot.Bottle();
    FlightModel model;
    model.Capture(*bot.World(), bottle.Body());
    const FlightParams base = FlightModel::ParamsOf(bottle);
    const FlightState state = FlightModel::StateOf(bottle);
    std::vector<float> directions;
    if (TowerJumpTutorialFlags::leftTutorialEnabled) {
        directions = {-1};
    } else if (TowerJumpTutorialFlags::rightTutorialEnabled) {
        directions = {1};
    } else {
        directions = {1, -1};
    }
    // The kick itself uses one flip: with no jumps made, two flips leave room for a second tap and
    // one flip does not.
    const bool secondAllowed = state.jumps + 1 < base.flips;
    const std::set<long>& banned = banned_[GameManager::TowerJumpLevelIndex];
    float bestScore = -1e30f;
    float bestDirection = directions.front();
    int bestSecond = 0;
    for (float direction : directions) {
        FlightParams params = base;
        params.direction = direction;
        // The flights share the kick and differ by the second tap: the frames before it are
        // predicted once.
        const FlightBranches flights(model, state, params, {1});
        // Runs through 0, meaning no second tap, then 3, 4 and on to 60, which makes 59 flights a
        // side.
        for (int second = 0; second <= (secondAllowed ? 60 : 0); second += second ? 1 : 3) {
            const FlightResult r = flights.With(second ? 1 + second : 0);
            float score;
            // The scores keep the outcomes apart. A win in 90 frames gives 999910; a landing 2
            // higher with margin 0.4 and tilt 5 gives 2000 + 30 - 5 = 2025; the same landing only
            // 0.1 higher drops to -4875; a failed flight ending at height 3 gives -99970.
            if (r.outcome == FlightResult::Outcome::Win) {
                score = 1e6f - float(r.frames);
            } else if (r.outcome == FlightResult::Outcome::Landed) {
                const float gain = r.position.y - state.position.y;
                score = gain * 1000.0f + std::min(r.margin, 0.3f) * 100.0f - std::fabs(r.tilt);
                if (gain < 0.3f) {
                    score -= 5000.0f;
                }
            } else {
                score = -1e5f + r.position.y * 10.0f;
            }
            // The penalty outweighs even a win, so a predicted win that already failed ranks below
            // an untried crash. It is not a veto: when every choice is banned, the best of them is
            // still taken.
            if (banned.count(TowerBanKey(state.position.x, direction, second))) {
                score -= 1e7f;
            }
            // A tie keeps the earlier candidate, so right goes before left and a sooner tap before
            // a later one.
            if (score > bestScore) {
                bestScore = score;
                bestDirection = direction;
                bestSecond = second;
            }
        }
    }
    direction_ = bestDirection;
    // Noted before the outcome is known; Handle bans or drops it when the attempt ends.
    decisions_.insert(TowerBanKey(state.position.x, bestDirection, bestSecond));
    Log::Info("autoplay: tower kick {} at ({:.2f}, {:.2f}), second tap {} ({})",
              bestDirection > 0 ? "right" : "left", state.position.x, state.position.y, bestSecond,
              bestScore);
    const ScreenInfo& screen = bot.GetEngine().GetInput().Screen();
    // The side of the screen sets the direction: at 1080 pixels wide, right is x 810 and left is x
    // 270.
    bot.Tap({float(screen.width) * (direction_ > 0 ? 0.75f : 0.25f), float(screen.height) * 0.5f});
    phase_ = Phase::Flying;
    flightFrames_ = 0;
    secondAt_ = bestSecond ? 1 + bestSecond : 0;
}

// Returns true on every path, so later handlers stay out of the tower level even while the bot
// merely waits.
bool AutoplayModesHandler::PlayTower(AutoplayBot& bot) {
    GameManager& manager = *bot.Manager();
    BottleControl& bottle = *bot.Bottle();
    if (!bot.World() || bottle.CurrentState() == BottleControl::State::Undefined) {
        return true;
    }
    // The level has not started yet. Outside the tutorial this falls through to the code below, so
    // the first tap is already a planned kick.
    if (manager.CurrentState() == GameManager::State::MainMenu) {
        wasPlaying_ = false;
        phase_ = Phase::Waiting;
        if (TowerJumpTutorialFlags::TutorialEnabled) {
            // The first tap of the tutorial level starts it and shows the first hint.
            if (++waitFrames_ >= kStartFrames) {
                waitFrames_ = 0;
                bot.TapToPlay();
            }
            return true;
        }
    } else {
        wasPlaying_ = true;
        if (bottle.IsDead() || !bot.GamePlay() ||
            bot.GamePlay()->CurrentState() != GamePlayControl::State::Run) {
            return true;
        }
    }
    const ScreenInfo& screen = bot.GetEngine().GetInput().Screen();
    // The plan is made in mid-air from the current speed and jumps used, and replaces any second
    // tap still pending from the last one.
    if (bottle.IsFrozen() && bottle.IsInAir()) {
        // A hint holds the bottle: a moment to read it, then the kick on the side it asks for.
        phase_ = Phase::Waiting;
        if (++frozenFrames_ >= kAutoplayFrozenFrames) {
            frozenFrames_ = 0;
            PlanTowerKick(bot);
        }
        return true;
    }
    frozenFrames_ = 0;
    if (phase_ == Phase::Flying) {
        ++flightFrames_;
        // The first three frames are skipped because the bottle may not have left the ground yet,
        // which would look like a landing.
        if (flightFrames_ > 3 && !bottle.IsInAir()) {
            phase_ = Phase::Waiting;
            stillFrames_ = 0;
            waitFrames_ = 0;
            return true;
        }
        // A planned second of 10 is stored as 11, so the tap goes out on the tenth call after the
        // kick, to the same side.
        if (secondAt_ && flightFrames_ + 1 == secondAt_) {
            bot.Tap({float(screen.width) * (direction_ > 0 ? 0.75f : 0.25f),
                     float(screen.height) * 0.5f});
            secondAt_ = 0;
        }
        return true;
    }
    // A moving platform is left as soon as the bottle stands on it: it would carry it off.
    if (AutoplayReadyToKick(bot, stillFrames_, waitFrames_)) {
        stillFrames_ = 0;
        waitFrames_ = 0;
        PlanTowerKick(bot);
    }
    return true;
}

}  // namespace bh
