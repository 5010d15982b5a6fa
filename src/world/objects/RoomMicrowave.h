// RoomMicrowave: a microwave that lights up while the bottle stands on it. Every contact of the
// bottle puts its mesh in the "on" material and counts "activateObj"; the end of the contact
// and disabling put it back in the "off" material.
#pragma once

#include <memory>

#include "platform/render.h"
#include "world/objects/RoomProp.h"

namespace bh {

class RoomMicrowave : public RoomProp {
  public:
    RoomMicrowave() : RoomProp("RoomMicrowave") {}

    Handle<MeshRenderer> microwaveMesh;
    std::shared_ptr<Material> microwaveOnMat;
    std::shared_ptr<Material> microwaveOffMat;

    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

  private:
    void SetMaterial(const std::shared_ptr<Material>& material);
};

}  // namespace bh
