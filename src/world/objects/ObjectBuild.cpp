/*
 * Creates the scene objects that room builders are made from and reads the placement their entries
 * share. Make parents and positions a node, and MakeBox adds a collider on top of it.
 * ReadBoxPlacement touches only fields, so it also works when a room is just checked.
 */
#include "world/objects/ObjectBuild.h"

#include "world/RoomDef.h"

namespace bh {

GameObject& RoomBuild::Make(std::string name, const Vector3& localPosition, Transform* parent) {
    GameObject& go =
        GetScene().CreateGameObject(std::move(name), parent ? parent : &root.transform());
    go.transform().SetLocalPosition(localPosition);
    return go;
}

GameObject& RoomBuild::MakeBox(std::string name, const Vector3& localPosition, const Vector3& size,
                               bool trigger, Transform* parent) {
    GameObject& go = Make(std::move(name), localPosition, parent);
    go.AddComponent<BoxCollider>(size).SetIsTrigger(trigger);
    return go;
}

Rigidbody& AddKinematicBody(GameObject& go) {
    RigidbodyDef def;
    def.isKinematic = true;
    def.useGravity = false;
    return go.AddComponent<Rigidbody>(def);
}

BoxPlacement ReadBoxPlacement(ObjectFields& f, Vector3 defaultSize, bool sizeRequired) {
    BoxPlacement p;
    // An error does not stop the read, so a bad size is reported in the same pass.
    if (!f.Has("position")) {
        f.Error("position", "is missing");
    }
    p.position = f.Vec3("position", {});
    if (sizeRequired && !f.Has("size")) {
        f.Error("size", "is missing");
    }
    p.size = f.Size("size", defaultSize);
    return p;
}

}  // namespace bh
