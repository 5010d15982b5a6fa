/*
 * Turns the background image on or off one frame after a request from the static entry point or
 * the key.
 */
#include "ads/BannerBackground.h"

#include "platform/async.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace bh {

void BannerBackground::ToggleInstance(bool on) {
    if (instance_) {
        instance_->ToggleBackground(on);
    }
}

void BannerBackground::Awake() {
    instance_ = this;
}

void BannerBackground::OnDestroy() {
    // An older component destroyed after a newer one's Awake must not unregister the newer one.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void BannerBackground::Update() {
    if (GetEngine().GetInput().GetKeyDown("B")) {
        ToggleBackground(true);
    }
}

void BannerBackground::ToggleBackground(bool on) {
    // Passed as parameters, not captures: the coroutine outlives the temporary lambda, but
    // parameters are copied into its frame.
    StartRoutine(*this, [](BannerBackground* self, bool show) -> Task<> {
        co_await NextFrame();
        if (self->backgroundImage && self->backgroundImage->gameObject().ActiveSelf() != show) {
            self->backgroundImage->gameObject().SetActive(show);
        }
    }(this, on));
}

}  // namespace bh
