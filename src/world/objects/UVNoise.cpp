#include "world/objects/UVNoise.h"

#include <cmath>

#include "platform/engine.h"

namespace bh {

void UVNoise::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void UVNoise::OnEnable() {
    mat = renderModel ? &renderModel->GetMaterial() : nullptr;
    cr = StartRoutine(*this, Noise(this));
}

void UVNoise::OnDisable() {
    cr.Stop();
}

// A routine of the component: it stops when the component is disabled or dies.
Task<> UVNoise::Noise(UVNoise* self) {
    while (true) {
        const float dt = self->GetTime().deltaTime;
        self->smX = std::fmod(self->smX + self->smoothScroll.x * dt, 1.0f);
        self->smY = std::fmod(self->smY + self->smoothScroll.y * dt, 1.0f);
        const float k = self->services_.Range(0, 1);
        // Read through the handle at every step: the renderer may be gone by now.
        self->mat = self->renderModel ? &self->renderModel->GetMaterial() : nullptr;
        if (self->mat) {
            self->mat->SetTextureOffset(
                "_MainTex", {self->uvRand.x * k + self->smX, self->uvRand.y * k + self->smY});
        }
        co_await Delay(self->frameDelay);
    }
}

}  // namespace bh
