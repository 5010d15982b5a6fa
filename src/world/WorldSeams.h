// What the world builder needs from the level flow above it: the current game mode and
// challenge kind (read when a room is placed and when a revive rebuilds), the level title's
// show and tower-jump logo placement. Each is a small interface; the game binds the real ones
// (IWorldGameState in the container, ILevelTitle as a component of the title template) and the
// builder falls back to defaults that do nothing when they are absent.
//
// Rules: main thread only; implementations must not start a build from inside these calls.
#pragma once

#include "data/game_types.h"
#include "platform/math.h"

namespace bh {

class IWorldGameState {
  public:
    virtual ~IWorldGameState() = default;
    virtual GameMode CurrentGameMode() const = 0;
    virtual ChallengeType CurrentChallengeType() const = 0;
};

// On the title template's root object.
class ILevelTitle {
  public:
    virtual ~ILevelTitle() = default;
    virtual void Show() = 0;
    virtual void SetLogoPositionForTowerJump(const Vector3& position) = 0;
};

// A falling chair of a room (the room objects implement it); found in the room's hierarchy.
class IRoomChair {
  public:
    virtual ~IRoomChair() = default;
    virtual void PauseFallingChair() = 0;
    virtual void ResumeFallingChair() = 0;
};

}  // namespace bh
