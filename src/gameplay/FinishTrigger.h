// The finish volume at the end of a level: the bottle ("Player") entering it while
// GameManager::Playing wins the attempt.
//
// Rules: Current is the finish of the current level (the last one created; cleared when it is
// destroyed). The confetti count is kept for the effect; no particle system exists yet.
#pragma once

#include "platform/physics.h"
#include "platform/scene.h"

namespace bh {

class GamePlayControl;

class FinishTrigger : public Component {
  public:
    int confettisAmount = 100;

    static FinishTrigger* Current() { return current_; }

    void Construct(Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

    // Entries that counted (confetti bursts), for tests.
    int Bursts() const { return bursts_; }

  private:
    GamePlayControl* gamePlay_ = nullptr;
    int bursts_ = 0;
    static inline FinishTrigger* current_ = nullptr;
};

}  // namespace bh
