// RoomObject: marks a piece of furniture with its start, end and top points; nothing reads them.
#pragma once

#include "platform/scene.h"

namespace bh {

class RoomObject : public Component {
  public:
    Handle<GameObject> startPoint;
    Handle<GameObject> endPoint;
    Handle<GameObject> topPoint;
};

}  // namespace bh
