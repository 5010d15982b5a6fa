// Vfx::OnStartStopEvent: raises _onStop when its object comes to rest (its height changed by
// less than Epsilon since the last frame) and _onStart when it moves again (more than Epsilon).
// Each reaction runs once per change; the watch starts at the object's height.
#pragma once

#include "platform/event.h"
#include "platform/scene.h"

namespace bh::Vfx {

// The rest/motion watch both start/stop components share. Step returns +1 when the object
// started moving, -1 when it stopped, 0 otherwise.
struct RestWatch {
    static constexpr float Epsilon = 0.01f;
    bool _triggered = false;
    float _prevYPos = 0;
    int Step(float y);
};

class OnStartStopEvent : public Component {
  public:
    static constexpr float Epsilon = RestWatch::Epsilon;
    Event<> _onStart;
    Event<> _onStop;

    void Awake() override { watch_._prevYPos = transform().Position().y; }
    void Update() override;
    bool Triggered() const { return watch_._triggered; }

  private:
    RestWatch watch_;
};

}  // namespace bh::Vfx
