// RotatingShelf: a shelf that turns about z forever, one full turn every rotationSpeed seconds
// (backwards when rotateBackward), at an even pace. A kinematic body on it is carried through its
// transform, so the bottle standing on it is turned along.
#pragma once

#include "platform/scene.h"
#include "platform/tween.h"

namespace bh {

class RotatingShelf : public Component {
  public:
    float rotationSpeed = 5;
    bool rotateBackward = false;
    Transform* tr = nullptr;

    void Awake() override;
    void Start() override;

  private:
    Tween turn_;
};

}  // namespace bh
