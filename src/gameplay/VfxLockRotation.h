// Vfx::LockRotation: keeps an object's world orientation while its parent turns: the rotation
// it had when created is written back after every frame's updates.
#pragma once

#include "platform/scene.h"

namespace bh::Vfx {

class LockRotation : public Component {
  public:
    void Awake() override { _rotation = transform().Rotation(); }
    void LateUpdate() override { transform().SetRotation(_rotation); }

  private:
    Quaternion _rotation;
};

}  // namespace bh::Vfx
