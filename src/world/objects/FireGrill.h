// FireGrill: a grill whose flames burn the bottle. `startDelay` seconds after it starts, a flame
// cycle runs every 3 s: the flame plays, "grill_flame" plays at the grill, and a burning window
// opens 0.5 s into the flame and closes when the flame's start lifetime is over (at most at the
// next flame). A bottle inside the trigger while a window is open burns (OnTouchedFireGrill),
// once: both flags are cleared when it does.
//
// Rules: the cycle runs on the grill's own clock (the scaled frame time added in Update), so
// windows fall on the same frames in every run. The clock starts with the grill's Start.
#pragma once

#include "platform/render.h"
#include "world/objects/RoomProp.h"

namespace bh {

class FireGrill : public RoomProp {
  public:
    static constexpr float kCycleSeconds = 3.0f;
    static constexpr float kWindowOpensAfter = 0.5f;

    FireGrill() : RoomProp("FireGrill") {}

    Handle<ParticleSystem> flame;
    float startDelay = 0;

    bool PlayerEnteredTrigger() const { return playerEnteredTrigger_; }
    bool IsTriggerActive() const { return isTriggerActive_; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    float WindowCloses() const;

    bool playerEnteredTrigger_ = false;
    bool isTriggerActive_ = false;
    double clock_ = 0;
    long cycle_ = -1;         // the last flame started
    long clearedCycle_ = -1;  // the flame whose window a burn closed
};

}  // namespace bh
