/*
 * Runs a timed sand animation by turning elapsed time into a ratio from 0 to 1. PlayAnim starts
 * the timer, Update advances it, and SetRatio passes the ratio to the top and bottom sand. The
 * particles start with the timer and stop once the ratio reaches 1.
 */
#include "gameplay/VfxSandClock.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace bh::Vfx {

void SandClockTopSand::SetRatio(float r) {
    MeshRenderer* renderer = _meshRenderer.Get();
    if (!renderer) {
        return;
    }
    Material& material = renderer->GetMaterial();
    const float x = material.GetTextureOffset(_texPropertyName).x;
    // Ratio 0 gives _topTexYOffset and ratio 1 gives _bottomTexYOffset.
    const float y = _topTexYOffset + Mathf::Clamp01(r) * (_bottomTexYOffset - _topTexYOffset);
    material.SetTextureOffset("_MainTex", {x, y});
}

void SandClockBottomSand::SetRatio(float r) {
    const float t = Mathf::Clamp01(r);
    transform().SetLocalPosition(Vector3::Lerp(_startPos, _endPos, t));
    transform().SetLocalScale(Vector3::Lerp(_startScale, _endScale, t));
}

void SandClockLandingAnimation::SetRatio(float r) {
    for (auto& top : _topSand) {
        if (SandClockTopSand* sand = top.Get()) {
            sand->SetRatio(r);
        }
    }
    for (auto& bottom : _bottomSand) {
        if (SandClockBottomSand* sand = bottom.Get()) {
            sand->SetRatio(r);
        }
    }
}

void SandClockLandingAnimation::PlayAnim() {
    if (_isPlaying) {
        return;
    }
    Log::Info("PLAY ANIM");
    _timer = 0;
    _isPlaying = true;
    if (ParticleSystem* ps = _sandParticles.Get()) {
        ps->Play();
    }
}

// Leaves the timer and the sand as they are; a later PlayAnim starts again from zero.
void SandClockLandingAnimation::StopAnim() {
    _isPlaying = false;
    if (ParticleSystem* ps = _sandParticles.Get()) {
        ps->Stop();
    }
}

void SandClockLandingAnimation::ResetAnim() {
    _isPlaying = false;
    _timer = 0;
    SetRatio(0);
    if (ParticleSystem* ps = _sandParticles.Get()) {
        ps->Stop();
    }
}

void SandClockLandingAnimation::Update() {
    if (!_isPlaying) {
        return;
    }
    _timer += GetTime().deltaTime;
    // With a duration of 2, a timer of 0.5 gives 0.25. A duration of zero or less finishes on the
    // first update instead of dividing by it.
    const float r = _duration > 0 ? Mathf::Clamp01(_timer / _duration) : 1.0f;
    SetRatio(r);
    if (r >= 1.0f) {
        StopAnim();
    }
}

}  // namespace bh::Vfx
