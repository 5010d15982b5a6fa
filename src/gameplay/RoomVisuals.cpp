#include "gameplay/RoomVisuals.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "data/game_types.h"
#include "gameplay/ColliderSound.h"
#include "gameplay/ModelCatalogue.h"
#include "gameplay/RoomBlock.h"
#include "platform/container.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "world/OwnLook.h"
#include "world/PropModel.h"
#include "world/RoomDef.h"
#include "world/WorldControl.h"

namespace bh {

// The meshes of a room's unmoving dressing that share one material, joined into one mesh in the
// room's frame: drawn with one call per surface kind instead of one per piece and kind. A piece
// stands unturned at `at` with its scale; its normals take the inverse of the scale, as a
// renderer's normal matrix gives them. The pieces are only listed until the mesh is built, so a
// list met before (a level is built several times over at each level end, room for room alike)
// takes the mesh built then instead of copying every vertex again.
class JoinedMesh {
  public:
    struct Piece {
        std::shared_ptr<const Mesh> mesh;
        Vector3 at, scale;
        bool operator==(const Piece& o) const {
            return mesh == o.mesh && at.x == o.at.x && at.y == o.at.y && at.z == o.at.z &&
                   scale.x == o.scale.x && scale.y == o.scale.y && scale.z == o.scale.z;
        }
    };

    void Add(std::shared_ptr<const Mesh> mesh, Vector3 at, Vector3 scale) {
        indexCount_ += mesh->Indices().size();
        pieces_.push_back({std::move(mesh), at, scale});
    }
    bool Empty() const { return indexCount_ == 0; }
    const std::vector<Piece>& Pieces() const { return pieces_; }
    void Clear() {
        pieces_.clear();
        indexCount_ = 0;
    }
    // The joined mesh; its vertices are copied when it is first drawn (or read).
    std::shared_ptr<const Mesh> Build(std::string name) const {
        return std::make_shared<const Mesh>(std::move(name), [pieces = pieces_,
                                                              indexCount = indexCount_] {
            size_t vertexCount = 0;
            for (const Piece& p : pieces) {
                vertexCount += p.mesh->Vertices().size();
            }
            Mesh::Geometry joined;
            joined.vertices.reserve(vertexCount);
            joined.indices.reserve(indexCount);
            for (const Piece& p : pieces) {
                const auto base = uint32_t(joined.vertices.size());
                const Vector3 at = p.at, scale = p.scale;
                for (MeshVertex v : p.mesh->Vertices()) {
                    v.position = {at.x + v.position.x * scale.x, at.y + v.position.y * scale.y,
                                  at.z + v.position.z * scale.z};
                    v.normal = {v.normal.x / scale.x, v.normal.y / scale.y, v.normal.z / scale.z};
                    joined.vertices.push_back(v);
                }
                for (uint32_t i : p.mesh->Indices()) {
                    joined.indices.push_back(base + i);
                }
            }
            return joined;
        });
    }

  private:
    std::vector<Piece> pieces_;
    size_t indexCount_ = 0;
};

// The joined meshes built lately, by name and list of pieces, newest first. Meshes still drawn
// cost nothing to keep; of those no longer drawn only the newest few are kept, enough for the
// rooms of a level built again.
struct RoomVisuals::JoinedMeshCache {
    static constexpr size_t kUnusedKept = 256;
    struct Entry {
        std::string name;
        std::vector<JoinedMesh::Piece> pieces;
        std::shared_ptr<const Mesh> mesh;
    };
    std::vector<Entry> entries;

    std::shared_ptr<const Mesh> Get(const std::string& name, const JoinedMesh& joined) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].name == name && entries[i].pieces == joined.Pieces()) {
                std::rotate(entries.begin(), entries.begin() + ptrdiff_t(i),
                            entries.begin() + ptrdiff_t(i) + 1);
                return entries.front().mesh;
            }
        }
        entries.insert(entries.begin(), Entry{name, joined.Pieces(), joined.Build(name)});
        size_t unused = 0;
        std::erase_if(entries, [&](const Entry& e) {
            return e.mesh.use_count() == 1 && ++unused > kUnusedKept;
        });
        return entries.front().mesh;
    }
};

RoomVisuals::RoomVisuals() : joinedCache_(std::make_unique<JoinedMeshCache>()) {}
RoomVisuals::~RoomVisuals() = default;

