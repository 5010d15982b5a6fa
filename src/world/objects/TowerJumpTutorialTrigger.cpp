/*
 * An entry passes a row of checks, spends the trigger, asks the tutorial service for the matching
 * hint and then freezes the bottle.
 */
#include "world/objects/TowerJumpTutorialTrigger.h"

#include "gameplay/BottleControl.h"
#include "gameplay/gameplay_seams.h"
#include "platform/container.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

void TowerJumpTutorialTrigger::Construct(Container& container) {
    tutorials_ = container.TryResolve<IGameplayTutorials>();
}

void TowerJumpTutorialTrigger::OnTriggerEnter(Collider& other) {
    BottleControl* bottle = BottleControl::Instance();
    // These checks come before `triggered` is set, so a dead bottle or another collider does not
    // use up the hint.
    if (!TowerJumpTutorialFlags::TutorialEnabled || triggered || !bottle || bottle->IsDead() ||
        !IsPlayer(other)) {
        return;
    }
    triggered = true;
    if (tutorials_ && tutorials_->HasTowerJumpTutorial()) {
        switch (tutorialType) {
            case TowerJumpTutorialType::LeftSide:
                tutorials_->ShowTowerJumpLeftTutorial();
                break;
            case TowerJumpTutorialType::RightSide:
                tutorials_->ShowTowerJumpRightTutorial();
                break;
            case TowerJumpTutorialType::OffScreen:
                tutorials_->ShowTowerJumpOffScreenTutorial();
                break;
            case TowerJumpTutorialType::Coin:
                // The hint takes a position, not an object, so it gets the place where the coin
                // target is at this moment.
                tutorials_->ShowTowerJumpCoinTutorial(
                    coinTransform ? coinTransform->transform().Position() : transform().Position());
                break;
        }
    }
    // Outside the overlay check, so the bottle is frozen even when no hint could be shown.
    bottle->Freeze();
}

}  // namespace bh
