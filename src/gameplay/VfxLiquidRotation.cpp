/*
 * Turns the object's z angle into a lagging, sloshing angle for the liquid materials. Start seeds
 * the previous angle, then each Update hands Step the new angle and frame time. Step feeds on its
 * own output, reading the last written angle back from the first material.
 */
#include "gameplay/VfxLiquidRotation.h"

#include <cmath>

#include "platform/engine.h"

namespace bh::Vfx {

float LiquidRotation::DeltaAngle(float from, float to) {
    float d = to - from;
    // Crossing the wrap gives the short way round: 350 to 10 is -340, corrected to 20.
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

float LiquidRotation::Normalize(float a) {
    float n = std::fmod(a, 360.0f);
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
    if (n < 0) {
        n += 360.0f;
    }
    return n;
}

void LiquidRotation::Start() {
    _prevZAngle = transform().EulerAngles().z;
    _rotationUnclamped = _prevZAngle;
}

void LiquidRotation::Update() {
    Step(transform().EulerAngles().z, GetTime().deltaTime);
}

void LiquidRotation::Step(float z, float dt) {
    const float d = DeltaAngle(_prevZAngle, z);
    _rotationUnclamped += d;
    _rotationLerpUnclamped +=
        (_rotationUnclamped - _rotationLerpUnclamped) * Mathf::Clamp01(Config.LiquidFollowLerp);
    const float current = _liquidMaterials.empty() || !_liquidMaterials[0]
                              ? 0
                              : _liquidMaterials[0]->GetFloat(Rotation);
    // The pull grows with the gap between the written angle and the lagged one, so it opposes the
    // slosh.
    const float e =
        DeltaAngle(Normalize(-_rotationLerpUnclamped), current) * dt * Config.GravitySpeed;
    _gravityKineticEnergy += e;
    _liquidKineticEnergy =
        Config.EnergyDamping *
        (_liquidKineticEnergy + _gravityKineticEnergy * Config.GravitationDamping + d);
    const float angle =
        Normalize(-(_rotationLerpUnclamped + _liquidKineticEnergy * Config.EnergyMultiplier));
    for (auto& material : _liquidMaterials) {
        if (material) {
            material->SetFloat(Rotation, angle);
        }
    }
    _prevZAngle = z;
}

void LiquidRotation::OnDestroy() {
    for (auto& material : _liquidMaterials) {
        if (material) {
            material->SetFloat(Rotation, 0);
        }
    }
}

}  // namespace bh::Vfx
