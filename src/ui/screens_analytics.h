// The analytics calls of the level-end screens: a lost attempt shown, a level tried (finished or
// skipped), the extra-reward tap. The default sends nothing, so the screens run on their own
// (tests, a scene without analytics) until the application binds the real front end.
//
// Rules: main thread. Resolved from the container when a window is injected; unbound means the
// process-wide default.
#pragma once

#include <string>

namespace bh {

class IScreensAnalytics {
  public:
    virtual ~IScreensAnalytics() = default;
    // The game-over screen opened after a lost attempt (any mode).
    virtual void LevelFailed() {}
    // A won regular level shown (finished) or a level skipped (not finished).
    virtual void LevelTry(bool finished) {}
    // The extra-gems offer of a won level was tapped (before its ad).
    virtual void CompleteScreenRewardClick(int amount) {}
    // The level-complete window's buttons: the multiplied reward ("X2", "X3", "X5"), the next
    // button and the decline button.
    virtual void CompleteScreenMultiplierClick(const std::string& multiplier) {}
    virtual void CompleteScreenNextClick() {}
    virtual void CompleteScreenNoThanksClick() {}

    static IScreensAnalytics& Null() {
        static IScreensAnalytics instance;
        return instance;
    }
};

}  // namespace bh
