// VerticalMover: a platform that moves up and down around its parent (AxisMover along y):
// `localY` swings between minY and maxY.
//
// Rules: as AxisMover's. Init takes the object's own body and leaves the local position as it
// is; there is no stray-platform check.
#pragma once

#include "world/objects/AxisMover.h"

namespace bh {

class VerticalMover : public AxisMover {
  public:
    VerticalMover() : AxisMover(Axis::Y, 0.5f) {}

    float minY = -0.5f;
    float maxY = 0.5f;

    // Run time.
    float localY = 0;

    void Init() override;

  protected:
    float Low() const override { return minY; }
    float High() const override { return maxY; }
    float& Offset() override { return localY; }
};

}  // namespace bh
