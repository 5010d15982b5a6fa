// The bot on the challenges screen: from the main menu it opens the screen when an open
// challenge without a best result waits and a life is left, starts that challenge (the kick
// handler plays it), and when it comes back to the screen claims a chapter prize that waits,
// collects it, tries the next challenge or goes back to the menu. Out of lives, it watches the
// refill popup's ad when one is offered, else closes the popup.
//
// Rules: only clicks by path, a moment after each window appears; at most two attempts per
// challenge in a run, so a challenge the bot cannot win does not hold it. Main thread only.
#pragma once

#include <map>
#include <string>

#include "app/autoplay/AutoplayBot.h"

namespace bh {

class Challenge;
class ChallengesUI;

class AutoplayChallengesHandler final : public IAutoplayHandler {
  public:
    static constexpr int kMaxAttempts = 2;
    static constexpr int kClickDelayFrames = 30;

    const char* Name() const override { return "challenges"; }
    bool Handle(AutoplayBot& bot) override;

  private:
    // The card the bot would play next; null when none.
    Challenge* NextCard(ChallengesUI& screen) const;
    bool ClickWhenReady(AutoplayBot& bot, const std::string& path);

    std::map<int, int> attempts_;
    std::string waitingOn_;
    int frames_ = 0;
    bool visitedThisMenu_ = false;
};

// The scene path of a card's control ("StartButton") on the challenges screen.
std::string ChallengeCardPath(const Challenge& card, const std::string& control);

}  // namespace bh
