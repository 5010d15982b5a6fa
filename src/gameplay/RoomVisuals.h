// RoomVisuals: dresses the rooms of the current scene for drawing, and gives each world its
// look. Every room the world builder made gets, once:
//  - a model over each solid collider, chosen from the model catalogue by the collider's name
//    and the room's world and stretched onto the collider (a plain box or cylinder when no
//    model is listed or loads); the floor is a box with the world's shared floor material;
//  - a soft contact shadow under each piece and reactive prop that stands on the floor;
//  - the model the catalogue lists for each reactive prop's kind in place of its plain shapes
//    (see world/PropModel.h);
//  - the world's dressing around the row of pieces: the House a wallpapered wall with skirting,
//    a window, pictures, a rug and a lamp; the Park grass, a path, bushes, trees and lamps in
//    depth layers behind; NYC a sidewalk with a kerb and the road, street lights, building
//    fronts with lit windows and a far row of towers; the finish room its world's finish
//    backdrop;
//  - a RoomBlock that paints the world's shared wall and floor materials with the room colours
//    (the House's wallpaper, the Park's foliage, NYC's building fronts), and the contact sounds
//    of the floor and the furniture (ColliderSound).
// Each frame it also applies the current world's light (sun, ambient), background sky and
// camera background colour when the world changes, clips the far towers where the fronts hide
// them, and leaves out of the sky the rows its opaque scenery (walls, fronts, floors, lawns,
// roads) covers, as seen from the main camera.
//
// Rules: rooms are dressed in LateUpdate of the frame they appear in (before drawing); the
// meshes are children of the collider objects (or of the room), so moving furniture carries
// them. Triggers get nothing. Dressing adds no colliders and changes nothing the physics sees.
// The dressing of a room depends only on its template and world, never on a random source.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class JoinedMesh;
class ModelCatalogue;
class RoomDef;
class WorldControl;
class Resources;

class RoomVisuals : public Component {
  public:
    // Sounds played when the bottle touches furniture and the floor.
    std::string furnitureSound = "bottle_land";
    std::string floorSound = "floor_hit";
    float wallDepth = 2.3f;  // z of the wall's front
    float wallHeight = 9.0f;

    RoomVisuals();
    ~RoomVisuals() override;

    // The lights and background the world's look drives (set by the scene's builder).
    Handle<Light> sun;
    Handle<Light> ambient;
    std::shared_ptr<Material> background;
    // The layer that draws the sky: it leaves out the rows the scenery is known to cover.
    Handle<BackgroundLayer> sky;

    void Construct(Container& container) override;
    void Awake() override;
    void LateUpdate() override;

    // Dresses one room (does nothing when it is dressed already).
    void Dress(RoomDef& room);

    // The shared materials a world's RoomBlocks paint ("house", "park" or "nyc").
    const std::shared_ptr<Material>& WallMaterial(const std::string& world = "house") const;
    const std::shared_ptr<Material>& FloorMaterial(const std::string& world = "house") const;

    // The blocks of scenery kept as hiding the sky, of dressed rooms still alive or gone since
    // the last room was dressed.
    size_t CoverCount() const { return covers_.size(); }

    // The folder of a world's rooms: "house", "park" or "nyc".
    static std::string WorldFolder(int worldType);
    // The models the world dressing draws besides the catalogue's pieces.
    static std::vector<std::string> DressingModels();
    // Builds the sky images of every world's look now (they are built on first use otherwise).
    static void BuildWorldSkies();

  private:
    struct WorldMaterials {
        std::shared_ptr<Material> wall, floor;
    };
    std::shared_ptr<const Mesh> Model(const std::string& name);
    GameObject& Prop(Transform& parent, const std::string& name, const std::string& model,
                     Vector3 bottomCentre, Vector3 size, const std::shared_ptr<Material>& material);
    // Adds a model (a plain box without one) to `joined` where Prop would place it; whether the
    // model was found.
    bool Place(JoinedMesh& joined, const std::string& model, Vector3 bottomCentre, Vector3 size);
    // A renderer of the joined meshes on a new child of `parent` (none when nothing was joined).
    MeshRenderer* AddJoined(Transform& parent, const std::string& name, JoinedMesh& joined,
                            const std::shared_ptr<Material>& material);
    GameObject& Slab(Transform& parent, const std::string& name, Vector3 centre, Vector3 size,
                     const std::shared_ptr<Material>& material);
    MeshRenderer* DressHouse(GameObject& root, float from, float to, size_t seed);
    MeshRenderer* DressPark(GameObject& root, float from, float to, size_t seed);
    MeshRenderer* DressNyc(GameObject& root, float from, float to, size_t seed);
    void DressFinish(GameObject& root, const std::string& folder, float x);
    void ApplyWorld(const std::string& folder);
    void ClipHiddenTowers();
    void HideCoveredSky();
    // Marks an opaque block of scenery whose faces hide the sky behind it: the renderer and the
    // block its mesh fills in the mesh's own unit frame.
    void AddCover(MeshRenderer& renderer, Vector3 min, Vector3 max);

    // A street room's fronts and the far towers behind them, in room coordinates: from the
    // camera, a tower's part behind the fronts' tops is hidden and is not drawn.
    struct Skyline {
        Handle<GameObject> room;
        float nearZ = 0, farZ = 0;  // the fronts' front and back
        struct Front {
            float left, right, height;
        };
        std::vector<Front> fronts;
        struct Tower {
            Handle<MeshRenderer> renderer;
            float left, right, nearZ, farZ;
        };
        std::vector<Tower> towers;
    };
    std::vector<Skyline> skylines_;
    // Every room's fronts in world coordinates, gathered each frame.
    struct FrontBlock {
        float left, right, base, top, nearZ;
    };
    std::vector<FrontBlock> frontBlocks_;

    struct Cover {
        Handle<MeshRenderer> renderer;
        Vector3 min, max;
    };
    std::vector<Cover> covers_;
    // A face of a cover seen from the camera: a front (at z = plane, from lo to hi in y) or a
    // top (at y = plane, from lo to hi in z), from left to right in x.
    struct CoverFace {
        bool top;
        float plane, left, right, lo, hi;
    };
    std::vector<CoverFace> faces_;
    std::vector<float> breaks_;
    std::vector<std::pair<float, float>> spans_, rows_;

    struct JoinedMeshCache;
    std::unique_ptr<JoinedMeshCache> joinedCache_;

    WorldControl* world_ = nullptr;
    const Resources* resources_ = nullptr;
    ModelCatalogue* catalogue_ = nullptr;
    std::map<std::string, WorldMaterials> worlds_;
    std::shared_ptr<Material> model_;   // white: the models' vertex colours show
    std::shared_ptr<Material> shadow_;  // the soft contact shadow
    std::shared_ptr<Material> skirting_;
    std::shared_ptr<Material> path_, kerb_, road_, grass_;
    std::string appliedWorld_;
    // The world whose look was applied last (none before the first frame).
    std::optional<int> appliedWorldType_;
};

// Marks a dressed room.
class RoomDressed : public Component {};

}  // namespace bh
