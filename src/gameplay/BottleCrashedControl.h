// The reaction of a level to the bottle's crash, on the level state machine's object.
#pragma once

#include "platform/scene.h"

namespace bh {

class BottleCrashedControl : public Component {
  public:
    virtual void OnBottleCrashed() = 0;
};

}  // namespace bh
