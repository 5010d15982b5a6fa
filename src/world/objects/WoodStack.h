// WoodStack and its pieces: a stack of logs that collapses the first time the bottle touches any
// piece (every piece's body stops being kinematic). WoodStackPiece sits on each log and tells
// its stack (the WoodStack on its nearest parent).
#pragma once

#include <vector>

#include "platform/physics.h"
#include "world/objects/RoomProp.h"

namespace bh {

class WoodStack : public RoomProp {
  public:
    WoodStack() : RoomProp("WoodStack") {}

    std::vector<Handle<Rigidbody>> stackPieces;

    void OnPlayerCollided();
    bool Collapsed() const { return collapsed_; }

  private:
    bool collapsed_ = false;
};

}  // namespace bh
