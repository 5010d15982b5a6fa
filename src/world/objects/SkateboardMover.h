// SkateboardMover: a skateboard that rolls away with the bottle. The first entry of the bottle
// into its trigger starts its drive to the destination (DestinationCarrier); when it gets there
// every playing "skateboard_rolling" stops. Every entry makes the bottle ride it and plays
// "skateboard_rolling" (its jumps are not reset); the bottle's exit lets it go. An endless revive
// (GameManager::EndlessReviveAction) puts the skateboard back where it was created and stops it.
//
// Rules: the revive handler is added on enable and removed on disable and destruction, so a
// skateboard is reset once per revive and never after its room is gone. Whenever the move is
// killed, the rolling sound stops with it.
#pragma once

#include "platform/event.h"
#include "platform/tween.h"
#include "world/objects/DestinationCarrier.h"

namespace bh {

class SkateboardMover : public DestinationCarrier {
  public:
    // Run time.
    Vector3 localPosition{};
    Tween tweener;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void ResetSkateboard();

  private:
    void StopMove();
    ScopedConnection reviveHandler_;
};

}  // namespace bh
