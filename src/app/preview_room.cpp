/*
 * Builds a long room of boxes with lights, a camera and a physics bottle that jumps on each
 * pointer press. The constructor creates the objects as scene roots at their plain coordinates,
 * then gathers the new ones under a single parent that shifts them together. After that two
 * components do the work: one turns pointer presses into velocity, sound and particles on the
 * bottle, the other moves the camera along with it.
 */
#include "app/preview_room.h"

#include <algorithm>

#include <cmath>

#include "platform/audio.h"
#include "platform/render.h"

namespace bh {

namespace {

// Kicks the bottle on every pointer-down: up and forward with a spin.
class PreviewKick final : public Component {
  public:
    explicit PreviewKick(AudioManager& audio) : audio_(audio) {}

    void Start() override {
        // Without a body, kicks are ignored altogether; without a particle system among the
        // children, only the puff is left out.
        body_ = GetComponent<Rigidbody>();
        puff_ = gameObject().GetComponentInChildren<ParticleSystem>();
        connection_ = GetEngine().GetInput().OnPointer.Add([this](const PointerEvent& e) {
            if (e.phase == PointerPhase::Down) {
                Kick();
            }
        });
    }
    // The handler captures this component, so it must not be called once the component is gone.
    void OnDestroy() override { connection_.Disconnect(); }

    void OnCollisionEnter(const Collision& c) override {
        // Gentle contacts, at 1.5 or slower, stay silent, so a bottle settling on a table does not
        // repeat the landing sound.
        if (c.relativeVelocity.Magnitude() > 1.5f) {
            audio_.PlayAt("bottle_land", gameObject());
        }
    }

  private:
    void Kick() {
        if (!body_) {
            return;
        }
        // The velocity is set, not added, so each kick starts the same jump whatever the bottle
        // was doing, in mid-air too.
        body_->SetVelocity({3.2f, 7.5f, 0});
        body_->SetAngularVelocity({0, 0, -11});
        audio_.Play("bottle_jump");
        if (puff_) {
            puff_->Emit(24);
        }
    }

    AudioManager& audio_;
    Rigidbody* body_ = nullptr;
    ParticleSystem* puff_ = nullptr;
    ScopedConnection connection_;
};

// Keeps the camera level with the bottle along x.
class PreviewFollow final : public Component {
  public:
    explicit PreviewFollow(Transform& target) : target_(&target.gameObject()) {}
    void LateUpdate() override {
        if (!target_) {
            return;
        }
        // Only x follows the target; height and depth stay as the room set them, so the view does
        // not bob with the jumps.
        Vector3 p = transform().Position();
        p.x = target_->transform().Position().x;
        transform().SetPosition(p);
    }

