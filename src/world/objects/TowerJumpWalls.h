// TowerJumpWalls: a side wall of a tower. Every entry of the bottle sends it to the other wall's
// arrival point (its x; the bottle keeps its height and speed), so it continues from the other
// side of the tower.
#pragma once

#include "platform/scene.h"

namespace bh {

class TowerJumpWalls : public Component {
  public:
    bool leftWall = false;
    Handle<GameObject> teleportTr;
    Handle<TowerJumpWalls> otherWall;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bh
