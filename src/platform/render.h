// What the game draws: meshes, materials, textures, cameras, lights, particle systems, trails
// and the scrolling background layer. Game code sees plain state only; the desktop backend
// (platform/sdl) draws it, the headless run keeps it without drawing.
//
// Owns: the state of every render component on its object; meshes and textures are immutable,
// shared and identified by a process-wide id (backends upload each once and drop it when the
// last reference dies).
// Rules:
//  - Coordinates follow the transform: +x right, +y up, +z forward (into the screen for a camera
//    with identity rotation). Screen points are pixels with the origin at the bottom-left and z
//    the distance in front of the camera along its forward axis.
//  - A renderer's materials are shared until GetMaterial()/GetMaterials() is called: that clones
//    them once into instances owned by the renderer; SharedMaterial() keeps returning the shared
//    one until SetSharedMaterial() replaces both. Changing a shared material changes every
//    renderer that uses it.
//  - Material properties exist by name ("_Color", "_MainTex", "_UVRotation", "_Transparency");
//    HasProperty tells which ones a material declares. Setting a property declares it.
//    "_Transparency" is opacity (1 opaque, 0 invisible) and multiplies the colour's alpha; a
//    material whose final alpha is below 1 is drawn blended, after the opaque ones, far to near.
//    "_UVRotation" turns the main texture's coordinates about their centre, in degrees.
//  - Camera::Main is the first active, enabled camera tagged "MainCamera", else the first active,
//    enabled camera, in hierarchy order; UI cameras (drawsOverCanvas) are never the main one.
//  - Particle systems and trails simulate in their frame callbacks (scaled time) whether or not
//    anything draws them, so their state can be read in headless runs. Particles are in world
//    space. Each system draws its random numbers from its own seeded generator.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace bh {

namespace detail {
// Ids of meshes and textures, unique for the process's lifetime.
uint64_t NextRenderResourceId();
}  // namespace detail

// Column-major 4 x 4 matrix (m[column * 4 + row]), as OpenGL takes it.
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[size_t(column * 4 + row)]; }
    float At(int row, int column) const { return m[size_t(column * 4 + row)]; }

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(const Vector3& p) const;  // with the perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;  // rotation and scale only
    Matrix4x4 Inverse() const;
    // Inverse() of a matrix whose last row is (0, 0, 0, 1), as TRS gives: the same values for
    // finite entries (a zero may differ in sign), without the terms that row makes zero.
    Matrix4x4 InverseAffine() const;
};

// --- Meshes ----------------------------------------------------------------------------------

// The kinds of surface a model's faces are made of; the lit shader gives each its look (grain,
// weave, shine, blades, glow). Values are stable: model files name them through their material.
enum class SurfaceKind : uint8_t { Plain = 0, Wood, Fabric, Metal, Grass, Emissive, Glass };

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color{1, 1, 1, 1};  // multiplies the material's colour
    float surface = 0;        // a SurfaceKind, as a float for the vertex stream
};

struct SubMesh {
    uint32_t indexOffset = 0;
    uint32_t indexCount = 0;
};

// Immutable geometry. Triangles wind so that (b - a) x (c - a) points out of the surface.
// A mesh given a builder instead of its geometry runs it when the geometry is first read
// (vertices, indices, sub-meshes or bounds), on the main thread: for big meshes that may never
// be drawn (a headless run draws nothing). Either way it reads as the geometry given.
class Mesh {
  public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices,
         std::vector<SubMesh> subMeshes = {});
    struct Geometry {
        std::vector<MeshVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<SubMesh> subMeshes;
    };
    Mesh(std::string name, std::function<Geometry()> build);

    // Unit shapes centred on the origin: a 1 x 1 x 1 box, a sphere of radius 0.5, a cylinder and
    // a capsule of radius 0.5 and height 2 along y, a 1 x 1 quad in the x-y plane facing -z.
    // Each is built once and shared.
    static std::shared_ptr<const Mesh> Box();
    static std::shared_ptr<const Mesh> Sphere();
    static std::shared_ptr<const Mesh> Cylinder();
    static std::shared_ptr<const Mesh> Capsule();
    static std::shared_ptr<const Mesh> Quad();
    // A solid of revolution about y from a profile of (radius, height) points, bottom to top;
    // ends with a radius above zero are closed with flat caps. Sub-meshes: the side, then the
    // caps. A bottle is a profile such as {(0.3, 0), (0.3, 0.6), (0.1, 0.8), (0.1, 1)}.
    static std::shared_ptr<const Mesh> Lathe(const std::vector<Vector2>& profile, int segments = 24,
                                             std::string name = "lathe");

    uint64_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::vector<MeshVertex>& Vertices() const {
        Made();
        return vertices_;
    }
    const std::vector<uint32_t>& Indices() const {
        Made();
        return indices_;
    }
    const std::vector<SubMesh>& SubMeshes() const {
        Made();
        return subMeshes_;
    }
    Vector3 BoundsMin() const {
        Made();
        return boundsMin_;
    }
    Vector3 BoundsMax() const {
        Made();
        return boundsMax_;
    }

  private:
    void Made() const {
        if (build_) {
            Make();
        }
    }
    // Runs the builder and keeps what it made (the geometry is written once, before any read).
    void Make() const;
    void Set(Geometry geometry) const;
    uint64_t id_;
    std::string name_;
    mutable std::function<Geometry()> build_;
    mutable std::vector<MeshVertex> vertices_;
    mutable std::vector<uint32_t> indices_;
    mutable std::vector<SubMesh> subMeshes_;
    mutable Vector3 boundsMin_, boundsMax_;
};

