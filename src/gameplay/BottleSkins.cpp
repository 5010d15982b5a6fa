/*
 * Turns the bottle settings into skins made entirely in code. BottleSkinLooks derives a look for
 * every list entry from its position and group; RegisterBottleSkins then makes the meshes and
 * materials of each new look once and registers a template under the prefab name. Calling that
 * template runs BuildSkin, which assembles a fresh object tree around the shared assets and adds
 * the effects of the skin's group. Because looks depend on list order, inserting or moving an
 * entry changes the appearance of other skins, and because assets are shared, a change to one of
 * their materials reaches every copy of that skin.
 */
#include "gameplay/BottleSkins.h"

#include <cmath>
#include <map>
#include <memory>

#include "data/bottles_settings.h"
#include "gameplay/Bottle.h"
#include "gameplay/BottleBlackEffect.h"
#include "gameplay/PremiumBottle.h"
#include "gameplay/PremiumBubbles.h"
#include "gameplay/VfxLiquidRotation.h"
#include "gameplay/VfxLockRotation.h"
#include "gameplay/VfxOnStartStopEvent.h"
#include "gameplay/VfxRotator.h"
#include "gameplay/VfxSandClock.h"
#include "gameplay/VfxToggleActiveOnStop.h"
#include "platform/container.h"
#include "platform/render.h"