namespace {

// How far below the sight line over the fronts a tower is still drawn: the fronts' cornice
// and a camera that moves after the clip was worked out.
constexpr float kTowerClipMargin = 0.3f;
// The top of a front model's brick block in its unit frame (the cornice sits above).
constexpr float kFrontBrickTop = 0.97f;

// Small deterministic numbers from a seed, for placing the dressing.
struct Dice {
    size_t state;
    float Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return float((state >> 33) & 0xffffff) / float(0xffffff);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
    size_t Pick(size_t n) { return std::min(size_t(Next() * float(n)), n - 1); }
};

// The look of each world: light, sky and the camera's clear colour.
struct WorldLook {
    const char* folder;
    Color sun;
    float sunIntensity;
    Color ambient;
    const char* sky;
    Color skyTint;
};

const WorldLook kLooks[] = {
    {"house", Color(1.0f, 0.93f, 0.82f), 0.8f, Color(0.52f, 0.48f, 0.46f), "gradient",
     Color(0.96f, 0.88f, 0.76f)},
    {"park", Color(1.0f, 0.98f, 0.9f), 0.9f, Color(0.5f, 0.55f, 0.62f), "sky", Color::White()},
    {"nyc", Color(1.0f, 0.78f, 0.6f), 0.7f, Color(0.42f, 0.42f, 0.55f), "dusk", Color::White()},
};

const WorldLook& LookOf(const std::string& folder) {
    for (const WorldLook& look : kLooks) {
        if (folder == look.folder) {
            return look;
        }
    }
    return kLooks[0];
}

// The models of the world dressing (the catalogue lists the pieces' models).
const char* const kPictures[] = {"picture_flowers", "picture_hills", "picture_sun"};
const char* const kRugs[] = {"rug_red", "rug_blue", "rug_green"};
const char* const kHouseLamps[] = {"floor_lamp", "floor_lamp_arc"};
const char* const kBushes[] = {"bush_round", "bush_flowers"};
const char* const kTrees[] = {"tree_round", "tree_pine", "tree_birch"};
const char* const kFronts[] = {"building_brick", "building_tan", "building_dark", "building_shop"};
constexpr const char* kWindow = "window_house";
constexpr const char* kParkLamp = "lamp_park";
constexpr const char* kParkBench = "park_bench_green";
constexpr const char* kTower = "building_far";
constexpr const char* kStreetLight = "street_light";
const char* const kFinishBackdrops[] = {"finish_house", "finish_park", "finish_nyc"};

std::shared_ptr<Material> Lit(const std::string& name, Color color, const char* texture = nullptr,
                              Vector2 scale = {1, 1}) {
    auto m = Material::Create(name, color, texture ? Texture::Named(texture) : nullptr);
    if (texture) {
        m->SetTextureScale("_MainTex", scale);
    }
    return m;
}

}  // namespace

std::string RoomVisuals::WorldFolder(int worldType) {
    switch (WorldType(worldType)) {
        case WorldType::Park:
            return "park";
        case WorldType::NYC:
            return "nyc";
        default:
            return "house";
    }
}

void RoomVisuals::Construct(Container& container) {
    world_ = container.TryResolve<WorldControl>();
    resources_ = container.TryResolve<Resources>();
}

void RoomVisuals::Awake() {
    // Wall and floor materials per world: RoomBlock paints them with the level's colour set.
    worlds_["house"] = {Lit("room/wall", Color::White(), "wallpaper", {3, 6}),
                        Lit("room/floor", Color::White(), "planks", {3, 1})};
    worlds_["park"] = {Lit("room/park/foliage", Color::White()),
                       Lit("room/park/grass", Color::White(), "grass", {6, 3})};
    worlds_["nyc"] = {Lit("room/nyc/fronts", Color::White()),
                      Lit("room/nyc/sidewalk", Color::White(), "paving", {12, 4})};
    model_ = Material::Create("room/model", Color::White());
    shadow_ =
        Material::Create("room/shadow", Color(0.05f, 0.04f, 0.06f, 0.5f), Texture::Named("shadow"));
    shadow_->SetShader(ShaderKind::Unlit);
    skirting_ = Lit("room/skirting", Color(0.95f, 0.93f, 0.88f));
    path_ = Lit("room/park/path", Color(0.86f, 0.76f, 0.58f), "paving", {8, 2});
    kerb_ = Lit("room/nyc/kerb", Color(0.7f, 0.7f, 0.68f));
    road_ = Lit("room/nyc/road", Color(0.3f, 0.3f, 0.33f), "asphalt", {10, 2});
    grass_ = Lit("room/park/lawn", Color(0.55f, 0.78f, 0.4f), "grass", {20, 20});
    if (resources_) {
        catalogue_ = &ModelCatalogue::For(*resources_);
    }
}

const std::shared_ptr<Material>& RoomVisuals::WallMaterial(const std::string& world) const {
    auto it = worlds_.find(world);
    return (it == worlds_.end() ? worlds_.at("house") : it->second).wall;
}

const std::shared_ptr<Material>& RoomVisuals::FloorMaterial(const std::string& world) const {
    auto it = worlds_.find(world);
    return (it == worlds_.end() ? worlds_.at("house") : it->second).floor;
}

std::vector<std::string> RoomVisuals::DressingModels() {
    std::vector<std::string> names{kWindow, kParkLamp, kParkBench, kTower, kStreetLight};
    auto add = [&names](const auto& list) {
        names.insert(names.end(), std::begin(list), std::end(list));
    };
    add(kPictures);
    add(kRugs);
    add(kHouseLamps);
    add(kBushes);
    add(kTrees);
    add(kFronts);
    add(kFinishBackdrops);
    return names;
}

void RoomVisuals::BuildWorldSkies() {
    for (const WorldLook& look : kLooks) {
        Texture::Named(look.sky);
    }
}

