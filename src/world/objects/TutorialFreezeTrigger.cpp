/*
 * A player entry first passes the tower-jump check, where that mode applies, and then spends the
 * trigger. Freezing the bottle, showing the hint and pausing the chair are independent, so a
 * missing one does not hold back the others.
 */
#include "world/objects/TutorialFreezeTrigger.h"

#include "data/game_data_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "gameplay/gameplay_seams.h"
#include "platform/container.h"
#include "world/objects/FaillingChair.h"

namespace bh {

void TutorialFreezeTrigger::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
    tutorials_ = container.TryResolve<IGameplayTutorials>();
}

void TutorialFreezeTrigger::Start() {
    chair = gameObject().GetComponentInParent<FaillingChair>();
}

void TutorialFreezeTrigger::OnTriggerEnter(Collider& other) {
    if (triggered || !IsPlayer(other)) {
        return;
    }
    // Both early returns leave `triggered` false, so without game data the trigger stays armed.
    if (GameManager::CurrentGameMode() == GameMode::TowerJump) {
        if (!services_.gameData) {
            return;
        }
        ITowerJumpMode& tower = services_.gameData->TowerJumpMode();
        if (tower.TowerJumpSecondTutorialPassed()) {
            return;
        }
        // Set as the hint is about to appear, so having met the trigger once already counts as
        // passed.
        tower.SetTowerJumpSecondTutorialPassed(true);
    }
    triggered = true;
    if (BottleControl* bottle = BottleControl::Instance()) {
        bottle->Freeze();
    }
    if (tutorials_) {
        tutorials_->ShowDoubleJumpTutorial(true);
    }
    if (FaillingChair* c = chair.Get()) {
        c->PauseFallingChair();
    }
}

}  // namespace bh
