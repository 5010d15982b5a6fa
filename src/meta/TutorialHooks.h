// The tutorials as the bottle, the level flow and the room triggers call them: forwarded to the
// live tower-jump overlay (TowerJumpTutorial::Instance) and to the double-jump hook
// (DoubleJumpTutorial::ShowDoubleJumpTutorial). Bound in the container as IGameplayTutorials.
//
// Rules: a call without its overlay does nothing; the double-jump hook is raised only when an
// overlay listens. Main thread only.
#pragma once

#include "gameplay/gameplay_seams.h"

namespace bh {

class TutorialHooks final : public IGameplayTutorials {
  public:
    void DisableTowerJumpTutorial() override;
    void ShowTowerJumpLeftTutorial() override;
    void ShowDoubleJumpTutorial(bool show) override;
    bool HasDoubleJumpTutorial() const override;
    bool HasTowerJumpTutorial() const override;
    void ShowTowerJumpRightTutorial() override;
    void ShowTowerJumpOffScreenTutorial() override;
    void ShowTowerJumpCoinTutorial(const Vector3& coinPosition) override;
};

}  // namespace bh