std::shared_ptr<const Mesh> RoomVisuals::Model(const std::string& name) {
    return catalogue_ ? catalogue_->Model(name) : nullptr;
}

void RoomVisuals::LateUpdate() {
    WorldControl* world = world_ ? world_ : WorldControl::Instance();
    if (!world) {
        return;
    }
    // The look was applied for this world already while the world stays the same.
    if (const int worldType = int(world->CurrentWorld()); appliedWorldType_ != worldType) {
        ApplyWorld(WorldFolder(worldType));
        appliedWorldType_ = worldType;
    }
    for (const Handle<RoomDef>& handle : world->Rooms()) {
        if (RoomDef* room = handle.Get(); room && handle.IsAlive()) {
            Dress(*room);
        }
    }
    ClipHiddenTowers();
    // The sky's covered rows matter only to a drawn frame (and cost more than the rest of a
    // headless frame's visuals).
    if (GetEngine().Renderer()) {
        HideCoveredSky();
    }
}

void RoomVisuals::AddCover(MeshRenderer& renderer, Vector3 min, Vector3 max) {
    covers_.push_back({&renderer, min, max});
}

void RoomVisuals::HideCoveredSky() {
    BackgroundLayer* layer = sky.Get();
    if (!layer) {
        return;
    }
    layer->hiddenFrom = layer->hiddenTo = 0;
    std::erase_if(covers_, [](const Cover& c) { return !c.renderer.IsAlive(); });
    const Camera* camera = Camera::Main(GetScene());
    if (!camera || covers_.empty()) {
        return;
    }
    // A row of the view is a line along x only while the camera turns about x alone.
    const Transform& eyeT = camera->transform();
    const Vector3 side = eyeT.Right();
    if (std::abs(side.x - 1) > 1e-4f || std::abs(side.y) > 1e-4f || std::abs(side.z) > 1e-4f) {
        return;
    }
    const Vector3 eye = eyeT.Position();
    const Vector3 forward = eyeT.Forward();
    const Matrix4x4 view = camera->WorldToCameraMatrix();
    const float focal = 1.0f / std::tan(camera->fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float aspect = camera->Aspect();

    // The faces of the covers the camera sees: fronts facing it and tops below it.
    faces_.clear();
    for (const Cover& c : covers_) {
        MeshRenderer* r = c.renderer.Get();
        if (!r->Enabled() || !r->gameObject().ActiveInHierarchy() || !camera->Draws(*r) ||
            !r->GetMesh()) {
            continue;
        }
        const auto& materials = r->DrawMaterials();
        if (materials.empty() || std::any_of(materials.begin(), materials.end(), [](const auto& m) {
                return !m || m->IsTransparent();
            })) {
            continue;
        }
        const Transform& t = r->transform();
        const Vector3 s = t.LossyScale();
        if (t.Rotation() != Quaternion::Identity() || s.x <= 0 || s.y <= 0 || s.z <= 0) {
            continue;
        }
        const Vector3 p = t.Position();
        const Vector3 lo{p.x + s.x * c.min.x, p.y + s.y * c.min.y, p.z + s.z * c.min.z};
        const Vector3 hi{p.x + s.x * c.max.x, p.y + s.y * c.max.y, p.z + s.z * c.max.z};
        if (eye.z < lo.z) {
            faces_.push_back({false, lo.z, lo.x, hi.x, lo.y, hi.y});
        }
        if (eye.y > hi.y) {
            faces_.push_back({true, hi.y, lo.x, hi.x, lo.z, hi.z});
        }
    }
    std::sort(faces_.begin(), faces_.end(), [](const CoverFace& a, const CoverFace& b) {
        return a.top != b.top ? a.top < b.top : a.plane < b.plane;
    });

    // The point of a face's plane at `u` along it (y for a front, z for a top), below the eye.
    auto pointOn = [&eye](const CoverFace& face, float u) {
        return face.top ? Vector3{eye.x, face.plane, u} : Vector3{eye.x, u, face.plane};
    };
    // The rows each plane's faces cover: a stretch of the plane between two of its faces' edges
    // is covered where the faces spanning it join, without a gap, across the width the view
    // shows of it (wider with distance; a stretch is cut in short pieces to keep that close).
    rows_.clear();
    const float nearest = camera->nearClipPlane * 2, farthest = camera->farClipPlane * 0.95f;
    for (size_t first = 0; first < faces_.size();) {
        size_t end = first + 1;
        while (end < faces_.size() && faces_[end].top == faces_[first].top &&
               faces_[end].plane - faces_[first].plane < 1e-3f) {
            ++end;
        }
        const CoverFace& plane = faces_[first];
        // The distance in front of the camera along the plane: d(u) = d0 + slope * u.
        const float slope = plane.top ? forward.z : forward.y;
        const float d0 = Vector3::Dot(pointOn(plane, 0) - eye, forward);
        breaks_.clear();
        for (size_t i = first; i < end; ++i) {
            breaks_.push_back(faces_[i].lo);
            breaks_.push_back(faces_[i].hi);
        }
        std::sort(breaks_.begin(), breaks_.end());
        for (size_t b = 0; b + 1 < breaks_.size(); ++b) {
            float a = breaks_[b], z = breaks_[b + 1];
            // Only the part of the stretch well in front of the camera and before its far plane.
            for (float limit : {nearest, farthest}) {
                if (std::abs(slope) > 1e-6f) {
                    const float u = (limit - d0) / slope;
                    if ((limit == nearest) == (slope > 0)) {
                        a = std::max(a, u);
                    } else {
                        z = std::min(z, u);
                    }
                } else if ((limit == nearest) == (d0 < limit)) {
                    z = a;  // all of the plane is too near (or too far)
                }
            }
            if (z - a < 1e-4f) {
                continue;
            }
            const int pieces = std::clamp(int(std::ceil((z - a) / 2.0f)), 1, 16);
            for (int k = 0; k < pieces; ++k) {
                const float u0 = a + (z - a) * float(k) / float(pieces);
                const float u1 = a + (z - a) * float(k + 1) / float(pieces);
                const float half = std::max(d0 + slope * u0, d0 + slope * u1) * aspect / focal;
                spans_.clear();
                for (size_t i = first; i < end; ++i) {
                    if (faces_[i].lo <= u0 + 1e-4f && faces_[i].hi >= u1 - 1e-4f) {
                        spans_.push_back({faces_[i].left, faces_[i].right});
                    }
                }
                std::sort(spans_.begin(), spans_.end());
                float reached = eye.x - half - 0.05f;
                for (const auto& [left, right] : spans_) {
                    if (left > reached + 1e-4f) {
                        break;
                    }
                    reached = std::max(reached, right);
                }
                if (reached < eye.x + half + 0.05f) {
                    continue;
                }
                auto row = [&](float u) {
                    const Vector3 v = view.MultiplyPoint3x4(pointOn(plane, u));
                    return 0.5f + 0.5f * v.y * focal / v.z;
                };
                const float r0 = row(u0), r1 = row(u1);
                rows_.push_back({std::min(r0, r1), std::max(r0, r1)});
            }
        }
        first = end;
    }
    if (rows_.empty()) {
        return;
    }
    // The longest run of rows the covered stretches join into, less a margin of two pixels at
    // each end inside the view, where the scenery's edge covers only part of a pixel.
    std::sort(rows_.begin(), rows_.end());
    std::pair<float, float> best{0, 0}, run = rows_.front();
    for (const auto& r : rows_) {
        if (r.first <= run.second) {
            run.second = std::max(run.second, r.second);
        } else {
            run = r;
        }
        if (run.second - run.first > best.second - best.first) {
            best = run;
        }
    }
    best.first = std::max(best.first, 0.0f);
    best.second = std::min(best.second, 1.0f);
    const float margin = 2.0f / float(std::max(camera->PixelHeight(), 1));
    if (best.first > 0) {
        best.first += margin;
    }
    if (best.second < 1) {
        best.second -= margin;
    }
    if (best.first < best.second) {
        layer->hiddenFrom = best.first;
        layer->hiddenTo = best.second;
    }
}

void RoomVisuals::ClipHiddenTowers() {
    std::erase_if(skylines_, [](const Skyline& s) { return !s.room.IsAlive(); });
    if (skylines_.empty()) {
        return;  // no towers to clip (the streets have them)
    }
    const Camera* camera = Camera::Main(GetScene());
    // Every room's fronts in world coordinates (the rooms stand side by side, not turned).
    std::vector<FrontBlock>& blocks = frontBlocks_;
    blocks.clear();
    auto plain = [](const Transform& t) {
        return t.Rotation() == Quaternion::Identity() && t.LossyScale() == Vector3::One();
    };
    for (const Skyline& line : skylines_) {
        const Transform& room = line.room->transform();
        if (plain(room)) {
            const Vector3 at = room.Position();
            for (const Skyline::Front& f : line.fronts) {
                blocks.push_back(
                    {at.x + f.left, at.x + f.right, at.y, at.y + f.height, at.z + line.nearZ});
            }
        }
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const FrontBlock& a, const FrontBlock& b) { return a.left < b.left; });
    // The lowest top of the fronts standing on `base` at `nearZ` that cover [lo, hi] without a
    // gap; none when they do not.
    auto lowestTop = [&blocks](float lo, float hi, float base,
                               float nearZ) -> std::optional<float> {
        float reached = lo, top = 1e30f;
        for (const FrontBlock& b : blocks) {
            if (b.base != base || std::abs(b.nearZ - nearZ) > 1e-3f || b.right <= reached) {
                continue;
            }
            if (b.left > reached + 1e-4f) {
                break;
            }
            top = std::min(top, b.top);
            reached = b.right;
            if (reached >= hi) {
                return top;
            }
        }
        return std::nullopt;
    };
    const Vector3 eye = camera ? camera->transform().Position() : Vector3{};
    for (Skyline& line : skylines_) {
        const Transform& room = line.room->transform();
        const Vector3 at = room.Position();
        const float wallNear = at.z + line.nearZ, wallFar = at.z + line.farZ;
        for (Skyline::Tower& tower : line.towers) {
            MeshRenderer* renderer = tower.renderer.Get();
            if (!renderer) {
                continue;
            }
            float clip = MeshRenderer::kNoClip;
            if (camera && plain(room) && eye.z < wallNear && eye.y >= at.y) {
                // Where the lines of sight from the eye to the tower's corners cross the fronts'
                // front and back planes; the tower's part below the line of sight over the
                // lowest top among the fronts crossed is hidden behind them.
                const float nearZ = at.z + tower.nearZ, farZ = at.z + tower.farZ;
                float lo = 1e30f, hi = -1e30f;
                for (float wallZ : {wallNear, wallFar}) {
                    for (float z : {nearZ, farZ}) {
                        const float t = (wallZ - eye.z) / (z - eye.z);
                        for (float x : {at.x + tower.left, at.x + tower.right}) {
                            lo = std::min(lo, eye.x + (x - eye.x) * t);
                            hi = std::max(hi, eye.x + (x - eye.x) * t);
                        }
                    }
                }
                if (const auto top = lowestTop(lo, hi, at.y, wallNear)) {
                    float below = 1e30f;
                    for (float wallZ : {wallNear, wallFar}) {
                        for (float z : {nearZ, farZ}) {
                            const float t = (wallZ - eye.z) / (z - eye.z);
                            below = std::min(below, eye.y + (*top - eye.y) / t);
                        }
                    }
                    if (below > at.y) {
                        clip = below - kTowerClipMargin;
                    }
                }
            }
            renderer->clipBelow = clip;
        }
    }
}

