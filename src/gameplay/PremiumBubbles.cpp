/*
 * Creates a separate bubbles object on enable, copies this component's pose to it each frame, and
 * removes it through DestroyCopy.
 */
#include "gameplay/PremiumBubbles.h"

#include "platform/container.h"

namespace bh {

void PremiumBubbles::OnEnable() {
    // A copy that still exists is kept, so enabling twice does not make a second one.
    if (!container_ || premiumBubblesPrefab.empty() || premiumBubblesInstance) {
        return;
    }
    if (GameObject* copy = container_->Instantiate(premiumBubblesPrefab)) {
        copy->transform().SetPosition(transform().Position());
        copy->transform().SetRotation(transform().Rotation());
        premiumBubblesInstance = copy;
    }
}

void PremiumBubbles::Update() {
    if (GameObject* copy = premiumBubblesInstance.Get()) {
        copy->transform().SetPosition(transform().Position());
        copy->transform().SetRotation(transform().Rotation());
    }
}

void PremiumBubbles::DestroyCopy() {
    if (GameObject* copy = premiumBubblesInstance.Get()) {
        GetScene().Destroy(*copy);
    }
    // With the handle emptied, a second call destroys nothing and the next OnEnable can create a
    // new copy.
    premiumBubblesInstance.Reset();
}

}  // namespace bh
