// CarrierCar: what the police car and the monster truck share. The first contact of the bottle
// starts the car's drive to its destination (DestinationCarrier). Every contact makes the bottle
// ride the car, resets the bottle's jumps (it may be kicked again at once) and plays the car's
// sound; the end of a contact lets the bottle go. Each car adds its lights (and wheels) through the
// hooks.
//
// Rules: the car moves once per build of its room (at the destination it stays). A disable runs
// the car's stop hook, kills the move and the wheel turns, and the car may move again after a
// re-enable.
#pragma once

#include <vector>

#include "platform/tween.h"
#include "world/objects/DestinationCarrier.h"

namespace bh {

class CarrierCar : public DestinationCarrier {
  public:
    // Run time.
    Tween moveTween;
    std::vector<Tween> rotateTweens;

    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

  protected:
    virtual const char* ContactSound() const = 0;
    // The move has just started (its tween is running).
    virtual void MoveStarted() {}
    // The bottle's contact ended and it was let go.
    virtual void BottleLeft() {}
    // The car is disabled; the move is killed right after.
    virtual void Stopping() {}
};

}  // namespace bh
