// UVNoise: a flickering texture (a screen's noise). While enabled a routine repeats: the smooth
// scroll advances by one frame's time x smoothScroll (wrapped to [0, 1)), a random k in [0, 1]
// is drawn, the main texture offset becomes uvRand x k + the scroll, then it waits frameDelay.
// The routine stops when the component is disabled.
#pragma once

#include <memory>

#include "platform/async.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class UVNoise : public Component {
  public:
    Vector2 uvRand{0, 1};
    float frameDelay = 0.32f;
    Vector2 smoothScroll{0.5f, 0};
    Handle<MeshRenderer> renderModel;

    // Run time.
    Material* mat = nullptr;
    RoutineHandle cr;
    float smX = 0, smY = 0;

    void Construct(Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    static Task<> Noise(UVNoise* self);
    RoomObjectServices services_;
};

}  // namespace bh
