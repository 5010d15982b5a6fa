// MonsterCar: a monster truck that carries the bottle (CarrierCar, sound "monster_truck"). When
// it starts to move its light comes on, each wheel turns by `duration` x 360 degrees meanwhile
// and the daily task "activateObj" is counted; the end of a contact switches the light off.
//
// Rules: as CarrierCar's; a disable also switches the light off.
#pragma once

#include <vector>

#include "world/objects/CarrierCar.h"

namespace bh {

class MonsterCar : public CarrierCar {
  public:
    std::vector<Handle<GameObject>> wheels;
    Handle<GameObject> carLight;

  protected:
    const char* ContactSound() const override { return "monster_truck"; }
    void MoveStarted() override;
    void BottleLeft() override { Light(false); }
    void Stopping() override { Light(false); }

  private:
    void Light(bool on);
};

}  // namespace bh
