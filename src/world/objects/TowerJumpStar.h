// TowerJumpStar: a star of a tower-jump level. The bottle's first entry hides the star, shows its
// pick-up effect, adds one to GameManager::TowerJumpStars (the level's rating) and refreshes the
// HUD's star row. Later entries do nothing.
#pragma once

#include "platform/scene.h"

namespace bh {

class IGameplayHud;

class TowerJumpStar : public Component {
  public:
    Handle<GameObject> root;
    Handle<GameObject> vfx;
    bool triggered = false;

    void Construct(Container& container) override;
    void OnTriggerEnter(Collider& other) override;

  private:
    IGameplayHud* hud_ = nullptr;
};

}  // namespace bh
