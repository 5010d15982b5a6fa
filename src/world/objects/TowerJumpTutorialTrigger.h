// TowerJumpTutorialTrigger: shows one hint of the tower-jump tutorial. The bottle's first entry
// while the tutorial is on (TowerJumpTutorialFlags::TutorialEnabled, the first tower level until
// it is passed) and the bottle is alive shows the hint of its type (when the tutorial overlay
// exists) and freezes the bottle until the next kick, which also closes the hint. Entered while
// the tutorial is off it does nothing and stays armed.
#pragma once

#include "platform/scene.h"

namespace bh {

class IGameplayTutorials;

enum class TowerJumpTutorialType { LeftSide = 0, RightSide = 1, OffScreen = 2, Coin = 3 };

class TowerJumpTutorialTrigger : public Component {
  public:
    TowerJumpTutorialType tutorialType = TowerJumpTutorialType::LeftSide;
    Handle<GameObject> coinTransform;
    bool triggered = false;

    void Construct(Container& container) override;
    void OnTriggerEnter(Collider& other) override;

  private:
    IGameplayTutorials* tutorials_ = nullptr;
};

}  // namespace bh
