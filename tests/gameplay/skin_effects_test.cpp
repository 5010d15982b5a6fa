// The components on the bottle skins: the burnt tint, the effect lists, the sloshing liquid, the
// rest watch and the hourglass.
#include <cmath>

#include <gtest/gtest.h>

#include "gameplay/Bottle.h"
#include "gameplay/BottleBlackEffect.h"
#include "gameplay/VfxLiquidRotation.h"
#include "gameplay/VfxOnStartStopEvent.h"
#include "gameplay/VfxSandClock.h"
#include "gameplay/VfxToggleActiveOnStop.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace bh {
namespace {

// An empty scene at fixed frame time, 60 frames a second, so 15 frames are 0.25 s.
struct SkinHarness : ::testing::Test {
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick();
        }
    }
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();
};

TEST_F(SkinHarness, TheBurntTintRestoresEveryColourInOrderAndSkipsMaterialsWithoutColour) {
    GameObject& model = scene.CreateGameObject("Model");
    GameObject& body = scene.CreateGameObject("Body", &model.transform());
    // It sits between two coloured materials on purpose: if the restore counted materials instead
    // of saved colours, the label would get the wrong colour back.
    auto plain = std::make_shared<Material>("plain");  // declares no "_Color"
    plain->SetFloat("_Transparency", 1);
    body.AddComponent<MeshRenderer>(Mesh::Box())
        .SetSharedMaterials({Material::Create("glass", Color(0.2f, 0.6f, 0.3f, 0.5f)), plain,
                             Material::Create("label", Color(0.9f, 0.1f, 0.1f))});
    GameObject& cap = scene.CreateGameObject("Cap", &model.transform());
    auto capShared = Material::Create("cap", Color(0.1f, 0.1f, 0.9f));
    cap.AddComponent<MeshRenderer>(Mesh::Cylinder(), capShared);
    GameObject& hidden = scene.CreateGameObject("Hidden", &model.transform());
    // Switched off before the effect is added, because the effect collects its renderers as it is
    // added.
    hidden.SetActive(false);
    auto hiddenShared = Material::Create("hidden", Color(0.5f, 0.5f, 0.5f));
    hidden.AddComponent<MeshRenderer>(Mesh::Box(), hiddenShared);
    auto& effect = model.AddComponent<BottleBlackEffect>();
    ASSERT_EQ(effect.renderers.size(), 2u);  // the inactive one is not collected

    effect.ApplyEffect();
    // This reference is read again after the reset, so it follows the same material instances from
    // burnt to restored.
    const auto& bodyMaterials = body.GetComponent<MeshRenderer>()->GetMaterials();
    EXPECT_EQ(bodyMaterials[0]->GetMainColor(), Color::Black());
    EXPECT_FALSE(bodyMaterials[1]->HasProperty("_Color"));
    EXPECT_EQ(bodyMaterials[2]->GetMainColor(), Color::Black());
    EXPECT_EQ(cap.GetComponent<MeshRenderer>()->GetMaterial().GetMainColor(), Color::Black());
    // The renderers' own instances are tinted, not the shared materials.
    EXPECT_EQ(capShared->GetMainColor(), Color(0.1f, 0.1f, 0.9f));
    EXPECT_EQ(hiddenShared->GetMainColor(), Color(0.5f, 0.5f, 0.5f));
    // Glass, label and cap each save a colour. The plain material saves none, so four materials
    // give three entries.
    EXPECT_EQ(effect.colors.size(), 3u);

    effect.ResetColors();
    // The alpha of 0.5 has to come back as well, or the glass would turn opaque after a burn.
    EXPECT_EQ(bodyMaterials[0]->GetMainColor(), Color(0.2f, 0.6f, 0.3f, 0.5f));
    EXPECT_EQ(bodyMaterials[2]->GetMainColor(), Color(0.9f, 0.1f, 0.1f));
    EXPECT_EQ(cap.GetComponent<MeshRenderer>()->GetMaterial().GetMainColor(),
              Color(0.1f, 0.1f, 0.9f));
    // Restoring also empties the list, which is what makes a second reset harmless.
    EXPECT_TRUE(effect.colors.empty());
    // A reset without a burn changes nothing.
    effect.ResetColors();
    EXPECT_EQ(bodyMaterials[0]->GetMainColor(), Color(0.2f, 0.6f, 0.3f, 0.5f));
}

