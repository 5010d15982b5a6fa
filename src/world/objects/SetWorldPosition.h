// SetWorldPosition: SetPosition puts its object at depth zWorldPosition, x and y kept (for content
// events; nothing in the game calls it).
#pragma once

#include "platform/scene.h"

namespace bh {

class SetWorldPosition : public Component {
  public:
    float zWorldPosition = 0;

    void SetPosition() {
        Vector3 p = transform().Position();
        p.z = zWorldPosition;
        transform().SetPosition(p);
    }
};

}  // namespace bh
