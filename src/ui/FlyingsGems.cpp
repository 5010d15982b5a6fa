/*
 * Steers a burst of particles to a target and draws them as UI quads. BuildFlyingGems puts the
 * particle system, the drawing graphic and the effect on one object; Show places that object, and
 * its routine emits the burst and moves it through StepParticles once per frame while the system
 * plays. The particle system holds the state between frames: the routine writes moved positions
 * back to it and UiParticles::Populate reads them from there.
 */
#include "ui/FlyingsGems.h"

#include <algorithm>

#include "platform/async.h"
#include "platform/engine.h"
#include "platform/tween_component.h"
#include "platform/ui_sprites.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

// The steering buffer, allocated once: every effect reads its live particles into it, moves them
// and writes them back.
std::vector<Particle>& SteeringBuffer() {
    // The routine clears this buffer, which keeps the capacity, and copies in at most kParticles,
    // so steering does not reallocate. Effects can share it because no co_await lies between
    // filling it and SetParticles.
    static std::vector<Particle> particles = [] {
        std::vector<Particle> v;
        v.reserve(size_t(FlyingsGems::kParticles));
        return v;
    }();
    return particles;
}

}  // namespace

void FlyingsGems::StepParticles(std::vector<Particle>& particles, const Vector3& target, float dt,
                                float speed) {
    // With dt 0.02 and speed 5 the fraction is 0.1: a particle 100 units away moves 10, then 9,
    // slowing as it nears. The clamp keeps a long frame, say dt 0.5, from overshooting.
    const float t = Mathf::Clamp01(dt * speed);
    for (Particle& p : particles) {
        if (Vector3::Distance(p.position, target) > kArrivedDistance) {
            p.position = Vector3::Lerp(p.position, target, t);
        }
    }
}

void FlyingsGems::Show(bool showLabel) {
    GameObject* self = thisTransform.Get() ? thisTransform.Get() : &gameObject();
    if (GameObject* from = targetFrom.Get()) {
        self->transform().SetPosition(from->transform().Position());
    }
    if (Text* label = flyingGemsLabel.Get()) {
        label->gameObject().SetActive(showLabel);
    }
    for (const Handle<TweenComponent>& tween : flyingGemsTweeners) {
        if (TweenComponent* t = tween.Get()) {
            t->Restart();
        }
    }
    if (!gameObject().ActiveInHierarchy()) {
        return;
    }
    // The effect is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, while captures would live in this temporary lambda.
    StartRoutine(*this, [](FlyingsGems* fx) -> Task<> {
        ParticleSystem* system = fx->coinsParticles.Get();
        if (!system) {
            co_return;
        }
        fx->flying_ = true;
        // A burst cut short by a hidden window leaves its particles behind: start afresh.
        system->Stop(true);
        system->Play();
        system->Emit(kParticles);
        while (fx->coinsParticles.Get() && fx->coinsParticles.Get()->IsPlaying()) {
            co_await NextFrame();
            // Both handles are read after the wait, since the objects may have gone meanwhile. A
            // missing target only skips the steering; the loop still ends when the system stops.
            system = fx->coinsParticles.Get();
            GameObject* to = fx->targetTo.Get();
            if (!system || !to) {
                continue;
            }
            std::vector<Particle>& buffer = SteeringBuffer();
            buffer.clear();
            const auto& live = system->GetParticles();
            buffer.insert(buffer.end(), live.begin(),
                          live.begin() + std::ptrdiff_t(std::min(live.size(), size_t(kParticles))));
            StepParticles(buffer, to->transform().Position(), float(fx->GetTime().deltaTime),
                          fx->particleSpeed);
            system->SetParticles(buffer);
        }
        fx->flying_ = false;
    }(this));
}

void FlyingsGems::Hide() {
    if (Text* label = flyingGemsLabel.Get()) {
        label->gameObject().SetActive(false);
    }
}

void UiParticles::Populate(UiDrawContext& ctx, const RectTransform& rect, const Color& color) {
    auto* system = GetComponent<ParticleSystem>();
    if (!system || system->ParticleCount() == 0) {
        return;
    }
    const Sprite& s = ctx.Sprites().Get(sprite);
    for (const Particle& p : system->GetParticles()) {
        const Vector3 local = transform().InverseTransformPoint(p.position);
        // Half the size on each side of the centre: size 56 puts the corners 28 units out.
        const float h = p.size * 0.5f;
        const Color c{color.r * p.color.r, color.g * p.color.g, color.b * p.color.b,
                      color.a * p.color.a};
        auto at = [&rect, &local](float dx, float dy) {
            return rect.LocalToScreenPoint({local.x + dx, local.y + dy});
        };
        ctx.AddQuad(s.texture, {at(-h, -h), at(-h, h), at(h, h), at(h, -h)},
                    {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}, c);
    }
}

FlyingsGems& BuildFlyingGems(Scene& scene, Transform* parent, GameObject* from, GameObject* to,
                             const std::string& label) {
    GameObject& root = uikit::Box(scene, "FlyingGems", parent, {0.5f, 0.5f}, {0, 0}, {10, 10});
    ParticleSystemDef def;
    // With no play on awake, no loop and no emission rate, the particles come from Show's Emit
    // alone and the system can finish, which ends the routine.
    def.playOnAwake = false;
    def.looping = false;
    def.duration = 1.4f;
    def.rateOverTime = 0;
    def.startLifetime = 1.4f;
    def.startSpeed = 150;  // canvas units per second: the burst spreads before it is steered
    def.startSize = 56;
    def.startColor = uikit::palette::kGem;
    def.endColor = Color(0.8f, 0.97f, 1.0f, 0.6f);
    def.endSizeFactor = 0.6f;
    def.spreadAngle = 180;
    def.shapeRadius = 30;
    def.maxParticles = FlyingsGems::kParticles;
    def.seed = 7;
    auto& system = root.AddComponent<ParticleSystem>(def);
    root.AddComponent<UiParticles>();
    Text& text = uikit::Label(scene, "Label", &root.transform(), {0.5f, 0.5f}, {0, 90}, {400, 90},
                              label, 64, uikit::palette::kGem);
    text.gameObject().SetActive(false);
    FlyingsGems& fx = root.AddComponent<FlyingsGems>();
    fx.thisTransform = Handle<GameObject>(&root);
    fx.coinsParticles = Handle<ParticleSystem>(&system);
    fx.flyingGemsLabel = Handle<Text>(&text);
    fx.targetFrom = Handle<GameObject>(from);
    fx.targetTo = Handle<GameObject>(to);
    return fx;
}

}  // namespace bh