void RoomVisuals::ApplyWorld(const std::string& folder) {
    if (folder == appliedWorld_) {
        return;
    }
    appliedWorld_ = folder;
    const WorldLook& look = LookOf(folder);
    if (Light* l = sun.Get()) {
        l->color = look.sun;
        l->intensity = look.sunIntensity;
    }
    if (Light* l = ambient.Get()) {
        l->color = look.ambient;
    }
    if (background) {
        background->SetTexture("_MainTex", Texture::Named(look.sky));
        background->SetMainColor(look.skyTint);
    }
}

GameObject& RoomVisuals::Prop(Transform& parent, const std::string& name, const std::string& model,
                              Vector3 bottomCentre, Vector3 size,
                              const std::shared_ptr<Material>& material) {
    GameObject& go = GetScene().CreateGameObject(name, &parent);
    auto mesh = Model(model);
    if (mesh) {
        go.transform().SetLocalPosition(bottomCentre);
    } else {
        mesh = Mesh::Box();  // centred: lift it by half its height
        go.transform().SetLocalPosition(bottomCentre + Vector3{0, size.y / 2, 0});
    }
    go.transform().SetLocalScale(size);
    go.AddComponent<MeshRenderer>(mesh, material ? material : model_);
    return go;
}

bool RoomVisuals::Place(JoinedMesh& joined, const std::string& model, Vector3 bottomCentre,
                        Vector3 size) {
    // As Prop places it: the model's unit frame stands on its bottom centre, a plain box is
    // centred.
    if (auto mesh = Model(model)) {
        joined.Add(std::move(mesh), bottomCentre, size);
        return true;
    }
    joined.Add(Mesh::Box(), bottomCentre + Vector3{0, size.y / 2, 0}, size);
    return false;
}

