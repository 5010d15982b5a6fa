// CopCar: a police car that carries the bottle (CarrierCar, sound "police_car"). When it starts
// to move its red light comes on and the lights flash red and blue (0.2 s each); the end of a
// contact stops the flashing after the current blue phase.
//
// Rules: as CarrierCar's; a disable also stops the lights.
#pragma once

#include "platform/async.h"
#include "world/objects/CarrierCar.h"

namespace bh {

class CopCar : public CarrierCar {
  public:
    Handle<GameObject> redLight;
    Handle<GameObject> blueLight;

    // Run time.
    bool lightsOn = false;

  protected:
    const char* ContactSound() const override { return "police_car"; }
    void MoveStarted() override;
    void BottleLeft() override { lightsOn = false; }
    void Stopping() override { lightsOn = false; }

  private:
    static Task<> Lights(CopCar* self);
};

}  // namespace bh
