// Vfx::ToggleActiveOnStop: switches _target on when its object comes to rest and off when it
// moves again (the same watch as OnStartStopEvent).
#pragma once

#include "gameplay/VfxOnStartStopEvent.h"

namespace bh::Vfx {

class ToggleActiveOnStop : public Component {
  public:
    static constexpr float Epsilon = RestWatch::Epsilon;
    Handle<GameObject> _target;

    void Awake() override { watch_._prevYPos = transform().Position().y; }
    void Update() override;

  private:
    RestWatch watch_;
};

}  // namespace bh::Vfx