TEST_F(SkinHarness, StoppingTheEffectsStopsTheParticlesAndClearsTheTrails) {
    GameObject& model = scene.CreateGameObject("Model");
    GameObject& vfx = scene.CreateGameObject("Vfx", &model.transform());
    auto& sparkles =
        scene.CreateGameObject("Sparkles", &vfx.transform()).AddComponent<ParticleSystem>();
    GameObject& off = scene.CreateGameObject("Off", &vfx.transform());
    off.SetActive(false);
    auto& offSystem = off.AddComponent<ParticleSystem>();
    auto& trail = vfx.AddComponent<TrailRenderer>();
    auto& bottle = model.AddComponent<Bottle>();
    // The root has to be set before the lists are refilled, since they are gathered from it and
    // its children; the trail sits on the root itself.
    bottle.vfx = &vfx;
    bottle.RefillEffectLists();
    EXPECT_EQ(bottle.particleSystems.size(), 2u);  // inactive ones included
    EXPECT_EQ(bottle.trailRenderers.size(), 1u);

    // A trail needs movement to lay points, so the model moves one unit a frame; without this the
    // check for cleared trails would prove nothing.
    for (int i = 0; i < 10; ++i) {
        model.transform().SetPosition({float(i), 0, 0});
        Frames(1);
    }
    ASSERT_TRUE(sparkles.IsPlaying());
    ASSERT_FALSE(trail.Points().empty());
    bottle.StopEffects();
    EXPECT_FALSE(sparkles.IsPlaying());
    EXPECT_FALSE(offSystem.IsPlaying());
    EXPECT_TRUE(trail.Points().empty());
    bottle.PlayEffects();
    EXPECT_TRUE(sparkles.IsPlaying());
    // Goes further than stopping: the whole effects object is switched off.
    bottle.DisableVFX();
    EXPECT_FALSE(vfx.ActiveSelf());
}

TEST(LiquidRotationTest, TheLiquidStaysWithinATurnAndSettlesBackOnceTheBottleStopsTurning) {
    Vfx::LiquidRotation liquid;
    auto material = Material::Create("liquid", Color::White());
    liquid._liquidMaterials.push_back(material);
    const float dt = 1.0f / 60.0f;
    // One clockwise flip in 0.7 s (the bottle's z angle goes 0 -> -360), then rest.
    float z = 0;
    for (int frame = 0; frame < 42; ++frame) {
        z = -360.0f * float(frame + 1) / 42.0f;
        // The angle is passed as a value from 0 up to 360. fmod keeps the sign of its first
        // argument, so 720 is added first: frame one has z -8.57, giving 711.43 and then 351.43,
        // and the last has -360, giving 360 and then 0.
        liquid.Step(std::fmod(z + 720.0f, 360.0f), dt);
        const float a = material->GetFloat(Vfx::LiquidRotation::Rotation);
        ASSERT_GE(a, 0.0f);
        ASSERT_LT(a, 360.0f);
    }
    EXPECT_GT(std::fabs(liquid.LiquidKineticEnergy()), 1.0f);  // it sloshes
    // Ten seconds at angle 0, the same angle at which the flip ended, so there is no jump that
    // could start new sloshing.
    for (int frame = 0; frame < 600; ++frame) {
        liquid.Step(0, dt);
        const float a = material->GetFloat(Vfx::LiquidRotation::Rotation);
        ASSERT_GE(a, 0.0f);
        ASSERT_LT(a, 360.0f);
    }
    // At rest the liquid is level with the bottle again.
    EXPECT_LT(std::fabs(liquid.LiquidKineticEnergy()), 0.05f);
    const float a = material->GetFloat(Vfx::LiquidRotation::Rotation);
    // Level can be approached from either side of the wrap: 359.5 is half a degree away, not
    // 359.5.
    EXPECT_LT(std::min(a, 360.0f - a), 1.0f);
}

TEST(LiquidRotationTest, AnglesWrapOnceIntoTheHalfTurnAndIntoOneTurn) {
    // The difference takes the short way round: 350 to 10 is 20 and not -340, and 0 to -190
    // becomes -190 + 360 = 170. Exactly half a turn stays positive.
    struct Case {
        float from, to, delta;
    } deltas[] = {{0, 10, 10}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -190, 170}};
    for (const Case& c : deltas) {
        EXPECT_FLOAT_EQ(Vfx::LiquidRotation::DeltaAngle(c.from, c.to), c.delta);
    }
    EXPECT_FLOAT_EQ(Vfx::LiquidRotation::Normalize(-30), 330);
    // 725 lies two turns above its result, 725 - 720 = 5, so taking off a single turn would not be
    // enough.
    EXPECT_FLOAT_EQ(Vfx::LiquidRotation::Normalize(725), 5);
    EXPECT_FLOAT_EQ(Vfx::LiquidRotation::Normalize(0), 0);
}

