/*
 * Assembles the objects that frame a level and reads the colour sets for its rooms.
 * InstallSceneVisuals comes first and gives the container the seams and templates;
 * BuildSceneVisuals then creates lights, sky, camera rig and room dressing, and wires them to each
 * other by pointers and handles. The sky material is the main shared piece, used by the background
 * layer, the parallax and the room visuals alike. PreloadSceneVisuals fills the caches that the
 * later steps draw on, and LoadLevelColors stands apart and only turns JSON into data.
 */
#include "app/scene_visuals.h"

#include <array>
#include <memory>
#include <string>

#include "gameplay/BlobShadow.h"
#include "gameplay/BottleSkins.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/CameraFovAdjuster.h"
#include "gameplay/CameraParallax.h"
#include "gameplay/CameraRig.h"
#include "gameplay/CameraVipMode.h"
#include "gameplay/GameTitle.h"
#include "gameplay/ModelCatalogue.h"
#include "gameplay/MuteController.h"
#include "gameplay/RoomVisuals.h"
#include "platform/audio.h"
#include "platform/container.h"
#include "platform/image_file.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/tween_component.h"

namespace bh {

namespace {

// Adapts the audio manager to the sound seam. It keeps a plain reference, so the AudioManager has
// to outlive the container's shared pointer to this player.
class AudioSoundPlayer final : public ISoundPlayer {
  public:
    explicit AudioSoundPlayer(AudioManager& audio) : audio_(audio) {}
    void PlayOnce(std::string_view name) override { audio_.Play(std::string(name)); }