// --- Textures and materials ------------------------------------------------------------------

// An immutable RGBA image (rows bottom-up), repeated when sampled outside 0..1.
class Texture {
  public:
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba,
            bool linearFilter = true);

    // Built-in procedural textures by name: "white", "checker", "stripes", "dots", "gradient",
    // "noise", "wood", "tiles", "clouds", "particle" (a soft round spot), "shadow" (a soft
    // rounded rectangle), "wallpaper", "planks", "grass", "asphalt", "paving", "bricks", and
    // two tall skies for the background layer, "sky" (day) and "dusk" (an evening skyline). Built
    // once and shared; an unknown name gives null.
    static std::shared_ptr<const Texture> Named(const std::string& name);

    uint64_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Rgba() const { return rgba_; }
    bool LinearFilter() const { return linear_; }

  private:
    uint64_t id_;
    std::string name_;
    int width_, height_;
    std::vector<uint8_t> rgba_;
    bool linear_;
};

enum class ShaderKind {
    Lit,    // Lambert with the scene's lights
    Unlit,  // colour and texture only
};

struct TextureSlot {
    std::shared_ptr<const Texture> texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
};

class Material {
  public:
    explicit Material(std::string name = "material", ShaderKind shader = ShaderKind::Lit);
    // A lit material with "_Color" (and "_MainTex" when a texture is given).
    static std::shared_ptr<Material> Create(std::string name, Color color,
                                            std::shared_ptr<const Texture> mainTex = nullptr);

    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return name_; }
    ShaderKind Shader() const { return shader_; }
    void SetShader(ShaderKind s) { shader_ = s; }

    bool HasProperty(const std::string& name) const;
    float GetFloat(const std::string& name, float fallback = 0) const;
    void SetFloat(const std::string& name, float value);
    Color GetColor(const std::string& name, Color fallback = Color::White()) const;
    void SetColor(const std::string& name, const Color& value);
    std::shared_ptr<const Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<const Texture> texture);
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 offset);
    Vector2 GetTextureScale(const std::string& name) const;
    void SetTextureScale(const std::string& name, Vector2 scale);

    // "_Color" and "_MainTex" shortcuts.
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }

    // What the backends draw with.
    float FinalAlpha() const;
    bool IsTransparent() const { return FinalAlpha() < 0.999f; }
    // Bumped by every change (backends may cache per version).
    uint64_t Version() const { return version_; }

  private:
    using Value = std::variant<float, Color, TextureSlot>;
    std::string name_;
    ShaderKind shader_;
    std::unordered_map<std::string, Value> properties_;
    uint64_t version_ = 0;
};

// --- Renderers -------------------------------------------------------------------------------

class MeshRenderer : public Component {
  public:
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh = nullptr,
                          std::shared_ptr<Material> material = nullptr);

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    // The first material, shared or instanced (see the rules above).
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    Material& GetMaterial();

    // All materials; sub-mesh i is drawn with material min(i, count - 1).
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return shared_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    bool HasInstancedMaterials() const { return !instances_.empty(); }

    // Nothing of the mesh below this world height is drawn: the game lowers it on far scenery
    // whose lower part it knows to be hidden, so the rasteriser never covers those pixels.
    float clipBelow = kNoClip;
    static constexpr float kNoClip = -1e30f;

    // What a backend draws: the instances when made, else the shared materials.
    const std::vector<std::shared_ptr<Material>>& DrawMaterials() const {
        return instances_.empty() ? shared_ : instances_;
    }

  private:
    std::shared_ptr<const Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> shared_;
    std::vector<std::shared_ptr<Material>> instances_;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  public:
    // The scene lists its cameras, so the main camera is found without walking the scene.
    static constexpr bool kListedByScene = true;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::FromRgba8(0xF4E3C9FF);
    uint32_t cullingMask = 0xffffffffu;  // layers drawn
    // A UI camera: it draws the renderers of its layers that lie under its own canvas (its
    // nearest ancestor with a Canvas), right over that canvas and under the canvases drawn after
    // it, orthographic in the canvas's units, clipped by their nearest RectMask2D. Never the
    // main camera.
    bool drawsOverCanvas = false;

    static Camera* Main(const Scene& scene);
    // Whether `renderer` is among what this camera draws: its layer is in the culling mask and,
    // for a UI camera, it lies under the camera's canvas.
    bool Draws(const Component& renderer) const;
    // A UI camera's canvas object (null for other cameras, or without one).
    const GameObject* OverCanvas() const;

    // The screen the camera renders to: the engine's screen unless set (tests, previews).
    void SetPixelSize(int width, int height);
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;  // z: distance in front
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;

  private:
    std::optional<std::pair<int, int>> pixelSize_;
    // The world-to-camera matrix and the focal factor (1 / tan(fov / 2)), worked out again only
    // when the camera's world pose or its field of view changes: the crash check maps the bottle
    // to the screen every frame, and the camera following a standing bottle is set to the same
    // pose frame after frame. The pose is compared bit for bit after its transform's version.
    mutable uint64_t viewVersion_ = ~uint64_t(0);
    mutable std::array<uint32_t, 7> viewPoseBits_{};
    mutable bool viewKept_ = false;
    mutable Matrix4x4 view_;
    mutable uint32_t focalFovBits_ = 0;
    mutable bool focalKept_ = false;
    mutable float focal_ = 1;
    float Focal() const;
};

