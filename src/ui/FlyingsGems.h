// FlyingsGems: a burst of gem particles that flies from one point of a screen to its gem counter
// (the shop's gift, the game-over screen's extra gems, the level-complete reward), with an
// optional "+N" label and the screen's own tweens restarted with it.
//
// Owns: the routine that steers the particles while its particle system plays; its particles
// are drawn in the UI by a UiParticles graphic on the same object.
// Rules: Show moves the effect to targetFrom, shows the label only when asked, restarts every
// tween of flyingGemsTweeners and, when the effect's object is active, emits kParticles
// particles and then, each frame while the system plays, moves every particle farther than
// kArrivedDistance from targetTo the fraction clamp(dt x particleSpeed, 0, 1) of the way there.
// Hide hides only the label. Positions are world positions: for UI objects, canvas units.
// Main thread only.
#pragma once

#include <vector>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace bh {

class TweenComponent;

class FlyingsGems : public Component {
  public:
    static constexpr int kParticles = 50;
    static constexpr float kArrivedDistance = 0.1f;

    Handle<GameObject> thisTransform;
    Handle<ParticleSystem> coinsParticles;
    float particleSpeed = 5;  // fraction of the remaining way per second
    Handle<Text> flyingGemsLabel;
    Handle<GameObject> targetFrom;
    Handle<GameObject> targetTo;
    std::vector<Handle<TweenComponent>> flyingGemsTweeners;

    void Show(bool showLabel);
    void Hide();
    // One steering step of `dt` seconds towards `target` (what the routine does each frame).
    static void StepParticles(std::vector<Particle>& particles, const Vector3& target, float dt,
                              float speed);
    bool Flying() const { return flying_; }

  private:
    bool flying_ = false;
};

// Draws the live particles of the ParticleSystem on its object as sprites in the UI, in the
// object's own space (particle positions are world positions, sizes canvas units).
class UiParticles : public Graphic {
  public:
    std::string sprite = "Diamond";
    void Populate(UiDrawContext& ctx, const RectTransform& rect, const Color& color) override;
    bool HitTest(const RectTransform&, Vector2) const override { return false; }
};

// The effect's objects under `parent`: "FlyingGems" (the particles) with its label
// "FlyingGems/Label"; `from` and `to` are the effect's start and end.
FlyingsGems& BuildFlyingGems(Scene& scene, Transform* parent, GameObject* from, GameObject* to,
                             const std::string& label);

}  // namespace bh
