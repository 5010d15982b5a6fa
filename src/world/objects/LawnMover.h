// LawnMover: a lawn mower that drives to and fro (TwoLegMover); its first contact with the bottle
// plays "lawnmower" at the mower.
#pragma once

#include "world/objects/TwoLegMover.h"

namespace bh {

class LawnMover : public TwoLegMover {
  protected:
    const char* ContactSound() const override { return "lawnmower"; }
};

}  // namespace bh