namespace bh {

namespace {

using Profile = std::vector<Vector2>;

// Bottle outlines (radius, height), bottom to top, within the body's collider: radius 0.17 and
// y from -0.4 to 0.4.
const std::vector<Profile>& BottleProfiles() {
    // The order matters: MakeAssets picks an outline by the look's shape number modulo the list
    // size, so with eight entries shape 9 gives the wine bottle. Points must rise in height, since
    // the liquid is cut from the outline by walking it upwards.
    static const std::vector<Profile> profiles = {
        // classic
        {{0.16f, -0.4f},
         {0.17f, -0.36f},
         {0.17f, 0.08f},
         {0.1f, 0.22f},
         {0.055f, 0.3f},
         {0.055f, 0.4f}},
        // wine
        {{0.15f, -0.4f}, {0.15f, 0.05f}, {0.12f, 0.15f}, {0.05f, 0.25f}, {0.045f, 0.4f}},
        // soda with a waist
        {{0.14f, -0.4f},
         {0.17f, -0.3f},
         {0.12f, -0.15f},
         {0.17f, 0.0f},
         {0.15f, 0.12f},
         {0.07f, 0.25f},
         {0.05f, 0.4f}},
        // flask with a round belly
        {{0.05f, -0.4f},
         {0.15f, -0.36f},
         {0.18f, -0.25f},
         {0.18f, -0.1f},
         {0.12f, 0.02f},
         {0.05f, 0.1f},
         {0.05f, 0.4f}},
        // milk with a wide neck
        {{0.17f, -0.4f}, {0.17f, 0.15f}, {0.13f, 0.28f}, {0.11f, 0.4f}},
        // beer with a long neck
        {{0.15f, -0.4f}, {0.15f, -0.05f}, {0.13f, 0.05f}, {0.06f, 0.15f}, {0.05f, 0.4f}},
        // round potion
        {{0.02f, -0.4f},
         {0.12f, -0.37f},
         {0.18f, -0.25f},
         {0.19f, -0.12f},
         {0.15f, 0.0f},
         {0.06f, 0.1f},
         {0.06f, 0.4f}},
        // squat jar
        {{0.17f, -0.4f}, {0.18f, -0.35f}, {0.18f, 0.2f}, {0.14f, 0.28f}, {0.14f, 0.4f}},
    };
    return profiles;
}

// Things that are not bottles, for the skins won by watching ads.
const std::vector<Profile>& OtherProfiles() {
    // Every outline ends at height 0.4 like the bottles do, so the cap placed from the mesh top
    // fits both lists. New entries go at the end if existing skins are to keep their shapes, and
    // even then shape numbers beyond the old size wrap differently.
    static const std::vector<Profile> profiles = {
        // rocket
        {{0.12f, -0.4f}, {0.17f, -0.3f}, {0.15f, 0.1f}, {0.1f, 0.28f}, {0.01f, 0.4f}},
        // bowling pin
        {{0.08f, -0.4f},
         {0.16f, -0.28f},
         {0.17f, -0.15f},
         {0.07f, 0.1f},
         {0.1f, 0.25f},
         {0.06f, 0.38f},
         {0.01f, 0.4f}},
        // vase
        {{0.1f, -0.4f}, {0.18f, -0.2f}, {0.12f, 0.1f}, {0.08f, 0.25f}, {0.15f, 0.4f}},
        // light bulb
        {{0.06f, -0.4f},
         {0.07f, -0.2f},
         {0.17f, 0.0f},
         {0.18f, 0.2f},
         {0.1f, 0.36f},
         {0.01f, 0.4f}},
        // candle
        {{0.14f, -0.4f}, {0.14f, 0.3f}, {0.02f, 0.36f}, {0.01f, 0.4f}},
        // goblet
        {{0.15f, -0.4f}, {0.03f, -0.35f}, {0.03f, -0.05f}, {0.16f, 0.1f}, {0.18f, 0.4f}},
        // barrel
        {{0.14f, -0.4f}, {0.18f, -0.2f}, {0.19f, 0.0f}, {0.18f, 0.2f}, {0.14f, 0.4f}},
        // spinning top
        {{0.01f, -0.4f}, {0.18f, -0.05f}, {0.12f, 0.15f}, {0.03f, 0.2f}, {0.03f, 0.4f}},
        // ice-cream cone
        {{0.01f, -0.4f}, {0.15f, 0.1f}, {0.18f, 0.22f}, {0.14f, 0.34f}, {0.01f, 0.4f}},
    };
    return profiles;
}

// Two places index this with a literal 6 (the label texture and the look's texture), so adding or
// removing a name means changing both.
const char* const kTextures[] = {"stripes", "dots", "checker", "noise", "wood", "tiles"};

// Converts hue, saturation and value to RGB, with the hue counted in whole turns. For h 0.57, s
// 0.7, v 0.9 the sector is 3 and f is 0.42, which gives p 0.27 and q about 0.635, so the result is
// the blue (0.27, 0.635, 0.9).
Color Hsv(float h, float s, float v, float a = 1) {
    // Keeps only the fraction, so callers may add offsets freely: 1.2 becomes 0.2 and -0.25
    // becomes 0.75.
    h = h - std::floor(h);
    const float i = std::floor(h * 6);
    const float f = h * 6 - i;
    const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    // The modulo catches a tiny negative hue that rounds up to exactly 1 above; sector 6 then
    // becomes 0, which is the same red.
    switch (int(i) % 6) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

// The made resources of one skin, shared by all its copies.
struct SkinAssets {
    BottleSkinLook look;
    std::shared_ptr<const Mesh> body;
    // Null unless the group is ForProgress and the outline leaves at least two points below the
    // fill line. BuildSkin tests it before adding the Liquid object.
    std::shared_ptr<const Mesh> liquid;
    std::shared_ptr<Material> bodyMaterial;
    std::shared_ptr<Material> capMaterial;
    std::shared_ptr<Material> labelMaterial;
    // Set for the ForProgress group only.
    std::shared_ptr<Material> liquidMaterial;
    Color effectColor;
};

// Does the costly part of a skin once, so that building a copy only creates objects and
// components.
SkinAssets MakeAssets(const BottleSkinLook& look) {
    SkinAssets a;
    a.look = look;
    const bool other = look.group == EBottleGroupType::ForAds;
    const auto& profiles = other ? OtherProfiles() : BottleProfiles();
    // Wraps instead of failing when a group has more skins than there are outlines; the segment
    // count from BottleSkinLooks then helps to tell the repeats apart.
    const Profile& profile = profiles[size_t(look.shape) % profiles.size()];
    a.body = Mesh::Lathe(profile, look.segments, look.name);
    const Color base = Hsv(look.hue, 0.65f, 0.85f);
    // Half a turn round the hue circle gives the cap the colour opposite to the body's.
    const Color cap = Hsv(look.hue + 0.5f, 0.7f, 0.9f);
    a.effectColor = Hsv(look.hue + 0.1f, 0.5f, 1.0f);
    switch (look.material) {
        case 0:  // tinted glass
            a.bodyMaterial =
                Material::Create(look.name + "/glass", Hsv(look.hue, 0.5f, 0.9f, 0.6f));
            break;
        case 1:  // glossy paint
            a.bodyMaterial = Material::Create(look.name + "/paint", base);
            break;
        case 2:  // printed pattern
            a.bodyMaterial =
                Material::Create(look.name + "/print", base, Texture::Named(look.texture));
            a.bodyMaterial->SetTextureScale("_MainTex", {3, 2});
            break;
        default:  // glowing
            a.bodyMaterial = Material::Create(look.name + "/glow", Hsv(look.hue, 0.45f, 1.0f));
            a.bodyMaterial->SetShader(ShaderKind::Unlit);
            break;
    }
    a.capMaterial = Material::Create(look.name + "/cap", cap);
    // The label pattern follows the shape number, not look.texture, so it can differ from the
    // pattern printed on a body.
    a.labelMaterial = Material::Create(look.name + "/label", Hsv(look.hue + 0.25f, 0.3f, 0.95f),
                                       Texture::Named(kTextures[size_t(look.shape) % 6]));
    // Replaces the body material chosen in the switch above, so look.material has no visible
    // effect in this group.
    if (look.group == EBottleGroupType::ForProgress) {
        // Clear glass with a coloured liquid in it.
        a.bodyMaterial = Material::Create(look.name + "/clear", Hsv(look.hue, 0.15f, 1.0f, 0.35f));
        // The liquid fills the body up to the fill line, a little inside the glass.
        const float fill = 0.05f;
        Profile inner;
        for (size_t i = 0; i < profile.size(); ++i) {
            const Vector2& p = profile[i];
            // Points up to the fill line are pulled in to 85% of the radius and 90% of the height,
            // which lifts the floor from -0.4 to -0.36 and the surface from 0.05 to 0.045.
            if (p.y <= fill) {
                inner.push_back({p.x * 0.85f, p.y * 0.9f});
            }
            // Adds the surface edge where a segment crosses the fill line. Both comparisons are
            // strict, so an outline with a point exactly on the line, such as the wine bottle's,
            // does not get it twice, and the division below cannot be by zero.
            if (i + 1 < profile.size() && p.y < fill && profile[i + 1].y > fill) {
                const Vector2& q = profile[i + 1];
                // For the soda bottle the segment runs from (0.17, 0) to (0.15, 0.12): t is 0.05 /
                // 0.12, about 0.417, the radius there is about 0.162, and the liquid's edge lands
                // at about (0.137, 0.045).
                const float t = (fill - p.y) / (q.y - p.y);
                inner.push_back({(p.x + (q.x - p.x) * t) * 0.85f, fill * 0.9f});
            }
        }
        if (inner.size() >= 2) {
            a.liquid = Mesh::Lathe(inner, look.segments, look.name + "/liquid");
        }
        a.liquidMaterial =
            Material::Create(look.name + "/liquid", base, Texture::Named("gradient"));
        a.liquidMaterial->SetFloat(Vfx::LiquidRotation::Rotation, 0);
    }
    return a;
}

// Height from which the cap, halo and crown are placed. The fallback equals the height at which
// all outlines end.
float TopOf(const SkinAssets& a) {
    return a.body ? a.body->BoundsMax().y : 0.4f;
}

ParticleSystem& AddParticles(Scene& scene, Transform& parent, const std::string& name,
                             const ParticleSystemDef& def) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    return go.AddComponent<ParticleSystem>(def);
}

// About 14 * 0.6, or 8, particles are alive at a time. The Premium skins raise the rate to 40,
// which makes about 24 and still fits under maxParticles; a higher rate or lifetime may need a
// higher cap.
ParticleSystemDef Sparkles(Color color, uint32_t seed) {
    ParticleSystemDef def;
    def.rateOverTime = 14;
    def.startLifetime = 0.6f;
    def.startSpeed = 0.6f;
    def.startSize = 0.07f;
    def.spreadAngle = 180;
    def.shapeRadius = 0.15f;
    def.startColor = color;
    // Same colour with zero alpha, so particles fade out without shifting towards black.
    def.endColor = Color(color.r, color.g, color.b, 0);
    def.additive = true;
    def.maxParticles = 40;
    def.seed = seed;
    return def;
}

TrailRenderer& AddTrail(GameObject& go, Color color) {
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.time = 0.35f;
    trail.startWidth = 0.14f;
    trail.startColor = Color(color.r, color.g, color.b, 0.7f);
    trail.endColor = Color(color.r, color.g, color.b, 0);
    return trail;
}

// Adds two sand piles, a falling stream and the clock that drives them. The piles belong to the
// model, while the stream goes under vfx with the other particle effects.
void BuildHourglass(Scene& scene, GameObject& model, GameObject& vfx, const SkinAssets& a,
                    uint32_t seed) {
    // Made anew for each copy, unlike the materials in SkinAssets, and shared by the two piles of
    // that copy.
    auto sand = Material::Create(a.look.name + "/sand", Color(0.95f, 0.8f, 0.45f),
                                 Texture::Named("gradient"));
    GameObject& top = scene.CreateGameObject("TopSand", &model.transform());
    top.transform().SetLocalPosition({0, 0.16f, 0});
    top.transform().SetLocalScale({0.22f, 0.12f, 0.22f});
    auto& topRenderer = top.AddComponent<MeshRenderer>(Mesh::Sphere(), sand);
    auto& topSand = top.AddComponent<Vfx::SandClockTopSand>();
    topSand._meshRenderer = &topRenderer;
    topSand._topTexYOffset = 0;
    topSand._bottomTexYOffset = 0.5f;

    GameObject& bottom = scene.CreateGameObject("BottomSand", &model.transform());
    auto& bottomSand = bottom.AddComponent<Vfx::SandClockBottomSand>();
    bottomSand._startPos = {0, -0.34f, 0};
    // With a sphere one unit high, the pile's base stays at -0.35 while it grows: -0.34 - 0.01 at
    // the start and -0.28 - 0.07 at the end. Change position and height together to keep it on the
    // floor.
    bottomSand._endPos = {0, -0.28f, 0};
    bottomSand._startScale = {0.1f, 0.02f, 0.1f};
    bottomSand._endScale = {0.24f, 0.14f, 0.24f};
    // Puts the pile in its starting pose at once, so it looks right before the animation has ever
    // run.
    bottom.transform().SetLocalPosition(bottomSand._startPos);
    bottom.transform().SetLocalScale(bottomSand._startScale);
    bottom.AddComponent<MeshRenderer>(Mesh::Sphere(), sand);

    ParticleSystemDef grains;
    // The stream must not run from the moment the skin is built; the clock receives it below
    // through _sandParticles.
    grains.playOnAwake = false;
    grains.rateOverTime = 30;
    grains.startLifetime = 0.35f;
    grains.startSpeed = 0.3f;
    grains.startSize = 0.025f;
    grains.spreadAngle = 5;
    grains.gravityModifier = 0.2f;
    grains.startColor = Color(0.95f, 0.8f, 0.45f);
    grains.endColor = Color(0.95f, 0.8f, 0.45f, 0.4f);
    grains.seed = seed;
    auto& stream = AddParticles(scene, vfx.transform(), "SandStream", grains);
    stream.transform().SetLocalPosition({0, 0.05f, 0});
    stream.transform().SetLocalEulerAngles({180, 0, 0});

    auto& clock = model.AddComponent<Vfx::SandClockLandingAnimation>();
    clock._duration = 1.5f;
    clock._topSand.emplace_back(&topSand);
    clock._bottomSand.emplace_back(&bottomSand);
    clock._sandParticles = &stream;
    // The hourglass runs when the bottle comes to rest and starts over when it flies again.
    auto& watch = model.AddComponent<Vfx::OnStartStopEvent>();
    // The callbacks capture a handle, not a pointer, because they are added without a connection
    // that could remove them; if the clock is gone, Get gives null and they do nothing.
    Handle<Vfx::SandClockLandingAnimation> handle = &clock;
    watch._onStop.AddForever([handle] {
        if (auto* c = handle.Get()) {
            c->PlayAnim();
        }
    });
    watch._onStart.AddForever([handle] {
        if (auto* c = handle.Get()) {
            c->ResetAnim();
        }
    });
}

// Builds one copy. Every copy of a skin gets the same seed, and materials held in the assets are
// passed on, not cloned.
GameObject& BuildSkin(Container& c, Transform* parent, const SkinAssets& a, uint32_t seed) {
    Scene& scene = c.GetScene();
    GameObject& model = scene.CreateGameObject(a.look.name, parent);
    const float top = TopOf(a);

    GameObject& body = scene.CreateGameObject("Body", &model.transform());
    body.AddComponent<MeshRenderer>(a.body, a.bodyMaterial);

    GameObject& cap = scene.CreateGameObject("Cap", &model.transform());
    cap.transform().SetLocalPosition({0, top - 0.02f, 0});
    cap.transform().SetLocalScale({0.13f, 0.03f, 0.13f});
    cap.AddComponent<MeshRenderer>(Mesh::Cylinder(), a.capMaterial);

    const bool other = a.look.group == EBottleGroupType::ForAds;
    // ForProgress skins keep their liquid and the hourglass its sand free of a label, and the
    // ForAds outlines are not bottles: the goblet's stem, for one, is only 0.03 in radius where
    // the band would sit.
    if (!other && a.look.group != EBottleGroupType::ForProgress && !a.look.hourglass) {
        GameObject& label = scene.CreateGameObject("Label", &model.transform());
        label.transform().SetLocalPosition({0, -0.12f, 0});
        label.transform().SetLocalScale({0.36f, 0.08f, 0.36f});
        label.AddComponent<MeshRenderer>(Mesh::Cylinder(), a.labelMaterial);
    }

    // Created for every skin, even when its group adds no effect, because Bottle is always given
    // this object.
    GameObject& vfx = scene.CreateGameObject("Vfx", &model.transform());
    if (a.liquid) {
        GameObject& liquid = scene.CreateGameObject("Liquid", &model.transform());
        liquid.AddComponent<MeshRenderer>(a.liquid, a.liquidMaterial);
        auto& slosh = liquid.AddComponent<Vfx::LiquidRotation>();
        // This is the shared material, so a value written to it shows in all copies of the skin.
        slosh._liquidMaterials.push_back(a.liquidMaterial);
    }

    // ForProgress and ForAds fall through to the default: the first already has its liquid, the
    // second gets no extra effect.
    switch (a.look.group) {
        case EBottleGroupType::FromQuest:
            AddTrail(vfx, a.effectColor);
            break;
        case EBottleGroupType::FromChest:
            if (a.look.hourglass) {
                BuildHourglass(scene, model, vfx, a, seed);
            } else {
                AddParticles(scene, vfx.transform(), "Sparkles", Sparkles(a.effectColor, seed));
            }
            break;
        case EBottleGroupType::UniqueSkins: {
            // Unique skins use one fixed gold for trail, sparkles, halo and crown in place of the
            // colour derived from their hue.
            const Color gold(1.0f, 0.82f, 0.3f);
            AddTrail(vfx, gold);
            AddParticles(scene, vfx.transform(), "Sparkles", Sparkles(gold, seed));
            auto haloMaterial = Material::Create(a.look.name + "/halo", gold);
            haloMaterial->SetShader(ShaderKind::Unlit);
            GameObject& halo = scene.CreateGameObject("Halo", &model.transform());
            halo.transform().SetLocalPosition({0, top + 0.12f, 0});
            halo.transform().SetLocalScale({0.3f, 0.015f, 0.3f});
            halo.AddComponent<MeshRenderer>(Mesh::Cylinder(), haloMaterial);
            halo.AddComponent<Vfx::Rotator>()._rotationSpeed = 180;
            // The crown shows while the bottle rests and keeps its world orientation.
            GameObject& crown = scene.CreateGameObject("Crown", &model.transform());
            crown.transform().SetLocalPosition({0, top + 0.3f, 0});
            crown.transform().SetLocalScale({0.12f, 0.12f, 0.12f});
            crown.AddComponent<MeshRenderer>(Mesh::Sphere(), haloMaterial);
            crown.AddComponent<Vfx::LockRotation>();
            // The switch sits on the model and only points at the crown, so it is not part of the
            // object it turns on and off.
            model.AddComponent<Vfx::ToggleActiveOnStop>()._target = &crown;
            break;
        }
        case EBottleGroupType::Premium: {
            ParticleSystemDef def = Sparkles(a.effectColor, seed);
            def.rateOverTime = 40;
            def.startSpeed = 1.2f;
            // Overrides the default start so that the flight particles wait for PremiumBottle,
            // which gets them below.
            def.playOnAwake = false;
            auto& flight = AddParticles(scene, vfx.transform(), "Flight", def);
            model.AddComponent<PremiumBottle>().particles = &flight;
            // This is a template name, not an object, so it relies on RegisterBottleSkins having
            // registered the bubbles in the container.
            model.AddComponent<PremiumBubbles>().premiumBubblesPrefab = kPremiumBubblesTemplate;
            break;
        }
        default:
            break;
    }

    auto& bottle = model.AddComponent<Bottle>();
    bottle.vfx = &vfx;
    // Called after vfx is linked and the switch has filled it; add new trails or particles above
    // this point.
    bottle.RefillEffectLists();
    model.AddComponent<BottleBlackEffect>();
    return model;
}

}  // namespace

// The index i runs through the normal list and then on through the premium one, so lengthening the
// first list also changes the hue, material and texture of every premium skin.
std::vector<BottleSkinLook> BottleSkinLooks(const BottlesSettings& settings) {
    std::vector<BottleSkinLook> looks;
    // Pointers into the settings, used only during this call; the looks copy what they need.
    std::vector<const BottleData*> all;
    for (const BottleData& b : settings.bottleList) {
        all.push_back(&b);
    }
    for (const BottleData& b : settings.premiumBottleList) {
        all.push_back(&b);
    }
    // Low counts give visibly faceted bodies: 4 makes a square cross-section, 6 and 8 a prism.
    static const int kSegments[] = {24, 24, 8, 6, 24, 4};
    std::map<EBottleGroupType, int> inGroup;
    int chestCount = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const BottleData& b = *all[i];
        BottleSkinLook look;
        look.name = b.bottlePrefab;
        look.group = b.groupType;
        // Zero-based position within the group; the map starts a new group at 0.
        const int k = inGroup[b.groupType]++;
        look.shape = k;
        // The count moves on one step after every eight skins of a group, when the bottle outlines
        // begin to repeat. In a group whose value is 1, k = 9 gives 1 + 1 = 2, hence 8 segments.
        look.segments = kSegments[size_t(k / 8 + int(b.groupType)) % 6];
        // Golden-ratio steps keep the hues of neighbouring skins far apart.
        look.hue = std::fmod(0.07f + float(i) * 0.6180339f, 1.0f);
        // Yields 0, 1, 3, 0, 2, 3, 1, 2 for the first eight entries and then repeats, so each
        // material comes up twice in eight without a plain 0-1-2-3 cycle.
        look.material = int((i / 2 + i) % 4);
        look.texture = kTextures[(i / 4) % 6];
        // The group test comes first so that only chest skins are counted; exactly the fifth one
        // becomes the hourglass.
        if (b.groupType == EBottleGroupType::FromChest && ++chestCount == 5) {
            look.hourglass = true;
        }
        looks.push_back(std::move(look));
    }
    return looks;
}

