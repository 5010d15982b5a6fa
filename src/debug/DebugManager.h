// DebugManager: switches the engine's log output off when it is created, in every build. The
// game manager sets the same switch to the build's debug flag when it is created; the one
// created later decides. The game's scene holds none (its debug builds keep their log).
#pragma once

#include "platform/scene.h"

namespace bh {

class DebugManager final : public Component {
  public:
    void Awake() override;
};

}  // namespace bh
