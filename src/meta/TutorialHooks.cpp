/*
 * Passes each tutorial call on to whichever overlay is live. The tower-jump overlay is looked up
 * again at every call and no pointer is kept, so it may be created or destroyed between calls. The
 * double-jump side goes through an event instead, and needs no pointer to its overlay.
 */
#include "meta/TutorialHooks.h"

#include "meta/DoubleJumpTutorial.h"
#include "meta/TowerJumpTutorial.h"

namespace bh {

void TutorialHooks::DisableTowerJumpTutorial() {
    if (TowerJumpTutorial* t = TowerJumpTutorial::Instance()) {
        t->DisableTutorial();
    }
}

void TutorialHooks::ShowTowerJumpLeftTutorial() {
    if (TowerJumpTutorial* t = TowerJumpTutorial::Instance()) {
        t->ShowLeftTutorial();
    }
}

void TutorialHooks::ShowTowerJumpRightTutorial() {
    if (TowerJumpTutorial* t = TowerJumpTutorial::Instance()) {
        t->ShowRightTutorial();
    }
}

void TutorialHooks::ShowTowerJumpOffScreenTutorial() {
    if (TowerJumpTutorial* t = TowerJumpTutorial::Instance()) {
        t->ShowOffScreenTutorial();
    }
}

void TutorialHooks::ShowTowerJumpCoinTutorial(const Vector3& coinPosition) {
    if (TowerJumpTutorial* t = TowerJumpTutorial::Instance()) {
        t->ShowCoinTutorial(coinPosition);
    }
}

bool TutorialHooks::HasTowerJumpTutorial() const {
    return TowerJumpTutorial::Instance() != nullptr;
}

void TutorialHooks::ShowDoubleJumpTutorial(bool show) {
    if (DoubleJumpTutorial::ShowDoubleJumpTutorial().HasListeners()) {
        DoubleJumpTutorial::ShowDoubleJumpTutorial().Invoke(show);
    }
}

// A listener on the event is what counts as having the overlay, the same test that decides whether
// ShowDoubleJumpTutorial raises it.
bool TutorialHooks::HasDoubleJumpTutorial() const {
    return DoubleJumpTutorial::ShowDoubleJumpTutorial().HasListeners();
}

}  // namespace bh