TEST_F(SkinHarness, TheRestWatchReactsOncePerStopAndPerStart) {
    GameObject& go = scene.CreateGameObject("Skin");
    GameObject& crown = scene.CreateGameObject("Crown");
    // The crown starts hidden, so its appearance in the first step can only come from the stop
    // event.
    crown.SetActive(false);
    auto& watch = go.AddComponent<Vfx::OnStartStopEvent>();
    go.AddComponent<Vfx::ToggleActiveOnStop>()._target = &crown;
    int stops = 0, starts = 0;
    // The connections are declared after the counters they change, so they are cut before the
    // counters go out of scope.
    ScopedConnection a = watch._onStop.Add([&] { ++stops; });
    ScopedConnection b = watch._onStart.Add([&] { ++starts; });
    // Each row gives the height for one frame and the totals expected after it. From 0.5 to 1.0
    // the object is still moving, so no second start is counted; from 1.0 to 1.005 it moves 0.005,
    // under the 0.01 limit, which makes the second stop and shows the crown again.
    struct Step {
        float y;
        int stops, starts;
        bool crown;
    } timeline[] = {
        {0, 1, 0, true},                             // at rest from the start
        {0, 1, 0, true},                             // still resting: no repeat
        {0.5f, 1, 1, false},                         // flies
        {1.0f, 1, 1, false},  {1.005f, 2, 1, true},  // less than 0.01 a frame: at rest again
        {1.005f, 2, 1, true},
    };
    for (const Step& s : timeline) {
        // The position is set before the frame runs, so the watch compares it with that of the
        // frame before.
        go.transform().SetPosition({0, s.y, 0});
        Frames(1);
        EXPECT_EQ(stops, s.stops) << "y " << s.y;
        EXPECT_EQ(starts, s.starts) << "y " << s.y;
        EXPECT_EQ(crown.ActiveSelf(), s.crown) << "y " << s.y;
    }
}

TEST_F(SkinHarness, TheHourglassRunsOnceOverItsDurationAndResets) {
    GameObject& go = scene.CreateGameObject("Hourglass");
    GameObject& top = scene.CreateGameObject("Top", &go.transform());
    auto& topRenderer =
        top.AddComponent<MeshRenderer>(Mesh::Sphere(), Material::Create("sand", Color::White()));
    auto& topSand = top.AddComponent<Vfx::SandClockTopSand>();
    topSand._meshRenderer = &topRenderer;
    topSand._topTexYOffset = 0.1f;
    topSand._bottomTexYOffset = 0.6f;
    // The x offset is given a value of its own to show that the animation moves y and leaves x
    // alone.
    topRenderer.GetMaterial().SetTextureOffset("_MainTex", {0.3f, 0});
    GameObject& bottom = scene.CreateGameObject("Bottom", &go.transform());
    auto& bottomSand = bottom.AddComponent<Vfx::SandClockBottomSand>();
    bottomSand._endPos = {0, 1, 0};
    bottomSand._startScale = {0, 0, 0};
    bottomSand._endScale = {2, 2, 2};
    // It doesn't play by itself, so the particles seen running later were started by the clock.
    auto& particles = go.AddComponent<ParticleSystem>(ParticleSystemDef{.playOnAwake = false});
    auto& clock = go.AddComponent<Vfx::SandClockLandingAnimation>();
    clock._duration = 0.5f;
    clock._topSand.emplace_back(&topSand);
    clock._bottomSand.emplace_back(&bottomSand);
    clock._sandParticles = &particles;

    clock.PlayAnim();
    EXPECT_TRUE(particles.IsPlaying());
    Frames(15);  // 0.25 s: half way
    // Half way from 0.1 to 0.6 is 0.1 + 0.5 * 0.5 = 0.35.
    EXPECT_NEAR(topRenderer.GetMaterial().GetTextureOffset("_MainTex").y, 0.35f, 1e-4f);
    EXPECT_FLOAT_EQ(topRenderer.GetMaterial().GetTextureOffset("_MainTex").x, 0.3f);
    EXPECT_NEAR(bottom.transform().LocalPosition().y, 0.5f, 1e-4f);
    // If this call restarted the clock, it would be only half way after the next 15 frames and the
    // check that it has stopped would fail.
    clock.PlayAnim();  // ignored while playing: no restart
    Frames(15);
    EXPECT_FALSE(clock.IsPlaying());
    EXPECT_FALSE(particles.IsPlaying());
    EXPECT_NEAR(bottom.transform().LocalScale().x, 2, 1e-4f);
    // Extra frames after the end show that the sand holds its final offset and does not run past
    // it or jump back.
    Frames(10);
    EXPECT_NEAR(topRenderer.GetMaterial().GetTextureOffset("_MainTex").y, 0.6f, 1e-4f);

    // Puts the sand back to its start values at once, with no frame needed: offset 0.1 on top and
    // scale 0 at the bottom.
    clock.ResetAnim();
    EXPECT_NEAR(topRenderer.GetMaterial().GetTextureOffset("_MainTex").y, 0.1f, 1e-4f);
    EXPECT_NEAR(bottom.transform().LocalScale().x, 0, 1e-4f);
}

}  // namespace
}  // namespace bh