MeshRenderer* RoomVisuals::AddJoined(Transform& parent, const std::string& name, JoinedMesh& joined,
                                     const std::shared_ptr<Material>& material) {
    if (joined.Empty()) {
        return nullptr;
    }
    GameObject& go = GetScene().CreateGameObject(name, &parent);
    std::shared_ptr<const Mesh> mesh = joinedCache_->Get("joined/" + name, joined);
    joined.Clear();
    return &go.AddComponent<MeshRenderer>(std::move(mesh), material);
}

GameObject& RoomVisuals::Slab(Transform& parent, const std::string& name, Vector3 centre,
                              Vector3 size, const std::shared_ptr<Material>& material) {
    GameObject& go = GetScene().CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(centre);
    go.transform().SetLocalScale(size);
    // A slab is a full box: it hides what lies behind it.
    AddCover(go.AddComponent<MeshRenderer>(Mesh::Box(), material), Vector3::One() * -0.5f,
             Vector3::One() * 0.5f);
    return go;
}

void RoomVisuals::Dress(RoomDef& room) {
    if (room.dressed) {
        return;
    }
    room.dressed = true;
    GameObject& root = room.gameObject();
    if (root.GetComponent<RoomDressed>()) {
        return;
    }
    root.AddComponent<RoomDressed>();
    Scene& scene = GetScene();
    // The covers of rooms destroyed since the last dressing go here, drawn frames or not: the
    // list holds the live rooms' covers and those of rooms gone since a room was last dressed.
    std::erase_if(covers_, [](const Cover& c) { return !c.renderer.IsAlive(); });

    // The room's world: its template's folder, else (challenge, boss and tower rooms) the
    // current world.
    const std::string& templateName = room.templateName;
    std::string folder = templateName.substr(0, templateName.find('/'));
    if (folder != "house" && folder != "park" && folder != "nyc") {
        WorldControl* world = world_ ? world_ : WorldControl::Instance();
        folder = WorldFolder(world ? int(world->CurrentWorld()) : 0);
    }
    const WorldMaterials& materials = worlds_.at(folder);
    const size_t seed = std::hash<std::string>{}(templateName);

    MeshRenderer* floorRenderer = nullptr;
    float minX = 0, maxX = 0;
    bool any = false;
    size_t index = 0;
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true)) {
        // The bottle may ride inside a room (carried by a moving object); it has its own model.
        const Rigidbody* body = collider->attachedRigidbody();
        if (collider->IsTrigger() || (body && body->gameObject().CompareTag("Player"))) {
            continue;
        }
        GameObject& owner = collider->gameObject();
        if (owner.GetComponentInParent<OwnLook>()) {
            // Props draw themselves; they still sound like furniture under the bottle.
            if (!owner.GetComponent<ColliderSound>()) {
                owner.AddComponent<ColliderSound>().soundOnCollide = furnitureSound;
            }
            continue;
        }
        std::shared_ptr<const Mesh> mesh;
        Vector3 size, center;
        bool cylinder = false;
        if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
            size = box->Size();
            center = box->Center();
        } else if (auto* c = dynamic_cast<CylinderCollider*>(collider);
                   c && c->Direction() == Axis::Y) {
            size = {c->Radius() * 2, c->Height(), c->Radius() * 2};
            center = c->Center();
            cylinder = true;
        } else {
            continue;
        }
        ++index;
        const bool floor = owner.Layer() == Layers::Ground;
        GameObject& visual = scene.CreateGameObject("Visual", &owner.transform());
        visual.SetLayer(owner.Layer());
        MeshRenderer* renderer = nullptr;
        if (!floor && catalogue_) {
            mesh = catalogue_->ModelFor(folder, owner.Name(), ModelCatalogue::ProportionOf(size),
                                        seed ^ (index * 0x9E3779B97F4A7C15ull));
        }
        if (mesh) {
            // The model's unit frame: y from 0 (the collider's bottom) to 1 (its top).
            visual.transform().SetLocalPosition(center - Vector3{0, size.y / 2, 0});
            visual.transform().SetLocalScale(size);
            renderer = &visual.AddComponent<MeshRenderer>(mesh, model_);
        } else {
            visual.transform().SetLocalPosition(center);
            // The unit cylinder is 1 across and 2 high.
            visual.transform().SetLocalScale(cylinder ? Vector3{size.x, size.y / 2, size.z} : size);
            renderer = &visual.AddComponent<MeshRenderer>(
                cylinder ? Mesh::Cylinder() : Mesh::Box(),
                floor ? materials.floor
                      : Material::Create("room/" + owner.Name(), Color(0.8f, 0.62f, 0.45f)));
        }
        if (floor && !floorRenderer) {
            floorRenderer = renderer;
        }
        if (floor && !mesh && !cylinder) {
            AddCover(*renderer, Vector3::One() * -0.5f, Vector3::One() * 0.5f);
        }
        owner.AddComponent<ColliderSound>().soundOnCollide = floor ? floorSound : furnitureSound;

        const Bounds b = collider->GetBounds();
        const Vector3 lo = root.transform().InverseTransformPoint(b.Min());
        const Vector3 hi = root.transform().InverseTransformPoint(b.Max());
        if (!floor && lo.y < 0.05f && lo.y > -0.05f) {
            // A soft shadow on the floor around the piece's foot.
            GameObject& shade = scene.CreateGameObject("Shadow", &root.transform());
            shade.transform().SetLocalPosition({(lo.x + hi.x) / 2, 0.004f, (lo.z + hi.z) / 2});
            shade.transform().SetLocalScale({(hi.x - lo.x) * 1.25f, 0.002f, (hi.z - lo.z) * 1.2f});
            shade.AddComponent<MeshRenderer>(Mesh::Box(), shadow_);
        }
        minX = any ? std::min(minX, lo.x) : lo.x;
        maxX = any ? std::max(maxX, hi.x) : hi.x;
        any = true;
    }

    // The reactive props: their model in place of the plain shapes, when the catalogue lists
    // one, and a contact shadow under those that stand on the floor.
    for (PropModel* look : root.GetComponentsInChildren<PropModel>(true)) {
        ++index;
        GameObject& node = look->gameObject();
        auto mesh = catalogue_ ? catalogue_->PropModelFor(folder, look->kind,
                                                          seed ^ (index * 0x9E3779B97F4A7C15ull))
                               : nullptr;
        if (mesh) {
            for (Transform* shape : node.transform().Children()) {
                shape->gameObject().SetActive(false);
            }
            GameObject& visual = scene.CreateGameObject("Model", &node.transform());
            visual.SetLayer(node.Layer());
            visual.transform().SetLocalScale(look->size);
            visual.AddComponent<MeshRenderer>(mesh, model_);
        }
        const Vector3 foot = root.transform().InverseTransformPoint(node.transform().Position());
        if (foot.y < 0.05f && foot.y > -0.05f) {
            const Vector3 spot{foot.x, 0.004f, foot.z};
            Transform* parent = node.transform().Parent();
            Transform& holder = look->shadowTravels && parent ? *parent : root.transform();
            GameObject& shade = scene.CreateGameObject("Shadow", &holder);
            shade.transform().SetLocalPosition(
                &holder == &root.transform()
                    ? spot
                    : holder.InverseTransformPoint(root.transform().TransformPoint(spot)));
            shade.transform().SetLocalScale({look->size.x * 1.25f, 0.002f, look->size.z * 1.2f});
            shade.AddComponent<MeshRenderer>(Mesh::Box(), shadow_);
        }
    }

    // The dressing spans the room from its start to its end point (or its pieces, without them).
    float from = room.startPoint ? room.startPoint->transform().LocalPosition().x : minX;
    float to = room.endPoint ? room.endPoint->transform().LocalPosition().x : maxX;
    if (to - from < 0.5f) {
        from = minX;
        to = maxX;
    }
    MeshRenderer* wallRenderer = nullptr;
    if (to - from >= 0.5f) {
        if (folder == "park") {
            wallRenderer = DressPark(root, from, to, seed);
        } else if (folder == "nyc") {
            wallRenderer = DressNyc(root, from, to, seed);
        } else {
            wallRenderer = DressHouse(root, from, to, seed);
        }
        if (templateName.size() > 7 &&
            templateName.compare(templateName.size() - 7, 7, "_finish") == 0) {
            const float x =
                room.finishPos ? room.finishPos->transform().LocalPosition().x : (from + to) / 2;
            DressFinish(root, folder, x);
        }
    }
    auto& block = root.AddComponent<RoomBlock>();
    block.wallRender = wallRenderer;
    block.floorRender = floorRenderer;
    block.ApplyRoomColors();
}

