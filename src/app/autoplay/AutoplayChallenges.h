// The bot on the challenges screen: from the main menu it opens the screen when an open
// challenge without a best result waits and a life is left, starts that challenge (the kick
// handler plays it), and when it comes back to the screen claims a chapter prize that waits,
// collects it, tries the next challenge or goes back to the menu. Out of lives, it watches the
// refill popup's ad when one is offered, else closes the popup.
//
// Rules: only clicks by path, a moment after each window appears, on controls a player can see:
// a card or prize button outside the chapter list's view is first dragged into it, as a finger
// would (pointer down, a slow move, a moment held still, up), and clicked once the list is at
// rest. At most two attempts per challenge in a run, so a challenge the bot cannot win does not
// hold it. Main thread only.
#pragma once

#include <map>
#include <string>

#include "app/autoplay/AutoplayMenuVisit.h"
#include "platform/math.h"

namespace bh {

class Challenge;
class ChallengesUI;
class RectTransform;

class AutoplayChallengesHandler final : public IAutoplayHandler {
  public:
    static constexpr int kMaxAttempts = 2;

    const char* Name() const override { return "challenges"; }
    bool Handle(AutoplayBot& bot) override;

  private:
    // The card the bot would play next; null when none.
    Challenge* NextCard(ChallengesUI& screen) const;
    // True while the bot drags the list holding `target` (or waits for it to settle) to bring
    // the target fully into view; false once it is in view and the list is still.
    bool ScrollIntoView(AutoplayBot& bot, const RectTransform& target);
    bool StepDrag(AutoplayBot& bot);

    // A drag gesture in progress, in screen pixels (frame -1: none).
    struct Drag {
        Vector2 from, to;
        int frame = -1;
    };
    Drag drag_;

    std::map<int, int> attempts_;
    AutoplayMenuVisit visit_;
};

// The scene path of a card's control ("StartButton") on the challenges screen.
std::string ChallengeCardPath(const Challenge& card, const std::string& control);

}  // namespace bh
