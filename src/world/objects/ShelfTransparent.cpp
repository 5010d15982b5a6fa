/*
 * Start launches one coroutine that times both the fades and the collider. Fade only starts a
 * tween and returns, so the coroutine waits out the same duration itself to stay in step.
 */
#include "world/objects/ShelfTransparent.h"

#include "platform/engine.h"
#include "platform/tween_material.h"

namespace bh {

void ShelfTransparent::Start() {
    loop_ = StartRoutine(*this, FadeLoop(this));
}

MeshRenderer* ShelfTransparent::Renderer() {
    // An empty result is not remembered as final: the search runs again on the next fade.
    if (!renderer) {
        renderer = gameObject().GetComponentInChildren<MeshRenderer>(true);
    }
    return renderer.Get();
}

void ShelfTransparent::Fade(float to) {
    if (MeshRenderer* r = Renderer()) {
        TweenMaterialFloat(GetEngine().Tweens(), *r, 0, "_Transparency", to, fadeInOutSpeed)
            .SetEase(Ease::InOutSine);
    }
}

// The routine stops when the shelf dies or goes inactive, so `self` is alive at every resume.
Task<> ShelfTransparent::FadeLoop(ShelfTransparent* self) {
    co_await Delay(self->startDelay);
    while (true) {
        // With the default times a cycle lasts 3 + 3 + 3 + 3 = 12 seconds, and the collider is on
        // for the first 9.
        if (Collider* c = self->collider.Get()) {
            c->SetEnabled(true);
        }
        self->Fade(1);
        co_await Delay(self->fadeInOutSpeed);
        co_await Delay(self->delayBetweenFade);
        self->Fade(0);
        co_await Delay(self->fadeInOutSpeed);
        if (Collider* c = self->collider.Get()) {
            c->SetEnabled(false);
        }
        co_await Delay(self->delayBetweenFade);
    }
}

}  // namespace bh
