// GenericInteractive: the base of the oscillating movers. Its operations are the engine's start,
// enable and disable steps plus Init, which sets a mover up and starts its motion; all do nothing
// in the base. ShelfObject runs Init of one of its movers at start.
#pragma once

#include "platform/scene.h"

namespace bh {

class GenericInteractive : public Component {
  public:
    enum class Mode { Static = 0, HorizontalMove = 1, VerticalMove = 2, BreakRight = 3 };

    virtual void Init() {}
};

}  // namespace bh
