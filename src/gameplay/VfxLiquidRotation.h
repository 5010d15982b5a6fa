// Vfx::LiquidRotation: a liquid surface that lags behind the bottle's turns and sloshes back.
// It writes the angle into the "_UVRotation" property of its liquid materials.
//
// Rules: the angle always lies in 0..360; the energies decay by EnergyDamping a frame, so the
// liquid settles back to follow the bottle once it stops turning. On destruction every liquid
// material's "_UVRotation" returns to 0.
#pragma once

#include <memory>
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

namespace bh::Vfx {

struct LiquidRotationConfig {
    float EnergyDamping = 0.95f;
    float LiquidFollowLerp = 0.5f;
    float GravitationDamping = 0.95f;
    float GravitySpeed = 2.0f;
    float EnergyMultiplier = 0.5f;
};

class LiquidRotation : public Component {
  public:
    static constexpr const char* Rotation = "_UVRotation";

    std::vector<std::shared_ptr<Material>> _liquidMaterials;
    LiquidRotationConfig Config;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // One step of the simulation for the object's z angle and frame time dt.
    void Step(float zAngle, float dt);

    // to - from, brought once into -180..180.
    static float DeltaAngle(float from, float to);
    // a modulo 360, raised into 0..360.
    static float Normalize(float a);

    float LiquidKineticEnergy() const { return _liquidKineticEnergy; }
    float GravityKineticEnergy() const { return _gravityKineticEnergy; }

  private:
    float _liquidKineticEnergy = 0;
    float _gravityKineticEnergy = 0;
    float _prevZAngle = 0;
    float _rotationUnclamped = 0;
    float _rotationLerpUnclamped = 0;
};

}  // namespace bh::Vfx
