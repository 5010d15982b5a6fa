// HorizontalMover: a platform that slides back and forth along x around its parent (AxisMover
// along x): `localX` swings between minX and maxX.
//
// Rules: as AxisMover's. Init uses the body it was given and puts the platform at its parent
// after starting the run. A local x beyond 10 is a stray platform: it is logged and put back at
// its parent.
#pragma once

#include "world/objects/AxisMover.h"

namespace bh {

class HorizontalMover : public AxisMover {
  public:
    HorizontalMover() : AxisMover(Axis::X, 1) {}

    float minX = -0.5f;
    float maxX = 0.5f;
    Mode mode = Mode::HorizontalMove;

    // Run time.
    float localX = 0;

    void Update() override;
    void Init() override;

  protected:
    float Low() const override { return minX; }
    float High() const override { return maxX; }
    float& Offset() override { return localX; }
};

}  // namespace bh