  private:
    Handle<GameObject> target_;
};

// The position is the centre of the box: the floor, 0.5 thick at y -0.25, has its top at 0. A box
// that is not solid gets no collider, and the bottle passes through it.
GameObject& Box(Scene& scene, const std::string& name, Vector3 position, Vector3 size,
                const std::shared_ptr<Material>& material, bool solid = true) {
    GameObject& go = scene.CreateGameObject(name);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale(size);
    go.AddComponent<MeshRenderer>(Mesh::Box(), material);
    if (solid) {
        go.AddComponent<BoxCollider>();
    }
    return go;
}

}  // namespace

PreviewRoom::PreviewRoom(GameApp& app) {
    Scene& scene = app.GetEngine().GetScene();
    // The game scene has its own physics world; the preview stands beside it, out of the
    // level's plane, until the level itself is drawn.
    if (!PhysicsWorld::ForScene(scene)) {
        // The room owns this world and the engine gets a plain pointer to it. When the scene
        // already has a world, the member stays null and the bottle moves in that one.
        world_ = std::make_unique<PhysicsWorld>(scene);
        app.GetEngine().SetPhysics(world_.get());
    }
    // Remembered so that the end of the constructor can tell the room's own roots from those that
    // were there already.
    const std::vector<GameObject*> before = scene.Roots();

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 4.4f, -9});
    cameraObject.transform().SetEulerAngles({11.02f, 0, 0});
    cameraObject.AddComponent<Camera>();

    GameObject& sun = scene.CreateGameObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>(LightType::Directional).color = Color(1, 0.96f, 0.9f);
    auto& ambient = scene.CreateGameObject("Ambient").AddComponent<Light>(LightType::Ambient);
    ambient.color = Color(0.45f, 0.45f, 0.5f);

    auto sky = Material::Create("sky", Color::White(), Texture::Named("clouds"));
    sky->SetShader(ShaderKind::Unlit);
    scene.CreateGameObject("Background").AddComponent<BackgroundLayer>(sky);

    auto floor = Material::Create("floor", Color(0.85f, 0.7f, 0.55f), Texture::Named("wood"));
    floor->SetTextureScale("_MainTex", {40, 1});
    auto wall = Material::Create("wall", Color(0.55f, 0.75f, 0.9f), Texture::Named("stripes"));
    wall->SetTextureScale("_MainTex", {30, 2});
    Box(scene, "Floor", {40, -0.25f, 0}, {120, 0.5f, 6}, floor);
    Box(scene, "Wall", {40, 6, 3.2f}, {120, 12.5f, 0.4f}, wall, false);

    const Color woods[] = {Color(0.62f, 0.42f, 0.26f), Color(0.8f, 0.6f, 0.4f),
                           Color(0.45f, 0.3f, 0.2f), Color(0.9f, 0.85f, 0.75f)};
    for (int i = 0; i < 8; ++i) {
        float x = float(i) * 3.2f;
        // Heights cycle through 0.9, 1.15 and 1.4 and colours through four woods: table 5 stands
        // at x 16 with height 1.4 and the second wood.
        float h = 0.9f + 0.25f * float(i % 3);
        auto top =
            Material::Create("table" + std::to_string(i), woods[i % 4], Texture::Named("wood"));
        Box(scene, "Table" + std::to_string(i), {x, h, 0}, {1.8f, 0.12f, 1.2f}, top);
        for (int leg = 0; leg < 4; ++leg) {
            // The low bit of the index picks the side in x and the high bit the side in z: leg 2
            // stands at x - 0.8, z 0.5.
            float lx = x + (leg % 2 ? 0.8f : -0.8f), lz = leg / 2 ? 0.5f : -0.5f;
            Box(scene, "Leg", {lx, h / 2, lz}, {0.1f, h, 0.1f}, top, false);
        }
    }
    // A shelf and a few boxes on it, one of them glass.
    auto glass = Material::Create("glass", Color(0.7f, 0.9f, 1.0f, 0.45f));
    auto toy = Material::Create("toy", Color(0.95f, 0.35f, 0.3f), Texture::Named("dots"));
    for (int i = 0; i < 3; ++i) {
        // The crates stand at x 4.8, 8 and 11.2, midway between tables, and behind them in z,
        // clear of the bottle's path.
        Box(scene, "Crate", {4.8f + float(i) * 3.2f, 3.4f, 1.8f}, {0.6f, 0.6f, 0.6f},
            i == 1 ? glass : toy, false);
    }

    // The bottle: a lathe-made body with a cap, a trail and a puff of particles.
    std::vector<Vector2> profile = {{0.0f, -0.4f}, {0.16f, -0.4f}, {0.17f, -0.36f}, {0.17f, 0.08f},
                                    {0.1f, 0.22f}, {0.055f, 0.3f}, {0.055f, 0.4f}};
    auto bottleMesh = Mesh::Lathe(profile, 24, "bottle");
    auto bottleGlass = Material::Create("bottle", Color(0.25f, 0.7f, 0.35f));
    auto cap = Material::Create("cap", Color(0.9f, 0.2f, 0.15f));
    GameObject& bottle = scene.CreateGameObject("Bottle");
    bottle.SetTag("Player");
    // The bottle's bottom is at 1.1 and the first table's top at 0.96, so it starts with a short
    // drop onto that table.
    bottle.transform().SetPosition({0, 1.5f, 0});
    auto& renderer = bottle.AddComponent<MeshRenderer>(bottleMesh, bottleGlass);
    renderer.SetSharedMaterials({bottleGlass, cap});
    // Matches the profile above, which is 0.17 at its widest and runs from -0.4 to 0.4; a change
    // to one needs the same change in the other.
    bottle.AddComponent<CylinderCollider>(0.17f, 0.8f);
    RigidbodyDef def;
    def.mass = 0.4f;
    def.maxAngularVelocity = 20;
    // Leaves movement in x and y and spin about z, the same axes the kick uses, so the bottle
    // cannot drift off the row of tables.
    def.constraints = RigidbodyConstraints::FreezePositionZ |
                      RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY;
    bottle.AddComponent<Rigidbody>(def);
    auto& trail = bottle.AddComponent<TrailRenderer>();
    trail.startColor = Color(1, 1, 1, 0.6f);
    ParticleSystemDef puff;
    // Nothing is emitted until a kick asks for its burst.
    puff.playOnAwake = false;
    puff.startLifetime = 0.6f;
    puff.startSpeed = 2.5f;
    puff.startSize = 0.18f;
    puff.spreadAngle = 70;
    puff.startColor = Color(1, 0.95f, 0.8f, 0.9f);
    puff.endSizeFactor = 2;
    puff.gravityModifier = 0.3f;
    GameObject& puffObject = scene.CreateGameObject("Puff", &bottle.transform());
    puffObject.AddComponent<ParticleSystem>(puff);
    bottle.AddComponent<PreviewKick>(app.Audio());
    bottle_ = &bottle;

    cameraObject.AddComponent<PreviewFollow>(bottle.transform());

    GameObject& root = scene.CreateGameObject("PreviewRoom");
    root.transform().SetPosition({0, 0, 50});
    // Loops over a copy, because giving an object a parent takes it out of the scene's list of
    // roots.
    for (GameObject* object : std::vector<GameObject*>(scene.Roots())) {
        if (object != &root && std::find(before.begin(), before.end(), object) == before.end()) {
            // Passing false keeps the local coordinates, so the parent's offset applies: the
            // bottle goes from z 0 to 50 and the camera from -9 to 41, and their view of each
            // other is unchanged.
            object->transform().SetParent(&root.transform(), false);
        }
    }
}

PreviewRoom::~PreviewRoom() = default;

}  // namespace bh
