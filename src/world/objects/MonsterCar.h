// MonsterCar: a monster truck that carries the bottle. The first contact switches its light on,
// drives it to the destination's x in `duration` seconds, turns each wheel by `duration` x 360
// degrees meanwhile and counts the daily task "activateObj". Every contact makes the bottle ride
// it, resets the bottle's jumps and plays "monster_truck"; the end of a contact lets the bottle
// go and switches the light off.
//
// Rules: it moves once per build of its room; a disable switches the light off, kills the move
// and the wheels, and lets it move again after a re-enable.
#pragma once

#include <vector>

#include "platform/scene.h"
#include "platform/tween.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class MonsterCar : public Component {
  public:
    Transform* thisTransform = nullptr;
    std::vector<Handle<GameObject>> wheels;
    Handle<GameObject> carLight;
    Handle<GameObject> destination;
    float duration = 3;

    // Run time.
    bool moving = false;
    float startTime = 0;
    Vector3 startPosition{};
    Vector3 currentPosition{};
    Tween moveTween;
    std::vector<Tween> rotateTweens;

    void Construct(Container& container) override;
    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

  private:
    RoomObjectServices services_;
};

}  // namespace bh