MeshRenderer* RoomVisuals::DressHouse(GameObject& root, float from, float to, size_t seed) {
    Transform& t = root.transform();
    const float width = to - from, mid = (from + to) / 2;
    Dice dice{seed};
    GameObject& wall = Slab(t, "Wall", {mid, wallHeight / 2 - 1.0f, wallDepth + 0.1f},
                            {width, wallHeight, 0.2f}, worlds_.at("house").wall);
    Slab(t, "Skirting", {mid, 0.1f, wallDepth - 0.03f}, {width, 0.2f, 0.06f}, skirting_);
    // A window with daylight, pictures between, a rug on the floor and a lamp in a corner.
    const float windowX = from + width * dice.Range(0.3f, 0.7f);
    Prop(t, "Window", kWindow, {windowX, 1.5f, wallDepth - 0.13f}, {1.8f, 2.2f, 0.25f}, nullptr);
    for (float x : {from + width * 0.12f, to - width * 0.12f}) {
        if (std::abs(x - windowX) > 1.6f) {
            Prop(t, "Picture", kPictures[dice.Pick(std::size(kPictures))],
                 {x, 2.0f, wallDepth - 0.03f}, {0.8f, 0.65f, 0.06f}, nullptr);
        }
    }
    Prop(t, "Rug", kRugs[dice.Pick(std::size(kRugs))], {mid, 0.0f, 0.6f},
         {std::min(width * 0.6f, 4.0f), 0.02f, 2.2f}, nullptr);
    // The corner is drawn before the model, in two statements, so every compiler builds the same
    // room from a seed (the order of a call's arguments is the compiler's choice).
    const float lampX = dice.Next() < 0.5f ? from + 0.6f : to - 0.6f;
    const char* const lamp = kHouseLamps[dice.Next() < 0.5f ? 0 : 1];
    Prop(t, "Lamp", lamp, {lampX, 0, wallDepth - 0.45f}, {0.6f, 2.3f, 0.6f}, nullptr);
    return wall.GetComponent<MeshRenderer>();
}

