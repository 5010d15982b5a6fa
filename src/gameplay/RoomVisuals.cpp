#include "gameplay/RoomVisuals.h"

#include <algorithm>
#include <functional>

#include "gameplay/ColliderSound.h"
#include "gameplay/RoomBlock.h"
#include "platform/container.h"
#include "platform/physics.h"
#include "world/OwnLook.h"
#include "world/RoomDef.h"
#include "world/WorldControl.h"

namespace bh {

namespace {

// Furniture colours by the piece's name, so a sofa is the same sofa in every room.
const Color kFurniture[] = {
    Color::FromRgba8(0xB5835AFF), Color::FromRgba8(0x8E5B3EFF), Color::FromRgba8(0xD9B48FFF),
    Color::FromRgba8(0x6F8FAFFF), Color::FromRgba8(0xC0504DFF), Color::FromRgba8(0x9BBB59FF),
    Color::FromRgba8(0xE8C872FF), Color::FromRgba8(0x7E6B8FFF), Color::FromRgba8(0x4BACC6FF),
    Color::FromRgba8(0xF79646FF),
};

}  // namespace

void RoomVisuals::Construct(Container& container) {
    world_ = container.TryResolve<WorldControl>();
}

void RoomVisuals::Awake() {
    wall_ = Material::Create("room/wall", LevelColor{}.wallColor, Texture::Named("stripes"));
    wall_->SetTextureScale("_MainTex", {2, 1});
    floor_ = Material::Create("room/floor", LevelColor{}.floorColor, Texture::Named("wood"));
    floor_->SetTextureScale("_MainTex", {4, 1});
}

std::shared_ptr<Material> RoomVisuals::FurnitureMaterial(const std::string& name) {
    const size_t h = std::hash<std::string>{}(name);
    auto material = Material::Create("room/" + name, kFurniture[h % std::size(kFurniture)]);
    if ((h / 16) % 3 == 0) {
        material->SetTexture("_MainTex", Texture::Named("wood"));
    }
    return material;
}

void RoomVisuals::LateUpdate() {
    WorldControl* world = world_ ? world_ : WorldControl::Instance();
    if (!world) {
        return;
    }
    for (const Handle<RoomDef>& handle : world->Rooms()) {
        if (RoomDef* room = handle.Get(); room && handle.IsAlive()) {
            Dress(*room);
        }
    }
}

void RoomVisuals::Dress(RoomDef& room) {
    GameObject& root = room.gameObject();
    if (root.GetComponent<RoomDressed>()) {
        return;
    }
    root.AddComponent<RoomDressed>();
    Scene& scene = GetScene();
    MeshRenderer* floorRenderer = nullptr;
    float minX = 0, maxX = 0;
    bool any = false;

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
        Vector3 scale, center;
        if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
            mesh = Mesh::Box();
            scale = box->Size();
            center = box->Center();
        } else if (auto* cylinder = dynamic_cast<CylinderCollider*>(collider);
                   cylinder && cylinder->Direction() == Axis::Y) {
            mesh = Mesh::Cylinder();
            // The unit cylinder is 1 across and 2 high.
            scale = {cylinder->Radius() * 2, cylinder->Height() / 2, cylinder->Radius() * 2};
            center = cylinder->Center();
        } else {
            continue;
        }
        const bool floor = owner.Layer() == Layers::Ground;
        GameObject& visual = scene.CreateGameObject("Visual", &owner.transform());
        visual.SetLayer(owner.Layer());
        visual.transform().SetLocalPosition(center);
        visual.transform().SetLocalScale(scale);
        auto& renderer = visual.AddComponent<MeshRenderer>(
            mesh, floor ? floor_ : FurnitureMaterial(owner.Name()));
        if (floor && !floorRenderer) {
            floorRenderer = &renderer;
        }
        owner.AddComponent<ColliderSound>().soundOnCollide = floor ? floorSound : furnitureSound;

        const Bounds b = collider->GetBounds();
        const Vector3 lo = root.transform().InverseTransformPoint(b.Min());
        const Vector3 hi = root.transform().InverseTransformPoint(b.Max());
        minX = any ? std::min(minX, lo.x) : lo.x;
        maxX = any ? std::max(maxX, hi.x) : hi.x;
        any = true;
    }

    // The wall spans the room from its start to its end point (or its furniture, without them).
    float from = room.startPoint ? room.startPoint->transform().LocalPosition().x : minX;
    float to = room.endPoint ? room.endPoint->transform().LocalPosition().x : maxX;
    if (to - from < 0.5f) {
        from = minX;
        to = maxX;
    }
    MeshRenderer* wallRenderer = nullptr;
    if (to - from >= 0.5f) {
        GameObject& wall = scene.CreateGameObject("Wall", &root.transform());
        wall.transform().SetLocalPosition(
            {(from + to) / 2, wallHeight / 2 - 1.0f, wallDepth + 0.1f});
        wall.transform().SetLocalScale({to - from, wallHeight, 0.2f});
        wallRenderer = &wall.AddComponent<MeshRenderer>(Mesh::Box(), wall_);
    }
    auto& block = root.AddComponent<RoomBlock>();
    block.wallRender = wallRenderer;
    block.floorRender = floorRenderer;
    block.ApplyRoomColors();
}

}  // namespace bh
