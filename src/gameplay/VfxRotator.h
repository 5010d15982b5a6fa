// Vfx::Rotator: turns its object each frame by _rotationDirection x _rotationSpeed x frame time
// (degrees, local axes).
#pragma once

#include "platform/scene.h"

namespace bh::Vfx {

class Rotator : public Component {
  public:
    Vector3 _rotationDirection{0, 1, 0};
    float _rotationSpeed = 90;

    void Update() override;
};

}  // namespace bh::Vfx
