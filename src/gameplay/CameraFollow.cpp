/*
 * Places the rig from the target's position in LateUpdate and adds the movement since lastPosition
 * to the travelled total. The two alignments seat the rig anew, store the mode that LateUpdate
 * branches on and set lastPosition, from which the next step is measured. Start may rescale
 * offset, which the alignments and the follow both read.
 */
#include "gameplay/CameraFollow.h"

#include <algorithm>

#include "gameplay/BottleControl.h"
#include "gameplay/FinishTrigger.h"
#include "gameplay/GameManager.h"
#include "platform/engine.h"
#include "world/WorldControl.h"

namespace bh {

void CameraFollow::Awake() {
    instance_ = this;
}

// The mode kept from the last alignment picks the one to run, which then refreshes it from
// GameManager.
void CameraFollow::OnEnable() {
    instance_ = this;
    if (currentGameMode == GameMode::TowerJump) {
        AlignForTowerJump();
    } else {
        Align();
    }
}

void CameraFollow::Start() {
    if (!offsetByAspect) {
        return;
    }
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    if (screen.width <= 0 || screen.height <= 0 || sourceAspect.x == 0) {
        return;
    }
    // Reference ratio over screen ratio: 1080 x 1920 against a 1080 x 2400 screen gives 1.778 /
    // 2.222 = 0.8, so a taller screen shrinks the offset.
    const float a =
        (sourceAspect.y / sourceAspect.x) / (float(screen.height) / float(screen.width));
    offset = offset * a;
}

void CameraFollow::OnDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

Transform* CameraFollow::Target() const {
    if (GameObject* go = trackingObject.Get()) {
        return &go->transform();
    }
    BottleControl* bottle = BottleControl::Instance();
    return bottle ? &bottle->transform() : nullptr;
}

void CameraFollow::Align() {
    Vector3 p = transform().Position();
    if (Transform* target = Target()) {
        p.x = target->Position().x;
    }
    p.y = kHeight;
    transform().SetPosition(p);
    // The follow will put the rig at target minus offset, so the same subtraction keeps this move
    // out of the total: target x 10 and offset x 2 store 8, and the next step lands on 8 and adds
    // 0.
    lastPosition = p - offset;
    currentGameMode = GameManager::CurrentGameMode();
}

void CameraFollow::AlignForTowerJump() {
    currentGameMode = GameManager::CurrentGameMode();
    Vector3 p = transform().Position();
    p.x = cameraPosition.x;
    p.y = kHeight;
    transform().SetPosition(p);
    lastPosition = p - offset;
    BottleControl::TeleportSkipFrames = 1;
}

void CameraFollow::LateUpdate() {
    Transform* target = Target();
    if (!target) {
        return;
    }
    Vector3 p = transform().Position();
    if (currentGameMode != GameMode::TowerJump) {
        p.x = target->Position().x - offset.x;
        transform().SetPosition(p);
        totalTraveled_ += p.x - lastPosition.x;
        lastPosition = p;
        return;
    }
    if (FinishTrigger* finish = FinishTrigger::Current();
        finish && p.y > finish->transform().Position().y) {
        // Leaving here also freezes lastPosition and the travelled total.
        return;
    }
    const float goal = target->Position().y - offset.y;
    p.y = std::max(p.y, goal);
    if (WorldControl* world = WorldControl::Instance()) {
        p.x = world->CameraPoint().x;
    }
    transform().SetPosition(p);
    totalTraveled_ += p.y - lastPosition.y;
    lastPosition = p;
}

}  // namespace bh
