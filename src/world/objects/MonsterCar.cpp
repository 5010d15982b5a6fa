/*
 * Adds the truck's light and wheel spin to the carrier's hooks; the light goes on when the drive
 * starts and off when the bottle leaves or the car stops.
 */
#include "world/objects/MonsterCar.h"

#include "platform/engine.h"

namespace bh {

void MonsterCar::Light(bool on) {
    if (carLight) {
        carLight->SetActive(on);
    }
}

void MonsterCar::MoveStarted() {
    Light(true);
    TweenManager& tweens = GetEngine().Tweens();
    for (const auto& w : wheels) {
        if (GameObject* wheel = w.Get()) {
            // x and y stay as they are and z gets the whole spin: a duration of 3 gives 1080
            // degrees, three turns. FastBeyond360 keeps the full turns that a shortest-way
            // rotation would drop.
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

}  // namespace bh
