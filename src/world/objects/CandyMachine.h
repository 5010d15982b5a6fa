// CandyMachine: a vending machine that spills sweets when anything hits it, the bottle or not:
// every contact plays its emitter and starts a timer of its own that stops the emitter
// `timeToTurnOn` ms later (timers die with the machine).
#pragma once

#include "platform/render.h"
#include "world/objects/RoomProp.h"

namespace bh {

class CandyMachine : public RoomProp {
  public:
    CandyMachine() : RoomProp("CandyMachine") {}

    Handle<ParticleSystem> emitter;
    int timeToTurnOn = 5000;  // ms

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace bh
