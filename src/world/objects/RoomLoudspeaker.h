// RoomLoudspeaker: a loudspeaker that booms when the bottle lands on it: every contact of the
// bottle sets its animator's trigger "Loudspeaker" and asks the game manager for one of its
// loudspeaker sounds (GameManager::PlayLoudspeaker, which skips it when one played recently).
#pragma once

#include "platform/animator.h"
#include "world/objects/RoomProp.h"

namespace bh {

class GameManager;

class RoomLoudspeaker : public RoomProp {
  public:
    RoomLoudspeaker() : RoomProp("RoomLoudspeaker") {}

    Handle<Animator> animator;  // on this object when empty

    void Construct(Container& container) override;
    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    GameManager* manager_ = nullptr;
};

}  // namespace bh
