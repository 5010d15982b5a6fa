/*
 * Makes a flat dark box in Awake and, in each LateUpdate, lays it where a downward ray from the
 * target lands. A frame without a usable target, physics, renderer or hit just switches the mesh
 * renderer off, so a later frame can show the spot again.
 */
#include "gameplay/BlobShadow.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics.h"

namespace bh {

void BlobShadow::Awake() {
    material_ = Material::Create("shadow/bottle", Color(0.04f, 0.03f, 0.05f, opacity),
                                 Texture::Named("shadow"));
    material_->SetShader(ShaderKind::Unlit);
    renderer_ = &gameObject().AddComponent<MeshRenderer>(Mesh::Box(), material_);
    renderer_->SetEnabled(false);
}

void BlobShadow::LateUpdate() {
    GameObject* go = target.Get();
    PhysicsWorld* physics = PhysicsWorld::ForScene(GetScene());
    if (!go || !physics || !GetScene().GetEngine().Renderer() || !go->ActiveInHierarchy()) {
        renderer_->SetEnabled(false);
        return;
    }
    // The lowest point of the bottle's colliders: the ray starts just under it.
    float bottom = go->transform().Position().y;
    // The first solid collider replaces the starting height and later ones can lower it; with
    // none, the target's own position stands.
    bool any = false;
    for (Collider* c : go->GetComponentsInChildren<Collider>()) {
        if (!c->IsTrigger()) {
            bottom = any ? std::min(bottom, c->GetBounds().Min().y) : c->GetBounds().Min().y;
            any = true;
        }
    }
    Vector3 origin = go->transform().Position();
    origin.y = bottom - 0.01f;
    const auto hit = physics->Raycast(origin, {0, -1, 0}, maxDistance);
    if (!hit) {
        renderer_->SetEnabled(false);
        return;
    }
    // With the default values, a hit at distance 3 gives t = 0.5, a size of 0.6 x 0.75 = 0.45 and
    // an opacity of 0.275.
    const float t = Mathf::Clamp01(hit->distance / maxDistance);
    const float size = radius * 2 * (1 - 0.5f * t);
    // Raised a little so the spot does not coincide with the surface.
    transform().SetPosition(hit->point + Vector3{0, 0.006f, 0});
    transform().SetRotation(Quaternion::Identity());
    transform().SetLocalScale({size, 0.002f, size * 0.8f});
    material_->SetColor("_Color", Color(0.04f, 0.03f, 0.05f, opacity * (1 - t)));
    renderer_->SetEnabled(true);
}

}  // namespace bh
