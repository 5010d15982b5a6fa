/*
 * Turns room JSON into a validated RoomTemplate, and a template into live scene objects, so bad
 * data is reported before anything is created from it. ParseRoom walks the flags, anchors,
 * colliders and objects in turn, gathers the problems in one error list, and returns a template
 * only if that list did not grow. The registry is consulted at both stages: for a kind's checker
 * while reading and for its builder while building. Both calls therefore need a registry that
 * knows the same kinds, since BuildRoom passes over an unknown one without a word.
 */
#include "world/RoomTemplate.h"

#include <algorithm>
#include <cmath>

#include "platform/container.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "world/RoomDef.h"
#include "world/RoomFields.h"

namespace bh {

namespace {

using json = nlohmann::json;

// An absent flag leaves out untouched, so the default set in RoomTemplate stands. A number such as
// 1 is not taken as true; it is an error.
void ReadFlag(const json& j, const char* name, bool& out, RoomErrors& err) {
    auto it = j.find(name);
    if (it == j.end()) {
        return;
    }
    if (!it->is_boolean()) {
        err.Field(name, "must be true or false");
        return;
    }
    out = it->get<bool>();
}

// A required vector member of an object node.
std::optional<Vector3> Member(const json& node, const char* name, const std::string& path,
                              bool positive, RoomErrors& err) {
    // path is a ready prefix with its separator: "colliders[2]." and "size" are reported as
    // colliders[2].size.
    auto it = node.find(name);
    if (it == node.end()) {
        err.Field(path + name, "is missing");
        return std::nullopt;
    }
    return ReadVec3(*it, path + name, positive, err);
}

}  // namespace

bool IsRoomNumber(const json& v, bool positive) {
    if (!v.is_number()) {
        return false;
    }
    const double d = v.get<double>();
    // The limit itself is allowed: 1000 passes and 1000.5 fails. With positive set, 0 fails too;
    // without it, -1000 passes.
    return std::isfinite(d) && std::fabs(d) <= kMaxRoomValue && (!positive || d > 0);
}

std::optional<Vector3> ReadRoomVec3(const json& v, const std::string& path, bool positive,
                                    std::vector<std::string>& errors) {
    // The length is tested before any element is touched, because indexing a const JSON array past
    // its end is undefined. The loop stops at the first bad component, so one vector gives one
    // error.
    bool ok = v.is_array() && v.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) {
        ok = IsRoomNumber(v[i], positive);
    }
    if (!ok) {
        errors.push_back("field '" + path + "' " +
                         (positive ? "must be three positive numbers" : "must be three numbers") +
                         " within " + kMaxRoomValueText);
        return std::nullopt;
    }
    return Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Applies the same test as ReadRoomVec3 to a single value. The optional lets a caller tell a
// rejected value from a valid 0.
std::optional<float> ReadRoomNumber(const json& v, const std::string& path, bool positive,
                                    std::vector<std::string>& errors) {
    if (!IsRoomNumber(v, positive)) {
        errors.push_back("field '" + path + "' " +
                         (positive ? "must be a positive number" : "must be a number") +
                         " within " + kMaxRoomValueText);
        return std::nullopt;
    }
    return v.get<float>();
}

RoomObjectRegistry::RoomObjectRegistry() {
    RegisterRoomObjectKinds(*this);
}

// Registering a kind again replaces the whole entry, so leaving out check the second time also
// removes the earlier checker.
void RoomObjectRegistry::Register(std::string kind, Builder build, Checker check) {
    kinds_[std::move(kind)] = Entry{std::move(build), std::move(check)};
}

// The map's transparent comparator lets a string_view be looked up without building a std::string.
bool RoomObjectRegistry::Knows(std::string_view kind) const {
    return kinds_.find(kind) != kinds_.end();
}

// The pointer leads into the map and stays valid while the registry lives, as adding other kinds
// does not move map nodes.
const RoomObjectRegistry::Builder* RoomObjectRegistry::Find(std::string_view kind) const {
    auto it = kinds_.find(kind);
    return it == kinds_.end() ? nullptr : &it->second.build;
}

// Null means either an unknown kind or one registered without a checker, so ParseRoom asks Knows
// first. Testing the function here matters because calling an empty std::function throws.
const RoomObjectRegistry::Checker* RoomObjectRegistry::FindChecker(std::string_view kind) const {
    auto it = kinds_.find(kind);
    return it == kinds_.end() || !it->second.check ? nullptr : &it->second.check;
}

std::optional<RoomTemplate> ParseRoom(const json& j, const std::string& name,
                                      const std::string& fileLabel,
                                      const RoomObjectRegistry& registry,
                                      std::vector<std::string>& errors) {
    RoomErrors err{"room '" + fileLabel + "': ", errors};
    // The caller's list may already hold errors of other rooms, so success is judged by growth:
    // with 4 entries now, this room passes only if there are still 4 at the end.
    size_t before = errors.size();
    // This is the only problem that ends the read early. After the others the read goes on, so one
    // run can report several faults.
    if (!j.is_object()) {
        errors.push_back("room '" + fileLabel + "': must be a JSON object");
        return std::nullopt;
    }
    RoomTemplate room;
    room.name = name;
    ReadFlag(j, "tutorialLevel", room.tutorialLevel, err);
    ReadFlag(j, "canBeSpawnRoom", room.canBeSpawnRoom, err);
    ReadFlag(j, "canBeLastRoom", room.canBeLastRoom, err);

    auto anchors = j.find("anchors");
    if (anchors == j.end() || !anchors->is_object()) {
        err.Field("anchors", anchors == j.end() ? "is missing" : "must be an object");
    } else {
        // If the member is missing, the anchor keeps its zero default; the recorded error makes
        // the whole template be dropped at the end.
        if (auto v = Member(*anchors, "startPoint", "anchors.", false, err)) {
            room.startPoint = *v;
        }
        if (auto v = Member(*anchors, "endPoint", "anchors.", false, err)) {
            room.endPoint = *v;
        }
        if (auto v = Member(*anchors, "spawnPoint", "anchors.", false, err)) {
            room.spawnPoint = *v;
        }
        struct Optional {
            const char* key;
            std::optional<Vector3>* out;
        };
        // A new optional anchor needs an entry here and in the known list below, or its key would
        // be reported as foreign. An absent key leaves the optional empty, and BuildRoom then
        // makes no child for it.
        for (Optional o :
             {Optional{"cameraPoint", &room.cameraPoint}, Optional{"finishPos", &room.finishPos},
              Optional{"towerJumpFinish", &room.towerJumpFinish},
              Optional{"towerJumpGameTitleTr", &room.towerJumpGameTitleTr}}) {
            if (auto it = anchors->find(o.key); it != anchors->end()) {
                *o.out = ReadVec3(*it, std::string("anchors.") + o.key, false, err);
            }
        }
        // Catches misspelt keys. Without this pass a wrongly written "cameraPoint" would just look
        // like an optional anchor left out.
        for (auto it = anchors->begin(); it != anchors->end(); ++it) {
            static const char* known[] = {"startPoint",          "endPoint",  "spawnPoint",
                                          "cameraPoint",         "finishPos", "towerJumpFinish",
                                          "towerJumpGameTitleTr"};
            if (std::find_if(std::begin(known), std::end(known),
                             [&](const char* k) { return it.key() == k; }) == std::end(known)) {
                err.Field("anchors." + it.key(), "is not an anchor of a room");
            }
        }
    }

    if (auto cs = j.find("colliders"); cs != j.end()) {
        if (!cs->is_array()) {
            err.Field("colliders", "must be a list");
        } else {
            for (size_t i = 0; i < cs->size(); ++i) {
                std::string path = "colliders[" + std::to_string(i) + "]";
                const json& c = (*cs)[i];
                if (!c.is_object()) {
                    err.Field(path, "must be an object");
                    continue;
                }
                RoomColliderDef def;
                // The fallback name uses the place in the list, so an unnamed third entry becomes
                // "Collider2".
                def.name = "Collider" + std::to_string(i);
                if (auto n = c.find("name"); n != c.end()) {
                    if (n->is_string() && !n->get<std::string>().empty()) {
                        def.name = n->get<std::string>();
                    } else {
                        err.Field(path + ".name", "must be a non-empty text");
                    }
                }
                std::string shape = "box";
                if (auto s = c.find("shape"); s != c.end()) {
                    // A shape that is not text becomes an empty string, which matches neither
                    // branch and ends in the shape error. Only a missing shape means a box.
                    shape = s->is_string() ? s->get<std::string>() : std::string();
                }
                if (shape == "box") {
                    def.shape = RoomColliderDef::Shape::Box;
                    if (auto v = Member(c, "size", path + ".", true, err)) {
                        def.size = *v;
                    }
                } else if (shape == "cylinder") {
                    def.shape = RoomColliderDef::Shape::Cylinder;
                    for (auto [key, out] :
                         {std::pair{"radius", &def.radius}, std::pair{"height", &def.height}}) {
                        auto it = c.find(key);
                        if (it == c.end()) {
                            err.Field(path + "." + key, "is missing");
                        } else if (auto v = ReadNumber(*it, path + "." + key, true, err)) {
                            *out = *v;
                        }
                    }
                } else {
                    err.Field(path + ".shape", "must be \"box\" or \"cylinder\"");
                }
                if (auto v = Member(c, "position", path + ".", false, err)) {
                    def.position = *v;
                }
                if (auto rz = c.find("rotationZ"); rz != c.end()) {
                    if (auto v = ReadNumber(*rz, path + ".rotationZ", false, err)) {
                        def.rotationZ = *v;
                    }
                }
                if (auto l = c.find("layer"); l != c.end()) {
                    // A layer that is not text gets -1 so that it shares the error branch with
                    // names that give no layer.
                    int layer = l->is_string() ? Layers::NameToLayer(l->get<std::string>()) : -1;
                    if (layer < 0) {
                        err.Field(path + ".layer",
                                  "must be a layer name (\"Default\", \"Ground\", "
                                  "\"IgnoreCollision\" or \"UI\")");
                    } else {
                        def.layer = layer;
                    }
                }
                // The collider is stored even if some of its fields were rejected; the errors
                // already keep the template from being returned.
                room.colliders.push_back(std::move(def));
            }
        }
    }

    if (auto os = j.find("objects"); os != j.end()) {
        if (!os->is_array()) {
            err.Field("objects", "must be a list");
        } else {
            for (size_t i = 0; i < os->size(); ++i) {
                std::string path = "objects[" + std::to_string(i) + "]";
                const json& o = (*os)[i];
                auto kind = o.is_object() ? o.find("kind") : o.end();
                // An entry that is not an object, has no kind or has a kind that is not text gives
                // the same single error.
                if (!o.is_object() || kind == o.end() || !kind->is_string()) {
                    err.Field(path + ".kind", "must name the kind of room object");
                    continue;
                }
                std::string k = kind->get<std::string>();
                // Only a warning, so the room can still load. The entry is not stored and the
                // room-wide checks do not see it, but later entries keep their labels: objects[3]
                // stays objects[3].
                if (!registry.Knows(k)) {
                    Log::Warning("room '{}': {} has the unknown kind '{}'; ignored", fileLabel,
                                 path, k);
                    continue;
                }
                if (const auto* check = registry.FindChecker(k)) {
                    // The checker writes to a list of its own, so that each of its messages can be
                    // given the room's file before it joins the shared list.
                    std::vector<std::string> objectErrors;
                    (*check)(o, path, objectErrors);
                    for (auto& e : objectErrors) {
                        errors.push_back("room '" + fileLabel + "': " + e);
                    }
                }
                // Stored even when its checker complained, so the room-wide checks still find it,
                // for example as the partner of another object. The path goes along so they can
                // name the field.
                room.objects.push_back(RoomObjectDef{k, o, path});
            }
        }
    }

    // These checks compare objects with each other, so they have to wait until the whole list has
    // been read.
    for (const auto& check : registry.RoomChecks()) {
        std::vector<std::string> roomErrors;
        check(room.objects, roomErrors);
        for (auto& e : roomErrors) {
            errors.push_back("room '" + fileLabel + "': " + e);
        }
    }
    if (errors.size() != before) {
        return std::nullopt;
    }
    return room;
}

GameObject& BuildRoom(Container& container, Transform* parent, const RoomTemplate& t,
                      const RoomObjectRegistry& registry) {
    Scene& scene = container.GetScene();
    // "house/house_03" gives "house_03". Without a slash, npos + 1 wraps round to 0 and the whole
    // name is kept; a name ending in a slash gives an empty string, replaced by "Room" below.
    std::string rootName = t.name.substr(t.name.find_last_of('/') + 1);
    GameObject& root = scene.CreateGameObject(rootName.empty() ? "Room" : rootName, parent);
    RoomDef& room = root.AddComponent<RoomDef>();
    room.templateName = t.name;
    room.tutorialLevel = t.tutorialLevel;
    room.canBeSpawnRoom = t.canBeSpawnRoom;
    room.canBeLastRoom = t.canBeLastRoom;

    // Anchors are real children with local positions, so they move with the root when the room is
    // placed later.
    auto anchor = [&](const char* name, const Vector3& p) -> GameObject* {
        GameObject& go = scene.CreateGameObject(name, &root.transform());
        go.transform().SetLocalPosition(p);
        return &go;
    };
    room.startPoint = anchor("StartPoint", t.startPoint);
    room.endPoint = anchor("EndPoint", t.endPoint);
    room.spawnPoint = anchor("SpawnPoint", t.spawnPoint);
    if (t.cameraPoint) {
        room.cameraPoint = anchor("CameraPoint", *t.cameraPoint);
    }
    if (t.finishPos) {
        room.finishPos = anchor("FinishPos", *t.finishPos);
    }
    if (t.towerJumpFinish) {
        room.towerJumpFinish = anchor("TowerJumpFinish", *t.towerJumpFinish);
    }
    if (t.towerJumpGameTitleTr) {
        room.towerJumpGameTitleTr = anchor("TowerJumpGameTitle", *t.towerJumpGameTitleTr);
    }

    for (const auto& c : t.colliders) {
        GameObject& go = scene.CreateGameObject(c.name, &root.transform());
        go.SetLayer(c.layer);
        go.transform().SetLocalPosition(c.position);
        if (c.rotationZ != 0) {
            go.transform().SetLocalEulerAngles({0, 0, c.rotationZ});
        }
        if (c.shape == RoomColliderDef::Shape::Box) {
            go.AddComponent<BoxCollider>(c.size);
        } else {
            go.AddComponent<CylinderCollider>(c.radius, c.height, Axis::Y);
        }
    }

    // Builders run last and in file order, when the RoomDef is filled and the anchors and
    // colliders exist, so they can rely on all of these.
    for (const auto& o : t.objects) {
        if (const auto* build = registry.Find(o.kind)) {
            (*build)(container, room, root, o.params);
        }
    }
    return root;
}

}  // namespace bh
