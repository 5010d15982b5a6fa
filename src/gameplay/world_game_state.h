// What the world builder reads of the level flow: the game manager's process-wide mode and
// challenge kind.
#pragma once

#include "gameplay/GameManager.h"
#include "world/WorldSeams.h"

namespace bh {

class GameplayWorldState final : public IWorldGameState {
  public:
    GameMode CurrentGameMode() const override { return GameManager::CurrentGameMode(); }
    ChallengeType CurrentChallengeType() const override { return GameManager::ChallengeType; }
};

}  // namespace bh
