// The bot on the weekly leaderboard: from the main menu, once an endless run was played, it
// opens the board when it has not looked at it in this run or its week's record changed since it
// last did, takes a weekly reward that waits on the reward panel, and goes back. A board left
// open (the game-over screen opens it after an endless run) is handled the same way. Each visit
// is written to the event log as "bot_leaderboard" with the rank seen and the reward taken.
//
// Rules: only clicks by path, a moment after the board appears, on a leaderboard button nothing
// covers; at most one visit per stay in the main menu. An open board is closed before the other
// handlers act (the bot asks this handler first). Main thread only.
#pragma once

#include <string>

#include "app/autoplay/AutoplayMenuVisit.h"

namespace bh {

class AutoplayLeaderboardHandler final : public IAutoplayHandler {
  public:
    const char* Name() const override { return "leaderboard"; }
    bool Handle(AutoplayBot& bot) override;

  private:
    AutoplayMenuVisit visit_;
    bool logged_ = false;  // this visit was written to the log
    bool seenOnce_ = false;
    float lastSeenRecord_ = -1;
};

}  // namespace bh
