// The room-file kinds of the reactive props: each kind builds its prop (colliders, a simple
// look made of primitive meshes, its component with the fields the file sets) under the room's
// root, and checks its fields when the room is read.
//
// Format: { "kind": "<kind>", "position": [x, y, z], ...fields } with the position of the
// prop's foot (the middle of its base) in room coordinates. Every kind takes an optional
// "size" [w, h, d] of its main body; the other fields are listed with each kind in the .cpp.
// Rules: a missing position, a field of the wrong type, an unknown field and, per room, a
// teleport that names no teleport of the room (or whose pair names each other, or that no
// teleport names and that names none) are errors that name the file and the field.
#pragma once

namespace bh {

class RoomObjectRegistry;

void RegisterPropKinds(RoomObjectRegistry& registry);

}  // namespace bh
