// Testerino: logs, each frame, the vertical screen position (pixels) of its own object as the
// main camera sees it. The game's scene holds none.
#pragma once

#include "platform/scene.h"

namespace bh {

class Testerino final : public Component {
  public:
    void Update() override;
};

}  // namespace bh