  private:
    AudioManager& audio_;
};

// The title sign: "Bottle Hop" in the display font Leckerli One, drawn into icons/title.png
// from its SVG source (tools/make_icons.sh). Without the file the board shows the game's
// colour alone.
std::shared_ptr<const Texture> TitleTexture() {
    // The static initialiser runs once per process, so a failed read is remembered as well: the
    // error is logged once, later calls return null, and the file is not tried again.
    static const std::shared_ptr<const Texture> texture = []() -> std::shared_ptr<const Texture> {
        ImageRgba image;
        std::string error;
        if (!ReadPngFile(Resources::DefaultRoot() + "/icons/title.png", image, error)) {
            Log::Error("the title sign: {}", error);
            return nullptr;
        }
        return std::make_shared<const Texture>("title", image.width, image.height,
                                               std::move(image.rgba));
    }();
    return texture;
}

void RegisterTitleTemplate(Container& container) {
    // A template that is already registered under this name stays in force, so installing twice
    // does not replace it.
    if (container.HasTemplate("GameTitle")) {
        return;
    }
    container.RegisterTemplate("GameTitle", [](Container& c, Transform* parent) -> GameObject& {
        Scene& scene = c.GetScene();
        GameObject& root = scene.CreateGameObject("GameTitle", parent);
        root.transform().SetPosition({0, GameTitle::kLogoHeight, 1.5f});
        GameObject& board = scene.CreateGameObject("Board", &root.transform());
        board.transform().SetLocalScale({4.0f, 1.0f, 1.0f});
        // The sign is the lettering alone: its clear pixels show the room behind.
        auto material = Material::Create("title/board", Color::White(), TitleTexture());
        material->SetShader(ShaderKind::Unlit);
        material->SetFloat("_Transparency", 0.995f);
        auto& sprite = board.AddComponent<MeshRenderer>(Mesh::Quad(), material);
        // Badges hang on the root, not on the board, whose 4:1 scale would stretch the spheres. At
        // z -0.1 they sit just in front of the sign, on the side where the cameras are, and they
        // start hidden.
        auto badge = [&](const char* name, Color color, float x) -> GameObject& {
            GameObject& go = scene.CreateGameObject(name, &root.transform());
            go.transform().SetLocalPosition({x, 0.45f, -0.1f});
            go.transform().SetLocalScale({0.35f, 0.35f, 0.35f});
            go.AddComponent<MeshRenderer>(Mesh::Sphere(), Material::Create(name, color));
            go.SetActive(false);
            return go;
        };
        GameObject& tower = badge("TowerJumpBadge", Color(1.0f, 0.6f, 0.1f), 1.5f);
        GameObject& endless = badge("EndlessBadge", Color(0.6f, 0.3f, 0.9f), -1.5f);
        auto& tween = root.AddComponent<TweenComponent>();
        TweenComponentDef def;
        // Closing animation of the sign: InBack first runs slightly backwards, so the scale swells
        // a little above 1 before it drops to 0 at 0.35 seconds. With autoPlay off the sign stays
        // at full size until something plays the tween.
        def.type = TweenComponentType::Scale;
        def.from = Vector3{1, 1, 1};
        def.to = Vector3{0, 0, 0};
        def.duration = 0.35f;
        def.ease = Ease::InBack;
        def.autoPlay = false;
        tween.SetDefinition(def);
        auto& title = root.AddComponent<GameTitle>();
        title.spriteRenderer = &sprite;
        title.thisAnimation = &tween;
        title.towerJumpMode = &tower;
        title.endlessMode = &endless;
        return root;
    });
}

// Scene data of the rig: where the standard and VIP cameras of a world sit under its pitch.
struct WorldCameras {
    const char* pitch;
    const char* standard;
    const char* vip;
    Color background;
};

}  // namespace

void InstallSceneVisuals(Container& container, const BottlesSettings& bottles) {
    container.Bind<ICameraRig>(std::make_shared<CameraRig>(container.GetScene()));
    // Audio is optional: without a manager no ISoundPlayer is bound, and code that resolves the
    // seam has to cope with that.
    if (auto* audio = container.TryResolve<AudioManager>()) {
        container.Bind<ISoundPlayer>(std::make_shared<AudioSoundPlayer>(*audio));
    }
    RegisterTitleTemplate(container);
    RegisterBottleSkins(container, bottles);
}

void PreloadSceneVisuals(const Resources& resources) {
    // The result is dropped on purpose; the call is made to fill the function's static, so that
    // the title template finds the image already read.
    TitleTexture();
    RoomVisuals::BuildWorldSkies();
    ModelCatalogue::For(resources).LoadAll(RoomVisuals::DressingModels());
}

void BuildSceneVisuals(Container& container, Transform& parent, Transform& bottle) {
    Scene& scene = container.GetScene();

    GameObject& sun = scene.CreateGameObject("Sun", &parent);
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>(LightType::Directional).color = Color(1, 0.96f, 0.9f);
    auto& ambient =
        scene.CreateGameObject("Ambient", &parent).AddComponent<Light>(LightType::Ambient);
    ambient.color = Color(0.5f, 0.5f, 0.55f);

    // One material object is shared by the background layer, the parallax and RoomVisuals below,
    // so a change made through one of them shows in the others. Giving each its own copy would
    // break that link.
    auto sky = Material::Create("sky", Color::White(), Texture::Named("sky"));
    sky->SetShader(ShaderKind::Unlit);
    auto& skyLayer =
        scene.CreateGameObject("Background", &parent).AddComponent<BackgroundLayer>(sky);

    GameObject& rig = scene.CreateGameObject("CameraRig", &parent);
    rig.transform().SetPosition({0, CameraFollow::kHeight, 0});
    auto& follow = rig.AddComponent<CameraFollow>();
    follow.trackingObject = &bottle.gameObject();
    // The camera leads the bottle a little: the way ahead is what the player needs to see.
    follow.offset = {-1.2f, 0, 0};
    auto& parallax = rig.AddComponent<CameraParallax>();
    parallax.cameraTransform = &rig;
    parallax.parallaxMaterial = sky;
    auto& vip = rig.AddComponent<CameraVipMode>();
    rig.AddComponent<CameraParallaxRoot>();

    const WorldCameras worlds[] = {
        {"HouseCamera", "StandardHouseCamera", "VipHouseCamera", Color::FromRgba8(0xF4E3C9FF)},
        {"ParkCamera", "StandardParkCamera", "VipParkCamera", Color::FromRgba8(0xBFE3F2FF)},
        {"NYCCamera", "StandardNYCCamera", "VipNYCCamera", Color::FromRgba8(0xC9CCE0FF)},
    };
    // Row i belongs to worlds[i], and the columns are pitch pivot, standard camera, VIP camera.
    // The loop fills the rig's handles through these pointers, so both tables must keep the same
    // world order.
    Handle<GameObject>* slots[][3] = {
        {&vip.houseCamera, &vip.standardHouseCamera, &vip.vipHouseCamera},
        {&vip.parkCamera, &vip.standardParkCamera, &vip.vipParkCamera},
        {&vip.nycCamera, &vip.standardNYCCamera, &vip.vipNYCCamera},
    };
    for (size_t i = 0; i < std::size(worlds); ++i) {
        GameObject& pitch = scene.CreateGameObject(worlds[i].pitch, &rig.transform());
        // The world's cameras are children of this pivot, so its angle both tilts them and swings
        // them around the rig's position. extraPitch comes on top: the standard camera keeps the
        // default angle, the VIP camera gets that angle minus 7 degrees.
        pitch.transform().SetLocalEulerAngles({vip.defaultCameraAngle, 0, 0});
        *slots[i][0] = &pitch;
        auto camera = [&](const char* name, Vector3 local, float extraPitch) -> GameObject& {
            GameObject& go = scene.CreateGameObject(name, &pitch.transform());
            go.SetTag("MainCamera");
            go.transform().SetLocalPosition(local);
            go.transform().SetLocalEulerAngles({extraPitch, 0, 0});
            auto& cam = go.AddComponent<Camera>();
            cam.backgroundColor = worlds[i].background;
            cam.farClipPlane = 200;
            // The screens' objects (gem bursts, shop models) are drawn over the canvas, not here.
            cam.cullingMask &= ~(1u << uint32_t(Layers::UI));
            go.AddComponent<CameraFovAdjuster>().thisCamera = &cam;
            // The six cameras all carry the MainCamera tag, so they start switched off and just
            // one is turned on after the loop.
            go.SetActive(false);
            return go;
        };
        // The VIP camera sits closer and lower, looking up a little more at the bottle.
        *slots[i][1] = &camera(worlds[i].standard, {0, -1.6f, -8}, 0);
        // It still keeps the room's title sign below the menu's top bar.
        *slots[i][2] = &camera(worlds[i].vip, {0, -2.0f, -6.5f}, -7);
    }
    // The house's standard camera until the rig makes its choice when it starts.
    slots[0][1]->Get()->SetActive(true);

    // RoomVisuals works on the lights, sky material and layer made above, so it has to be created
    // after them.
    auto& visuals = scene.CreateGameObject("RoomVisuals", &parent).AddComponent<RoomVisuals>();
    visuals.sun = sun.GetComponent<Light>();
    visuals.ambient = &ambient;
    visuals.background = sky;
    visuals.sky = &skyLayer;
    scene.CreateGameObject("BottleShadow", &parent).AddComponent<BlobShadow>().target =
        &bottle.gameObject();
    scene.CreateGameObject("MuteController", &parent).AddComponent<MuteController>();
}

// Bad input costs only the part it is in: without a usable file the result is empty, but a wrong
// 'configColors' still lets 'worldColors' be read, and the other way round. Problems with the file
// or its lists are logged as warnings; a bad single colour falls back silently.
LevelColorData LoadLevelColors(const Resources& resources) {
    LevelColorData data;
    std::optional<nlohmann::json> j = resources.LoadJson("settings/LevelColors");
    if (!j) {
        Log::Warning("settings/LevelColors is missing; the rooms keep their colours");
        return data;
    }
    // Takes three or more numbers, with alpha 1 when there is no fourth: [0.2, 0.5, 0.8] becomes
    // (0.2, 0.5, 0.8, 1). One bad element rejects the whole colour, so [0.2, "x", 0.8] gives the
    // fallback and not a half-read mix.
    auto color = [](const nlohmann::json& v, Color fallback) {
        if (!v.is_array() || v.size() < 3) {
            return fallback;
        }
        for (const auto& x : v) {
            if (!IsFloatNumber(x)) {
                return fallback;
            }
        }
        return Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                     v.size() > 3 ? v[3].get<float>() : 1.0f);
    };
    auto sets = [&](const nlohmann::json& list) {
        std::vector<LevelColor> out;
        for (const auto& entry : list) {
            LevelColor c;
            // An entry that is not an object still adds a set with the default colours, so later
            // sets keep their index: in a list of three with a bad second entry, the third stays
            // at index 2. The check also guards value(), which throws on anything but an object.
            if (entry.is_object()) {
                c.wallColor = color(entry.value("wallColor", nlohmann::json()), c.wallColor);
                c.floorColor = color(entry.value("floorColor", nlohmann::json()), c.floorColor);
            }
            out.push_back(c);
        }
        return out;
    };
    if (!j->is_object()) {
        Log::Warning("settings/LevelColors: must be an object with the field 'configColors'");
        return data;
    }
    const auto list = j->find("configColors");
    if (list == j->end() || !list->is_array()) {
        Log::Warning("settings/LevelColors: field 'configColors' must be a list of colour sets");
    } else {
        data.configColors = sets(*list);
    }
    if (const auto worlds = j->find("worldColors"); worlds != j->end()) {
        if (!worlds->is_object()) {
            Log::Warning(
                "settings/LevelColors: field 'worldColors' must map world names to "
                "lists of colour sets");
        } else {
            // key() works only on objects, which the check above ensures. A world whose value is
            // not a list is skipped and gets no entry in the map, while the remaining worlds are
            // still read.
            for (auto it = worlds->begin(); it != worlds->end(); ++it) {
                if (!it->is_array()) {
                    Log::Warning(
                        "settings/LevelColors: field 'worldColors.{}' must be a list of "
                        "colour sets",
                        it.key());
                    continue;
                }
                data.worldColors[it.key()] = sets(*it);
            }
        }
    }
    return data;
}

}  // namespace bh
