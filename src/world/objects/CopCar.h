// CopCar: a police car that carries the bottle. The first contact switches its red light on and
// drives the car's world x to the destination's x in `duration` seconds (y and z kept) while the
// lights flash red and blue (0.2 s each). Every contact makes the bottle ride the car, resets the
// bottle's jumps (it may be kicked again at once) and plays "police_car"; the end of a contact
// lets the bottle go and stops the flashing after the current blue phase.
//
// Rules: the car moves once per build of its room (at the destination it stays). A disable stops
// the lights and kills the move, and the car may move again after a re-enable.
#pragma once

#include <vector>

#include "platform/async.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class CopCar : public Component {
  public:
    Transform* thisTransform = nullptr;
    Handle<GameObject> redLight;
    Handle<GameObject> blueLight;
    Handle<GameObject> destination;
    float duration = 3;

    // Run time.
    bool moving = false;
    float startTime = 0;
    Vector3 startPosition{};
    Vector3 currentPosition{};
    Tween moveTween;
    std::vector<Tween> rotateTweens;
    bool lightsOn = false;

    void Construct(Container& container) override;
    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

  private:
    static Task<> Lights(CopCar* self);
    RoomObjectServices services_;
};

}  // namespace bh
