#include "world/objects/MonsterCar.h"

#include "gameplay/BottleControl.h"
#include "platform/engine.h"

namespace bh {

void MonsterCar::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void MonsterCar::Awake() {
    if (!thisTransform) {
        thisTransform = &transform();
    }
}

void MonsterCar::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (!moving) {
        if (carLight) {
            carLight->SetActive(true);
        }
        moving = true;
        startTime = static_cast<float>(GetTime().time);
        startPosition = thisTransform->Position();
        const float x = destination ? destination->transform().Position().x : startPosition.x;
        TweenManager& tweens = GetEngine().Tweens();
        moveTween =
            tweens.MoveX(*thisTransform, x, duration).SetEase(Ease::InOutSine).OnUpdate([this] {
                currentPosition = thisTransform->Position();
            });
        for (const auto& w : wheels) {
            if (GameObject* wheel = w.Get()) {
                Vector3 e = wheel->transform().LocalEulerAngles();
                rotateTweens.push_back(tweens
                                           .LocalRotate(wheel->transform(),
                                                        {e.x, e.y, duration * 360.0f}, duration,
                                                        RotateMode::FastBeyond360)
                                           .SetEase(Ease::InOutSine));
            }
        }
        services_.CountActivatedObject();
    }
    CarryBottle(*thisTransform);
    if (BottleControl* bottle = BottleControl::Instance()) {
        bottle->ResetJumps();
    }
    services_.Play("monster_truck");
}

void MonsterCar::OnCollisionExit(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    ReleaseBottle(*thisTransform);
    if (carLight) {
        carLight->SetActive(false);
    }
}

void MonsterCar::OnDisable() {
    if (carLight) {
        carLight->SetActive(false);
    }
    moveTween.Kill();
    for (Tween& t : rotateTweens) {
        t.Kill();
    }
    rotateTweens.clear();
    moving = false;
}

}  // namespace bh
