// RoomLamp: a lamp that switches on when the bottle touches it while it is off (its light on,
// its shade in the lit material, "light_on" plays). Enabling it switches it off and prepares
// the light shaders once (GameManager::WarmUpLightShaderVariants); disabling switches it off.
#pragma once

#include <memory>

#include "platform/render.h"
#include "world/objects/RoomProp.h"

namespace bh {

class RoomLamp : public RoomProp {
  public:
    RoomLamp() : RoomProp("RoomLamp") {}

    Handle<GameObject> lampLight;
    Handle<MeshRenderer> lampMesh;
    std::shared_ptr<Material> lampOnMat;
    std::shared_ptr<Material> lampOffMat;

    bool IsOn() const { return lampLight && lampLight->ActiveSelf(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    void Switch(bool on);
};

}  // namespace bh
