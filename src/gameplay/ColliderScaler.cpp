/*
 * Measures between the points' positions and writes the local scale, which matches that length for
 * a shape one unit wide under an unscaled parent.
 */
#include "gameplay/ColliderScaler.h"

#include "platform/physics.h"

namespace bh {

void ColliderScaler::EditorRefresh() {
    GameObject* bottom = BottomPoint.Get();
    GameObject* top = TopPoint.Get();
    if (!bottom || !top || !Collider.Get()) {
        return;
    }
    Vector3 scale = transform().LocalScale();
    scale.x = Vector3::Distance(bottom->transform().Position(), top->transform().Position());
    transform().SetLocalScale(scale);
}

}  // namespace bh