MeshRenderer* RoomVisuals::DressPark(GameObject& root, float from, float to, size_t seed) {
    Transform& t = root.transform();
    const float width = to - from, mid = (from + to) / 2;
    Dice dice{seed};
    // The path the pieces stand on, the lawn behind, then bushes, lamps and trees in depth.
    Slab(t, "Path", {mid, 0.003f, -0.2f}, {width, 0.006f, 2.0f}, path_);
    Slab(t, "Lawn", {mid, -0.02f, 14.0f}, {width + 0.02f, 0.04f, 24.0f}, grass_);
    GameObject* foliage = nullptr;
    for (float x = from + dice.Range(0.3f, 1.2f); x < to; x += dice.Range(1.6f, 2.6f)) {
        const float s = dice.Range(0.9f, 1.4f);
        GameObject& bush = Prop(t, "Bush", kBushes[dice.Pick(2)], {x, 0, 2.6f}, {s * 1.3f, s, s},
                                worlds_.at("park").wall);
        foliage = foliage ? foliage : &bush;
    }
    for (float depth : {5.0f, 9.0f, 15.0f}) {
        for (float x = from + dice.Range(0.0f, 2.0f); x < to; x += dice.Range(2.2f, 3.8f)) {
            const float h = dice.Range(3.2f, 4.6f) * (depth > 10 ? 1.4f : 1.0f);
            // The depth is drawn before the model, in two statements, as the room has always
            // drawn them (the order of a call's arguments is the compiler's choice).
            const float z = depth + dice.Range(0, 1.5f);
            const char* const tree = kTrees[dice.Pick(std::size(kTrees))];
            Prop(t, "Tree", tree, {x, 0, z}, {h * 0.6f, h, h * 0.6f}, worlds_.at("park").wall);
        }
    }
    for (float x = from + 1.0f; x < to; x += 4.8f) {
        Prop(t, "Lamp", kParkLamp, {x, 0, 3.4f}, {0.5f, 3.2f, 0.5f}, nullptr);
    }
    if (dice.Next() < 0.6f) {
        Prop(t, "Bench", kParkBench, {mid + 1.3f, 0, 3.6f}, {1.6f, 0.5f, 0.6f}, nullptr);
    }
    return foliage ? foliage->GetComponent<MeshRenderer>() : nullptr;
}

