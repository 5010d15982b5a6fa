// ColliderScaler: an editing aid that stretches an object's local x scale to the distance between
// two points. It does nothing in the running game; EditorRefresh is the editing pass.
#pragma once

#include "platform/scene.h"

namespace bh {

class Collider;

class ColliderScaler : public Component {
  public:
    Handle<GameObject> BottomPoint;
    Handle<GameObject> TopPoint;
    Handle<::bh::Collider> Collider;

    // When all three references are set: local x scale := |TopPoint - BottomPoint| (y and z
    // kept).
    void EditorRefresh();
};

}  // namespace bh
