/*
 * Watches an object's height once a frame and turns changes between rest and motion into events.
 */
#include "gameplay/VfxOnStartStopEvent.h"

#include <cmath>

namespace bh::Vfx {

int RestWatch::Step(float y) {
    const float m = std::fabs(y - _prevYPos);
    int change = 0;
    // A change of exactly Epsilon keeps the state, and an object still from the start reports a
    // stop on its first step.
    if (m < Epsilon && !_triggered) {
        _triggered = true;
        change = -1;
    } else if (m > Epsilon && _triggered) {
        _triggered = false;
        change = 1;
    }
    _prevYPos = y;
    return change;
}

void OnStartStopEvent::Update() {
    switch (watch_.Step(transform().Position().y)) {
        case -1:
            _onStop.Invoke();
            break;
        case 1:
            _onStart.Invoke();
            break;
        default:
            break;
    }
}

}  // namespace bh::Vfx