MeshRenderer* RoomVisuals::DressNyc(GameObject& root, float from, float to, size_t seed) {
    Transform& t = root.transform();
    Scene& scene = GetScene();
    const float width = to - from;
    Dice dice{seed};
    const float mid = (from + to) / 2;
    // The kerb and the road in front, street lights, the fronts behind, towers far away.
    Slab(t, "Kerb", {mid, -0.05f, -2.1f}, {width, 0.1f, 0.2f}, kerb_);
    Slab(t, "Road", {mid, -0.2f, -6.0f}, {width + 0.02f, 0.2f, 7.6f}, road_);
    // The fronts never move and share the fronts' material: one mesh draws them.
    JoinedMesh fronts;
    struct Block {
        Vector3 min, max;
    };
    std::vector<Block> blocks;
    const float frontZ = wallDepth + 1.0f;
    Skyline line;
    line.room = &root;
    line.nearZ = frontZ - 0.5f;
    line.farZ = frontZ + 0.5f;
    for (float x = from; x < to - 0.1f;) {
        const float w = std::min(dice.Range(2.6f, 3.8f), to - x);
        const float h = dice.Range(6.5f, 9.0f);
        const Vector3 foot{x + w / 2, 0, frontZ}, size{w, h, 1.0f};
        const bool model = Place(fronts, kFronts[dice.Pick(std::size(kFronts))], foot, size);
        // Every front is a full block (its model up to the cornice, or a plain box without one),
        // marked by an object of its place and size.
        GameObject& marker = scene.CreateGameObject("Front", &t);
        marker.transform().SetLocalPosition(foot);
        marker.transform().SetLocalScale(size);
        line.fronts.push_back({x, x + w, h});
        blocks.push_back(
            {{x, 0, frontZ - 0.5f}, {x + w, model ? h * kFrontBrickTop : h, frontZ + 0.5f}});
        x += w;
    }
    for (float x = from + dice.Range(0.5f, 1.5f); x < to; x += dice.Range(3.0f, 5.0f)) {
        const Vector3 size{dice.Range(5, 8), dice.Range(20, 34), 3};
        const float z = 28.0f + dice.Range(0, 6);
        GameObject& tower = Prop(t, "Tower", kTower, {x, 0, z}, size, nullptr);
        // The windows stand a little proud of the front.
        line.towers.push_back({tower.GetComponent<MeshRenderer>(), x - size.x / 2, x + size.x / 2,
                               z - size.z / 2 - 0.1f, z + size.z / 2});
    }
    MeshRenderer* front = AddJoined(t, "Fronts", fronts, worlds_.at("nyc").wall);
    for (const Block& b : blocks) {
        AddCover(*front, b.min, b.max);
    }
    if (!line.fronts.empty()) {
        skylines_.push_back(std::move(line));
    }
    for (float x = from + 1.2f; x < to; x += 4.2f) {
        Prop(t, "StreetLight", kStreetLight, {x, 0, 1.95f}, {0.9f, 3.6f, 0.4f}, nullptr);
    }
    // The sidewalk runs on to the fronts.
    Slab(t, "Sidewalk", {mid, -0.01f, wallDepth + 0.25f}, {width + 0.02f, 0.02f, 1.5f},
         worlds_.at("nyc").floor);
    for (float x = from + 0.5f; x < to; x += 3.0f) {
        Slab(t, "LaneMark", {x, -0.095f, -5.0f}, {1.4f, 0.01f, 0.12f}, skirting_);
    }
    return front;
}

void RoomVisuals::DressFinish(GameObject& root, const std::string& folder, float x) {
    Prop(root.transform(), "FinishBackdrop", "finish_" + folder, {x, 0, 1.5f}, {3.4f, 4.2f, 0.6f},
         nullptr);
}

}  // namespace bh
