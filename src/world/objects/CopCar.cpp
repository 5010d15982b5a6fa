#include "world/objects/CopCar.h"

namespace bh {

namespace {
void Show(const Handle<GameObject>& go, bool on) {
    if (go) {
        go->SetActive(on);
    }
}
}  // namespace

void CopCar::MoveStarted() {
    Show(redLight, true);
    StartRoutine(*this, Lights(this));
}

// Stops with the car (the routine dies with its component), so `self` is alive at each resume.
Task<> CopCar::Lights(CopCar* self) {
    self->lightsOn = true;
    while (self->lightsOn) {
        Show(self->redLight, true);
        Show(self->blueLight, false);
        co_await Delay(0.2);
        Show(self->redLight, false);
        Show(self->blueLight, true);
        co_await Delay(0.2);
    }
}

}  // namespace bh
