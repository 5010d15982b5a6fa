// WallsForWideScreen: side walls that only wide screens show. Whenever enabled on a screen taller
// than 1.61 x its width it switches its object off; at start (while on) it moves to the main
// camera's x (y and z kept) and switches its object on.
#pragma once

#include "platform/scene.h"

namespace bh {

class WallsForWideScreen : public Component {
  public:
    static constexpr float kTallScreen = 1.61f;

    Handle<GameObject> bordersCenter;
    Vector3 gizmoDimentions{1, 1, 1};

    void OnEnable() override;
    void Start() override;
};

}  // namespace bh