// Safe to repeat for the same container: names already present are left as they are.
void RegisterBottleSkins(Container& container, const BottlesSettings& settings) {
    uint32_t seed = 100;
    for (const BottleSkinLook& look : BottleSkinLooks(settings)) {
        // The first owner of a name wins, including duplicates within the settings. A skipped
        // entry takes no seed but has already used up its position in BottleSkinLooks.
        if (look.name.empty() || container.HasTemplate(look.name)) {
            continue;
        }
        // Made here and not at the first spawn. The template's lambda shares ownership, so the
        // assets live at least as long as the template.
        auto assets = std::make_shared<SkinAssets>(MakeAssets(look));
        const uint32_t s = seed++;
        container.RegisterTemplate(look.name,
                                   [assets, s](Container& c, Transform* parent) -> GameObject& {
                                       return BuildSkin(c, parent, *assets, s);
                                   });
    }
    if (!container.HasTemplate(kPremiumBubblesTemplate)) {
        container.RegisterTemplate(
            kPremiumBubblesTemplate, [](Container& c, Transform* parent) -> GameObject& {
                GameObject& go = c.GetScene().CreateGameObject("PremiumBubbles", parent);
                ParticleSystemDef def;
                def.rateOverTime = 6;
                def.startLifetime = 1.2f;
                def.startSpeed = 0.4f;
                def.startSize = 0.09f;
                def.spreadAngle = 40;
                def.shapeRadius = 0.2f;
                // Negative gravity makes the bubbles drift upwards.
                def.gravityModifier = -0.05f;
                def.startColor = Color(0.8f, 0.95f, 1.0f, 0.8f);
                def.endColor = Color(0.8f, 0.95f, 1.0f, 0);
                def.maxParticles = 30;
                go.AddComponent<ParticleSystem>(def);
                return go;
            });
    }
}

}  // namespace bh