enum class LightType { Directional, Point, Ambient };

class Light : public Component {
  public:
    explicit Light(LightType type = LightType::Directional) : type(type) {}
    LightType type;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;  // point lights
    // A directional light shines along its transform's forward axis.
};

// --- Particles and trails --------------------------------------------------------------------

struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color startColor = Color::White();
    Color color = Color::White();  // current (colour over life applied)
    float startSize = 0.1f;
    float size = 0.1f;
    float startLifetime = 1;
    float remainingLifetime = 1;
};

struct ParticleSystemDef {
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;       // seconds of emission per loop
    float rateOverTime = 10;  // particles per second while playing
    float startLifetime = 1;  // seconds
    float startSpeed = 2;     // units per second
    float startSize = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);  // colour over life: start -> end
    float endSizeFactor = 1;             // size over life: startSize -> startSize x factor
    float gravityModifier = 0;           // x 9.81 downwards
    float spreadAngle = 25;              // degrees around the transform's up axis
    float shapeRadius = 0;               // emission from a sphere of this radius
    int maxParticles = 500;
    float simulationSpeed = 1;
    bool additive = false;
    std::string texture = "particle";  // by Texture::Named
    uint32_t seed = 1;
};

class ParticleSystem : public Component {
  public:
    explicit ParticleSystem(const ParticleSystemDef& def = {});

    ParticleSystemDef& Def() { return def_; }
    const ParticleSystemDef& Def() const { return def_; }
    float SimulationSpeed() const { return def_.simulationSpeed; }
    void SetSimulationSpeed(float s) { def_.simulationSpeed = s; }

    void Play();
    // Stops emitting; live particles run out unless clear.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& GetParticles() const { return particles_; }
    // Replaces the live particles (capped at maxParticles; those with no lifetime left die).
    void SetParticles(std::vector<Particle> particles);

    // Advances the simulation by dt seconds (scaled by simulationSpeed). Update calls it.
    void Simulate(float dt);

    void Awake() override;
    void Update() override;

  private:
    float Random01();
    void EmitOne();

    ParticleSystemDef def_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;       // into the current loop
    float emitCarry_ = 0;  // fractional particles owed
    uint32_t rng_ = 1;
};

class TrailRenderer : public Component {
  public:
    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.15f;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.05f;
    bool emitting = true;

    struct Point {
        Vector3 position;
        double time = 0;
    };
    // Oldest first.
    const std::deque<Point>& Points() const { return points_; }
    void Clear() { points_.clear(); }
    // Records the object's position at time now and drops points older than `time`.
    void Sample(const Vector3& position, double now);

    void LateUpdate() override;
    void OnDisable() override { Clear(); }

  private:
    void DropOlderThan(double now);
    std::deque<Point> points_;
};

// A full-screen texture behind the scene (the parallax background). The material's "_MainTex"
// texture fills the screen with the slot's offset and scale ((1, 1) shows the texture once
// across the width, keeping its aspect), tinted by "_Color".
class BackgroundLayer : public Component {
  public:
    explicit BackgroundLayer(std::shared_ptr<Material> material = nullptr)
        : material(std::move(material)) {}
    std::shared_ptr<Material> material;
    // Rows of the main camera's view (viewport y, 0 at the bottom, 1 at the top) that the game
    // knows its opaque scenery covers: the layer is not drawn there, so the rasteriser never
    // covers those pixels twice. Empty (from >= to) draws the whole layer.
    float hiddenFrom = 0, hiddenTo = 0;
};

}  // namespace bh
