/*
 * Player entries start the drive and attach the bottle, and exits release it. The drive is held in
 * `tweener` and `moving`, and both disabling and a revive end it through StopMove.
 */
#include "world/objects/SkateboardMover.h"

#include "gameplay/GameManager.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bh {

void SkateboardMover::Awake() {
    DestinationCarrier::Awake();
    localPosition = thisTransform->LocalPosition();
}

void SkateboardMover::OnEnable() {
    reviveHandler_ = GameManager::EndlessReviveAction().Add([this] { ResetSkateboard(); });
}

void SkateboardMover::OnDisable() {
    reviveHandler_.Disconnect();
    StopMove();
}

void SkateboardMover::OnDestroy() {
    reviveHandler_.Disconnect();
}

void SkateboardMover::StopMove() {
    // The completion handler covers a normal arrival; a drive cut short has its sound stopped
    // here.
    if (tweener.IsActive()) {
        tweener.Kill();
        services_.Stop("skateboard_rolling");
    }
    // Cleared even when no tween is active, so the next player entry can start a new drive.
    moving = false;
}

void SkateboardMover::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) {
        return;
    }
    if (!moving) {
        tweener = StartDrive().OnComplete([this] { services_.Stop("skateboard_rolling"); });
    }
    CarryBottle(*thisTransform);
    services_.Play("skateboard_rolling");
}

void SkateboardMover::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) {
        ReleaseBottle(*thisTransform);
    }
}

void SkateboardMover::ResetSkateboard() {
    if (IsDestroyed()) {
        return;
    }
    Log::Info("ResetSkateboard");
    // The drive is stopped before the position is restored, or a running tween would move the
    // board away again.
    StopMove();
    thisTransform->SetLocalPosition(localPosition);
}

}  // namespace bh
