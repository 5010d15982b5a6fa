/*
 * Turns the bottle's entry into the finish volume into GamePlayControl::FinishLevel. The live
 * level instance is preferred both in Awake and at entry, so the pointer from the container serves
 * as a fallback.
 */
#include "gameplay/FinishTrigger.h"

#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "platform/container.h"

namespace bh {

void FinishTrigger::Construct(Container& container) {
    gamePlay_ = container.TryResolve<GamePlayControl>();
}

void FinishTrigger::Awake() {
    if (GamePlayControl::Instance()) {
        gamePlay_ = GamePlayControl::Instance();
    }
    current_ = this;
}

void FinishTrigger::OnDestroy() {
    if (current_ == this) {
        current_ = nullptr;
    }
}

void FinishTrigger::OnTriggerEnter(Collider& other) {
    // The tag may sit on the collider's own object or on the body it is attached to, as with a
    // child collider.
    if (!other.gameObject().CompareTag("Player") &&
        !(other.attachedRigidbody() &&
          other.attachedRigidbody()->gameObject().CompareTag("Player"))) {
        return;
    }
    if (!GameManager::Playing) {
        return;
    }
    if (GamePlayControl* level =
            GamePlayControl::Instance() ? GamePlayControl::Instance() : gamePlay_) {
        level->FinishLevel();
    }
    // The confetti bursts on every counted entry, also when the attempt is already won.
    ++bursts_;
}

}  // namespace bh
