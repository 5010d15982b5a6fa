// UVMover: scrolls a material's main texture along u: the offset starts at (0, 0) and moves by
// Speed x the frame time every frame (a conveyor, a river).
#pragma once

#include <memory>

#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class UVMover : public Component {
  public:
    std::shared_ptr<Material> material;
    float Speed = 1;

    void Start() override;
    void Update() override;
};

}  // namespace bh
