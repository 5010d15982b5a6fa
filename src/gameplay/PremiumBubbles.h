// PremiumBubbles: while enabled, a copy of the bubbles template follows the component's position
// and rotation (as a root object, not a child, so the bubbles do not spin with the bottle);
// disabling or destroying the component destroys the copy.
#pragma once

#include <string>

#include "platform/scene.h"

namespace bh {

class PremiumBubbles : public Component {
  public:
    // The template name of the bubbles in the container.
    std::string premiumBubblesPrefab;
    Handle<GameObject> premiumBubblesInstance;

    void Construct(Container& container) override { container_ = &container; }
    void OnEnable() override;
    void Update() override;
    void OnDisable() override { DestroyCopy(); }
    void OnDestroy() override { DestroyCopy(); }

  private:
    void DestroyCopy();
    Container* container_ = nullptr;
};

}  // namespace bh
