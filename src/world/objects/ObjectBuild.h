// Building room objects from their room-file entries: the registration of a kind as a reader of
// its parameters (run at read time to report bad fields, and again when the room is built) plus
// a builder that creates the objects, colliders and components under the room's root.
//
// Rules: readers only read (no scene access), so a room is checked without being built; a builder
// runs under the inactive parent of a container template, so every component is injected before
// any creation callback. Positions in a room file are local to the room's root.
#pragma once

#include <string>
#include <utility>

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "world/RoomFields.h"
#include "world/RoomTemplate.h"

namespace bh {

class Container;
class RoomDef;

// What a builder works with.
struct RoomBuild {
    Container& container;
    RoomDef& room;
    GameObject& root;

    Scene& GetScene() const { return root.GetScene(); }
    // A new object under parent (the room's root when null) at a local position.
    GameObject& Make(std::string name, const Vector3& localPosition, Transform* parent = nullptr);
    // A new object holding a box collider of size (a trigger when asked).
    GameObject& MakeBox(std::string name, const Vector3& localPosition, const Vector3& size,
                        bool trigger, Transform* parent = nullptr);
};

// A kinematic body for an object moved by game code (it carries what rests on it).
Rigidbody& AddKinematicBody(GameObject& go);

// Registers `kind`: `read` turns the entry's fields into a definition, `build` makes the objects.
template <class Def>
void RegisterKind(RoomObjectRegistry& registry, std::string kind, Def (*read)(ObjectFields&),
                  void (*build)(RoomBuild&, const Def&)) {
    registry.Register(
        std::move(kind),
        [read, build](Container& container, RoomDef& room, GameObject& root,
                      const nlohmann::json& params) {
            ObjectFields fields(params, "", nullptr);
            RoomBuild b{container, room, root};
            build(b, read(fields));
        },
        [read](const nlohmann::json& params, const std::string& field,
               std::vector<std::string>& errors) {
            ObjectFields fields(params, field, &errors);
            read(fields);
        });
}

// Position and size shared by trigger-box objects: "position" (required) and "size" (required,
// positive).
struct BoxPlacement {
    Vector3 position{};
    Vector3 size{1, 1, 1};
};
BoxPlacement ReadBoxPlacement(ObjectFields& f, Vector3 defaultSize = {1, 1, 1},
                              bool sizeRequired = true);

}  // namespace bh
