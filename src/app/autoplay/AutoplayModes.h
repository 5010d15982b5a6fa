// The bot in the game modes: every few regular levels, once a mode is unlocked, it opens the
// game-modes menu and plays that mode, tower jump and endless in turn. On the tower card it
// opens the level list, claims the all-stars reward when it waits, plays the first open level
// still short of three stars (a few attempts each) and plays the tower itself: it kicks left or
// right as the flight model says and answers the tower tutorial's hints on the side they ask for.
// On the endless card it starts a run, answers the nickname popup with its own name, lets the
// kick handler play the run for a while, then tires (late second taps) until the run is over,
// and goes home with the house button.
//
// Rules: only taps and clicks by path (typing its name into the focused field), a moment after
// each window appears; it owns the frame only inside its own visits and while a tower level is
// played, so the other handlers act as before otherwise. Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>

#include "app/autoplay/AutoplayBot.h"
#include "data/game_types.h"

namespace bh {

class GameModesUI;
class IGameDataService;
class TowerJumpLevelItem;

class AutoplayModesHandler final : public IAutoplayHandler {
  public:
    // Regular levels won between two visits of the modes.
    static constexpr int kLevelsBetweenVisits = 12;
    // An endless run is played well this long; then the bot tires and takes its chances, so
    // the run ends and the regular levels go on.
    static constexpr int kEndlessFrames = 20 * 60;
    static constexpr int kTowerLevelsPerVisit = 2;
    static constexpr int kAttemptsPerTowerLevel = 3;
    static constexpr const char* kNickname = "HopBot";

    const char* Name() const override { return "modes"; }
    bool Handle(AutoplayBot& bot) override;

  private:
    enum class Visit { None, TowerJump, Endless };

    bool AnswerNickname(AutoplayBot& bot);
    bool InMenu(AutoplayBot& bot, GameModesUI& panel, IGameDataService& data);
    bool ModeUnlocked(AutoplayBot& bot, IGameDataService& data, GameMode mode) const;
    TowerJumpLevelItem* NextTowerLevel(GameModesUI& panel, IGameDataService& data) const;
    bool PlayTower(AutoplayBot& bot);
    bool PlayTired(AutoplayBot& bot);
    void PlanTowerKick(AutoplayBot& bot);
    void EndVisit();

    AutoplayClickPacer pacer_;
    Visit visit_ = Visit::None;
    GameMode nextMode_ = GameMode::TowerJump;
    int lastProgress_ = -1;
    int levelsSinceVisit_ = 0;
    int towerPlayed_ = 0;
    bool endlessStarted_ = false;
    int endlessFrames_ = 0;
    int tiredFrames_ = 0;
    std::map<int, int> towerAttempts_;

    // The tower level under way.
    enum class Phase { Waiting, Flying };
    Phase phase_ = Phase::Waiting;
    int stillFrames_ = 0;
    int waitFrames_ = 0;
    int flightFrames_ = 0;
    int secondAt_ = 0;
    int frozenFrames_ = 0;
    float direction_ = 1;
    // Kicks (standing spot, side, second tap) of lost attempts, per tower level.
    std::map<int, std::set<long>> banned_;
    std::set<long> decisions_;
    bool wasPlaying_ = false;
};

}  // namespace bh
