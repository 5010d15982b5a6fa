// BottleBlackEffect: the burnt tint. ApplyEffect saves the "_Color" of every material of every
// collected renderer (their own instances) and paints it black; ResetColors gives the saved
// colours back in the same order. Materials without "_Color" are never touched.
//
// Rules: InitializeEffect (at creation) collects the renderers under the component, inactive
// ones excluded. A second ApplyEffect without a reset would save black; the bottle never burns
// twice without a reset in between.
#pragma once

#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class BottleBlackEffect : public Component {
  public:
    std::vector<Handle<MeshRenderer>> renderers;
    std::vector<Color> colors;

    void Awake() override { InitializeEffect(); }

    void InitializeEffect();
    void ApplyEffect();
    void ResetColors();
    void ResetEffect() { ResetColors(); }
};

}  // namespace bh
