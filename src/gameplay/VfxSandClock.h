// Vfx::SandClockLandingAnimation: an hourglass that runs once: the top sand drains (its texture
// slides from the top offset to the bottom one) while the bottom pile grows, over _duration
// seconds, with falling-sand particles; SandClockTopSand and SandClockBottomSand are its parts.
//
// Rules: PlayAnim is ignored while playing and logs "PLAY ANIM"; at ratio 1 the animation stops
// itself; ResetAnim returns every sand to ratio 0 and stops the particles.
#pragma once

#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

namespace bh::Vfx {

class SandClockTopSand : public Component {
  public:
    float _bottomTexYOffset = 0;
    float _topTexYOffset = 0;
    Handle<MeshRenderer> _meshRenderer;
    std::string _texPropertyName = "_MainTex";

    void SetRatio(float r);
};

class SandClockBottomSand : public Component {
  public:
    Vector3 _startPos{}, _endPos{};
    Vector3 _startScale{1, 1, 1}, _endScale{1, 1, 1};

    void SetRatio(float r);
};

class SandClockLandingAnimation : public Component {
  public:
    float _duration = 1;
    std::vector<Handle<SandClockTopSand>> _topSand;
    std::vector<Handle<SandClockBottomSand>> _bottomSand;
    Handle<ParticleSystem> _sandParticles;

    void Update() override;
    void PlayAnim();
    void StopAnim();
    void ResetAnim();
    bool IsPlaying() const { return _isPlaying; }

  private:
    void SetRatio(float r);
    float _timer = 0;
    bool _isPlaying = false;
};

}  // namespace bh::Vfx
