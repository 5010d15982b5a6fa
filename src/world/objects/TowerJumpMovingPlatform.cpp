/*
 * Start asks for a left and a right copy; each request finds the look, clones it beside the
 * original, shifts the clone and keeps a handle to it. Nothing here updates the copies afterwards,
 * so they follow only the motion of the parent they share with the look.
 */
#include "world/objects/TowerJumpMovingPlatform.h"

#include "platform/render.h"

namespace bh {

namespace {

// Copies what draws: the object's pose, its mesh renderer and its children, recursively.
GameObject& CopyLook(const GameObject& source, Transform* parent) {
    GameObject& copy = source.GetScene().CreateGameObject(source.Name(), parent);
    copy.SetLayer(source.Layer());
    // The pose is copied in local terms, so under the same parent the copy first lies exactly over
    // its source.
    copy.transform().SetLocalPosition(source.transform().LocalPosition());
    copy.transform().SetLocalRotation(source.transform().LocalRotation());
    copy.transform().SetLocalScale(source.transform().LocalScale());
    if (const auto* r = source.GetComponent<MeshRenderer>()) {
        copy.AddComponent<MeshRenderer>(r->GetMesh()).SetSharedMaterials(r->DrawMaterials());
    }
    // Each child goes under the new copy, so the list being walked does not grow.
    for (const Transform* child : source.transform().Children()) {
        CopyLook(child->gameObject(), &copy.transform());
    }
    return copy;
}

}  // namespace

GameObject* TowerJumpMovingPlatform::Look() {
    // The result is kept, so the second copy is made from the same original and not from a fresh
    // search that might find the first copy.
    if (!fakePlatform) {
        if (auto* r = gameObject().GetComponentInChildren<MeshRenderer>(true)) {
            fakePlatform = &r->gameObject();
        }
    }
    return fakePlatform.Get();
}

GameObject* TowerJumpMovingPlatform::Copy(float offset) {
    GameObject* look = Look();
    if (!look) {
        return nullptr;
    }
    GameObject& copy = CopyLook(*look, look->transform().Parent());
    copy.SetName(look->Name() + (offset < 0 ? "Left" : "Right"));
    Transform& t = copy.transform();
    // The shift is added in world space, so the parent's scale does not stretch it. An unrotated
    // look at x = 1 gets copies at -5.5 and 7.5.
    t.SetPosition(t.Position() + t.Right() * offset);
    copy.SetActive(true);
    return &copy;
}

GameObject* TowerJumpMovingPlatform::CreateLeftPlatform() {
    GameObject* c = Copy(-kTowerWidth);
    left_ = c;
    return c;
}

GameObject* TowerJumpMovingPlatform::CreateRightPlatform() {
    GameObject* c = Copy(kTowerWidth);
    right_ = c;
    return c;
}

void TowerJumpMovingPlatform::Start() {
    CreateLeftPlatform();
    CreateRightPlatform();
}

}  // namespace bh
