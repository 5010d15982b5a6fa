/*
 * Describes each prop kind as a table entry, a list of allowed fields plus a build function, and
 * puts them all into the room registry. When a room is read, CheckFields compares an entry with
 * its list; when it is built, the build function reads the same fields with Vec, Num and Text and
 * assembles nodes, colliders, shapes and the component that gives the prop its behaviour.
 * Teleports depend on each other, so they get a linking pass after building and a check over the
 * whole room. A field must stand in the list and be read in the build function under the same
 * name.
 */
#include "world/objects/PropKinds.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/container.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "world/OwnLook.h"
#include "world/PropModel.h"
#include "world/RoomDef.h"
#include "world/RoomTemplate.h"
#include "world/objects/CandyMachine.h"
#include "world/objects/ColliderAnimator.h"
#include "world/objects/DeskFanBlow.h"
#include "world/objects/FireGrill.h"
#include "world/objects/FireHydrant.h"
#include "world/objects/GarbageCan.h"
#include "world/objects/KitchenStove.h"
#include "world/objects/PaintingInteractive.h"
#include "world/objects/ParkBirdhouse.h"
#include "world/objects/ParkGrill.h"
#include "world/objects/ParkLamp.h"
#include "world/objects/ParkMailbox.h"
#include "world/objects/ParkMushroom.h"
#include "world/objects/ParkParasol.h"
#include "world/objects/ParkTrampoline.h"
#include "world/objects/RoomLamp.h"
#include "world/objects/RoomLoudspeaker.h"
#include "world/objects/RoomMicrowave.h"
#include "world/objects/RoomObject.h"
#include "world/objects/RoomToaster.h"
#include "world/objects/SurprizeBox.h"
#include "world/objects/Teleport.h"
#include "world/objects/TriggerAnimator.h"
#include "world/objects/TriggerSound.h"
#include "world/objects/WaterCooler.h"
#include "world/objects/WheelBarrow.h"
#include "world/objects/WoodAxe.h"
#include "world/objects/WoodStack.h"
#include "world/objects/WoodStackPiece.h"

namespace bh {

namespace {

using json = nlohmann::json;

// --- fields ----------------------------------------------------------------------------------

enum class FieldType { Vec3, Size, Number, Positive, Text };

// The last member defaults to false, so a two-value entry such as {"duration",
// FieldType::Positive} is an optional field.
struct FieldSpec {
    const char* name;
    FieldType type;
    bool required = false;
};

// Integers and fractions both pass. A text such as "3" fails before get is called, which would
// throw on it.
bool Finite(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// Works in two passes: first each listed field is looked up in the entry, then each key of the
// entry is looked up in the list. It collects every error instead of stopping at the first. With
// field "objects[2]" and a size of [1, 0, 1] the message reads: field 'objects[2].size' must be
// three positive numbers.
void CheckFields(const std::vector<FieldSpec>& specs, const json& params, const std::string& field,
                 std::vector<std::string>& errors) {
    auto bad = [&](const std::string& name, const char* what) {
        errors.push_back("field '" + field + "." + name + "' " + what);
    };
    for (const FieldSpec& f : specs) {
        auto it = params.find(f.name);
        if (it == params.end()) {
            if (f.required) {
                bad(f.name, "is missing");
            }
            // An absent optional field is fine here; the build function supplies its default.
            continue;
        }
        const json& v = *it;
        switch (f.type) {
            case FieldType::Vec3:
            case FieldType::Size: {
                const bool positive = f.type == FieldType::Size;
                bool ok = v.is_array() && v.size() == 3;
                // ok in the loop condition does two things: it stops at the first bad element, and
                // it keeps v[i] from being indexed when v is not an array of three.
                for (size_t i = 0; ok && i < 3; ++i) {
                    ok = Finite(v[i]) && (!positive || v[i].get<double>() > 0);
                }
                if (!ok) {
                    bad(f.name,
                        positive ? "must be three positive numbers" : "must be three numbers");
                }
                break;
            }
            case FieldType::Number:
                if (!Finite(v)) {
                    bad(f.name, "must be a number");
                }
                break;
            case FieldType::Positive:
                // Finite comes first, so get<double> runs on numbers only. Zero is refused as well
                // as negative values.
                if (!Finite(v) || v.get<double>() <= 0) {
                    bad(f.name, "must be a positive number");
                }
                break;
            case FieldType::Text:
                // The type test must come first, since get<std::string> throws on a value that is
                // not a string.
                if (!v.is_string() || v.get<std::string>().empty()) {
                    bad(f.name, "must be a non-empty text");
                }
                break;
        }
    }
    // The reverse pass catches misspelt names. Without it a "sise" would be ignored and the prop
    // would quietly take its default size.
    for (auto it = params.begin(); it != params.end(); ++it) {
        // "kind" chooses the table entry and is in no field list, so it would otherwise be
        // reported for every prop.
        if (it.key() == "kind") {
            continue;
        }
        bool known = false;
        for (const FieldSpec& f : specs) {
            // The key is a std::string, so this compares the text and not the pointers.
            known = known || it.key() == f.name;
        }
        if (!known) {
            bad(it.key(), "is not a field of this kind");
        }
    }
}

// Readers for builds: the checker ran first, so a present value has the right type.
Vector3 Vec(const json& p, const char* name, Vector3 fallback) {
    // The shape is tested again although the checker ran, so a value of another form gives the
    // fallback instead of an exception.
    auto it = p.find(name);
    if (it == p.end() || !it->is_array() || it->size() != 3) {
        return fallback;
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

float Num(const json& p, const char* name, float fallback) {
    auto it = p.find(name);
    // A whole number in the room file is converted too: 5 is read as 5.0f.
    return it != p.end() && Finite(*it) ? it->get<float>() : fallback;
}

std::string Text(const json& p, const char* name, std::string fallback) {
    auto it = p.find(name);
    // An empty text that is present is returned as it is; the fallback stands in only for a
    // missing or non-text value.
    return it != p.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// --- looks -----------------------------------------------------------------------------------

std::shared_ptr<Material> Mat(const char* name, uint32_t rgba) {
    return Material::Create(name, Color::FromRgba8(rgba));
}

// Unlit keeps the colour at full strength whatever lights the room has, which makes lit windows
// and lamps look as if they shine.
std::shared_ptr<Material> Glow(const char* name, uint32_t rgba) {
    auto m = Mat(name, rgba);
    m->SetShader(ShaderKind::Unlit);
    return m;
}

// The position is relative to the parent, so a node moves, turns and scales with whatever it hangs
// under. Without a position it sits on the parent's origin.
GameObject& Node(GameObject& parent, const char* name, Vector3 local = {}) {
    GameObject& go = parent.GetScene().CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(local);
    return go;
}

// The scale goes on a node of its own that holds just the mesh. Callers can therefore hang moving
// parts on an unscaled node and stretch the shape beneath it.
MeshRenderer& Shape(GameObject& parent, const char* name, std::shared_ptr<const Mesh> mesh,
                    Vector3 centre, Vector3 scale, std::shared_ptr<Material> material) {
    GameObject& go = Node(parent, name, centre);
    go.transform().SetLocalScale(scale);
    return go.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// The size is passed directly as the scale, so this relies on a box mesh that is 1 long on each
// axis.
MeshRenderer& Block(GameObject& parent, const char* name, Vector3 centre, Vector3 size,
                    uint32_t rgba) {
    return Shape(parent, name, Mesh::Box(), centre, size, Mat(name, rgba));
}

// A cylinder standing on y with its foot at centre - height / 2.
MeshRenderer& Round(GameObject& parent, const char* name, Vector3 centre, float diameter,
                    float height, uint32_t rgba) {
    // The cylinder mesh is 2 tall and 1 across, hence half the height but the full diameter. A
    // shade 0.35 high gets a y scale of 0.175. Code that calls Shape with a cylinder directly must
    // halve the height itself.
    return Shape(parent, name, Mesh::Cylinder(), centre, {diameter, height / 2, diameter},
                 Mat(name, rgba));
}

// The parent of a prop's static shapes, its bottom centre at `local`: a model the catalogue lists
// for the kind replaces the shapes (see world/PropModel.h).
GameObject& Look(GameObject& parent, const char* kind, Vector3 size, Vector3 local = {}) {
    GameObject& go = Node(parent, "Look", local);
    // kind and size are filled in after the component is added, so they must be set before the
    // prop wakes up. The shapes to be replaced are those the caller hangs under the returned node;
    // parts placed beside it stay.
    auto& model = go.AddComponent<PropModel>();
    model.kind = kind;
    model.size = size;
    return go;
}

// The prop's root at its foot, marked as drawing itself.
GameObject& Root(GameObject& room, const char* name, const json& p) {
    // The origin is the foot, so a collider or shape of height h that stands on the floor has its
    // centre at h / 2. The root is neither turned nor scaled, so local offsets are also room
    // distances.
    GameObject& go = Node(room, name, Vec(p, "position", {}));
    go.AddComponent<OwnLook>();
    return go;
}

BoxCollider& Solid(GameObject& go, Vector3 size, Vector3 centre) {
    return go.AddComponent<BoxCollider>(size, centre);
}

// The same box as Solid, but as a trigger: it notices what enters without stopping it. A prop may
// carry both, one to stand on and one to sense.
BoxCollider& Zone(GameObject& go, Vector3 size, Vector3 centre) {
    auto& c = go.AddComponent<BoxCollider>(size, centre);
    c.SetIsTrigger(true);
    return c;
}

// Returns the system and not its node; callers that switch the whole node on and off reach it
// through gameObject().
ParticleSystem& Particles(GameObject& parent, const char* name, Vector3 local,
                          const ParticleSystemDef& def) {
    return Node(parent, name, local).AddComponent<ParticleSystem>(def);
}

// A kinematic body ignores forces and gravity until it is made non-kinematic; a dynamic one moves
// from the start. Gravity keeps the default of RigidbodyDef.
Rigidbody& Body(GameObject& go, bool kinematic, float mass = 1) {
    RigidbodyDef def;
    def.isKinematic = kinematic;
    def.mass = mass;
    return go.AddComponent<Rigidbody>(def);
}

// The light and its visible glow share one node, so a single SetActive switches both. It is handed
// over switched off, and the prop's component turns it on.
GameObject& LightNode(GameObject& parent, Vector3 local, uint32_t rgba, float glowSize) {
    GameObject& go = Node(parent, "Light", local);
    auto& light = go.AddComponent<Light>(LightType::Point);
    light.color = Color::FromRgba8(rgba);
    light.intensity = 1.5f;
    light.range = 4;
    Shape(go, "Glow", Mesh::Sphere(), {}, {glowSize, glowSize, glowSize}, Glow("glow", rgba));
    go.SetActive(false);
    return go;
}

// --- kinds -----------------------------------------------------------------------------------

struct KindDef {
    const char* kind;
    std::vector<FieldSpec> fields;
    // `room` is the room's root object, under which the prop is created; p is the whole entry,
    // "kind" included.
    std::function<void(Container&, GameObject& room, const json& p)> build;
};

// Each kind lists kPosition, so an entry without a position is refused. The size is optional, and
// each build function has its own default for it.
const FieldSpec kPosition{"position", FieldType::Vec3, true};
const FieldSpec kSize{"size", FieldType::Size};

// The builders follow one pattern: read the size, make the root at the foot, add colliders, hang
// fixed shapes under Look and moving or switched parts beside it, then add the component and give
// it those parts. Parts that a component drives must stay outside Look, because a catalogue model
// replaces what is inside. The front of a prop faces -z.
std::vector<KindDef> HouseKinds() {
    std::vector<KindDef> k;
    k.push_back(
        {"roomLamp", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {0.7f, 1.1f, 0.7f});
             GameObject& go = Root(room, "RoomLamp", p);
             Solid(go, s, {0, s.y / 2, 0});
             // The look leaves out the top 0.35, which belongs to the shade. At the default height
             // of 1.1 the stand ends at 0.75 and the shade fills 0.75 to 1.1.
             GameObject& look = Look(go, "roomLamp", {s.x, s.y - 0.35f, s.z});
             Round(look, "Stand", {0, (s.y - 0.35f) / 2, 0}, 0.12f, s.y - 0.35f, 0x8A7A66FF);
             Block(look, "Foot", {0, 0.03f, 0}, {s.x * 0.6f, 0.06f, s.z * 0.6f}, 0x5C5044FF);
             auto& lamp = go.AddComponent<RoomLamp>();
             lamp.lampOffMat = Mat("lamp_off", 0xE8DCC0FF);
             lamp.lampOnMat = Glow("lamp_on", 0xFFE890FF);
             lamp.lampMesh = &Round(go, "Shade", {0, s.y - 0.175f, 0}, s.x, 0.35f, 0xE8DCC0FF);
             // Round gave the shade a material of its own. Replacing it with lampOffMat makes the
             // shade start with the very object the component holds as its off state.
             lamp.lampMesh->SetSharedMaterial(lamp.lampOffMat);
             lamp.lampLight = &LightNode(go, {0, s.y - 0.2f, 0}, 0xFFE890FF, 0.25f);
         }});
    k.push_back(
        {"roomMicrowave", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {1.2f, 0.6f, 0.9f});
             GameObject& go = Root(room, "RoomMicrowave", p);
             Solid(go, s, {0, s.y / 2, 0});
             GameObject& look = Look(go, "roomMicrowave", s);
             Block(look, "Case", {0, s.y / 2, 0}, s, 0xDADADAFF);
             auto& m = go.AddComponent<RoomMicrowave>();
             m.microwaveOffMat = Mat("microwave_off", 0x2E3338FF);
             m.microwaveOnMat = Glow("microwave_on", 0xFFD27AFF);
             // The pane is 0.02 thick and centred 0.01 before the case, so its back touches the
             // front face and the two do not flicker. With the default depth of 0.9 it fills z
             // -0.47 to -0.45. It stays outside Look because the component holds it together with
             // the two materials.
             m.microwaveMesh =
                 &Shape(go, "Window", Mesh::Box(), {-s.x * 0.12f, s.y / 2, -s.z / 2 - 0.01f},
                        {s.x * 0.6f, s.y * 0.65f, 0.02f}, m.microwaveOffMat);
             // At the default width the window ends at x 0.216 and this panel starts at 0.276, so
             // they never overlap.
             Block(look, "Panel", {s.x * 0.33f, s.y / 2, -s.z / 2 - 0.01f},
                   {s.x * 0.2f, s.y * 0.65f, 0.02f}, 0x45494DFF);
         }});
    k.push_back(
        {"roomLoudspeaker", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {0.8f, 1.3f, 0.8f});
             GameObject& go = Root(room, "RoomLoudspeaker", p);
             Solid(go, s, {0, s.y / 2, 0});
             Block(Look(go, "roomLoudspeaker", s), "Cabinet", {0, s.y / 2, 0}, s, 0x2B2B30FF);
             // The cone node keeps a scale of 1 and the flattened sphere hangs inside it, so the
             // cone can be scaled or moved without losing the woofer's proportions.
             GameObject& cone = Node(go, "Cone", {0, s.y * 0.4f, -s.z / 2 - 0.02f});
             Shape(cone, "Woofer", Mesh::Sphere(), {}, {s.x * 0.7f, s.x * 0.7f, 0.06f},
                   Mat("woofer", 0x55555CFF));
             Shape(go, "Tweeter", Mesh::Sphere(), {0, s.y * 0.8f, -s.z / 2 - 0.02f},
                   {s.x * 0.3f, s.x * 0.3f, 0.05f}, Mat("tweeter", 0x77777FFF));
             go.AddComponent<Animator>().SetControllerName("animators/loudspeaker");
             go.AddComponent<RoomLoudspeaker>();
         }});
    k.push_back(
        {"kitchenStove",
         {kPosition, kSize, {"duration", FieldType::Positive}},
         [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {1.4f, 1.0f, 1.2f});
             GameObject& go = Root(room, "KitchenStove", p);
             Solid(go, s, {0, s.y / 2, 0});
             // The trigger stands on the stove's top, from y 1.0 to 1.6 at the default height, so
             // it senses the bottle above the burner while the solid box carries it.
             Zone(go, {s.x, 0.6f, s.z}, {0, s.y + 0.3f, 0});
             Block(Look(go, "kitchenStove", s), "Body", {0, s.y / 2, 0}, s, 0xF2F2EEFF);
             // The node is the hinge, near the foot of the front face. The glass is raised above
             // it by s.y * 0.3, so turning the node swings the door about its lower edge and not
             // about its middle.
             GameObject& door = Node(go, "Door", {0, 0.1f, -s.z / 2 - 0.02f});
             Block(door, "Glass", {0, s.y * 0.3f, 0}, {s.x * 0.8f, s.y * 0.55f, 0.03f}, 0x333A40FF);
             auto& stove = go.AddComponent<KitchenStove>();
             stove.door = &door;
             stove.duration = Num(p, "duration", 1.0f);
             auto& burner =
                 Shape(go, "Burner", Mesh::Cylinder(), {0, s.y + 0.01f, 0},
                       {s.x * 0.45f, 0.01f, s.z * 0.45f}, Mat("burner_ring", 0x3A3A3AFF));
             // Shape takes one material, so the list of two is set afterwards. The order counts:
             // the ring is first, the plate second.
             burner.SetSharedMaterials(
                 {Mat("burner_ring", 0x3A3A3AFF), Mat("burner_plate", 0x202020FF)});
             stove.stoveBurner = &burner;
             ParticleSystemDef smoke;
             smoke.startColor = Color(0.7f, 0.7f, 0.7f, 0.6f);
             smoke.startSize = 0.25f;
             smoke.endSizeFactor = 3;
             smoke.startSpeed = 0.8f;
             smoke.rateOverTime = 8;
             smoke.startLifetime = 1.5f;
             GameObject& smokeNode = Particles(go, "Smoke", {0, s.y + 0.1f, 0}, smoke).gameObject();
             // The node is switched off, not just the emission, so the component gets the node and
             // smoke appears once it is activated.
             smokeNode.SetActive(false);
             stove.smoke = &smokeNode;
         }});
    k.push_back(
        {"waterCooler", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {0.7f, 1.3f, 0.7f});
             GameObject& go = Root(room, "WaterCooler", p);
             Solid(go, s, {0, s.y / 2, 0});
             GameObject& look = Look(go, "waterCooler", s);
             Block(look, "Stand", {0, s.y * 0.35f, 0}, {s.x, s.y * 0.7f, s.z}, 0xEEEEEEFF);
             Round(look, "Jug", {0, s.y * 0.85f, 0}, s.x * 0.8f, s.y * 0.3f, 0x8FC8F0C0);
             ParticleSystemDef bubbles;
             // Here the node stays active and the system waits to be started, so the component
             // gets the system itself.
             bubbles.playOnAwake = false;
             bubbles.startColor = Color(0.85f, 0.95f, 1, 0.9f);
             bubbles.startSize = 0.06f;
             bubbles.startSpeed = 0.5f;
             bubbles.rateOverTime = 12;
             bubbles.shapeRadius = s.x * 0.25f;
             auto& cooler = go.AddComponent<WaterCooler>();
             // The jug fills 0.7 to 1.0 of the height, so 0.75 puts the bubbles near its bottom.
             cooler.particles = &Particles(go, "Bubbles", {0, s.y * 0.75f, -0.1f}, bubbles);
         }});
    k.push_back({"candyMachine",
                 {kPosition, kSize, {"timeToTurnOn", FieldType::Positive}},
                 [](Container&, GameObject& room, const json& p) {
                     const Vector3 s = Vec(p, "size", {1.0f, 1.7f, 0.9f});
                     GameObject& go = Root(room, "CandyMachine", p);
                     Solid(go, s, {0, s.y / 2, 0});
                     GameObject& look = Look(go, "candyMachine", s);
                     Block(look, "Cabinet", {0, s.y / 2, 0}, s, 0xD23C3CFF);
                     Block(look, "Window", {0, s.y * 0.65f, -s.z / 2 - 0.01f},
                           {s.x * 0.75f, s.y * 0.45f, 0.02f}, 0xBFE6FFFF);
                     ParticleSystemDef candy;
                     candy.playOnAwake = false;
                     candy.startColor = Color(1, 0.5f, 0.8f, 1);
                     candy.endColor = Color(0.4f, 0.9f, 1, 1);
                     candy.startSize = 0.09f;
                     candy.startSpeed = 2.5f;
                     candy.gravityModifier = 0.6f;
                     candy.spreadAngle = 60;
                     candy.rateOverTime = 25;
                     auto& machine = go.AddComponent<CandyMachine>();
                     // The component takes whole numbers, so a fraction is cut off: 2500.7 becomes
                     // 2500.
                     machine.timeToTurnOn = int(Num(p, "timeToTurnOn", 5000));
                     machine.emitter = &Particles(go, "Candy", {0, s.y, 0}, candy);
                 }});
    k.push_back({"paintingInteractive",
                 {kPosition, kSize},
                 [](Container&, GameObject& room, const json& p) {
                     const Vector3 s = Vec(p, "size", {1.2f, 0.9f, 0.3f});
                     GameObject& go = Root(room, "PaintingInteractive", p);
                     // Two boxes of the same size lie in the same place. The solid one starts
                     // disabled, so the bottle can enter, and the trigger below notices it. The
                     // component must get the solid one, since that is the collider it enables.
                     auto& solid = Solid(go, s, {0, s.y / 2, 0});
                     solid.SetEnabled(false);
                     Zone(go, s, {0, s.y / 2, 0});
                     GameObject& look = Look(go, "paintingInteractive", s);
                     Block(look, "Frame", {0, s.y / 2, 0.1f}, {s.x, s.y, 0.06f}, 0x8B5A2BFF);
                     Block(look, "Canvas", {0, s.y / 2, 0.06f}, {s.x * 0.8f, s.y * 0.75f, 0.02f},
                           0x5F9EA0FF);
                     go.AddComponent<PaintingInteractive>().collider = &solid;
                 }});
    k.push_back(
        {"roomToaster", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {0.7f, 0.35f, 0.5f});
             GameObject& go = Root(room, "RoomToaster", p);
             Solid(go, s, {0, s.y / 2, 0});
             // Senses the bottle over the slots: 0.4 high from the top of the body, and a little
             // narrower than the body so a touch at the side stays outside.
             Zone(go, {s.x * 0.8f, 0.4f, s.z}, {0, s.y + 0.2f, 0});
             Block(Look(go, "roomToaster", s), "Body", {0, s.y / 2, 0}, s, 0xB8C2CCFF);
             auto& toaster = go.AddComponent<RoomToaster>();
             // Builds one slice; it borrows go and s by reference, so it must not outlive this
             // build. The slice is 0.2 high and centred 0.06 over the body's top, so 0.04 is sunk
             // in and 0.16 shows.
             auto toast = [&](const char* name, float x) -> Rigidbody& {
                 GameObject& t = Node(go, name, {x, s.y + 0.06f, 0});
                 t.SetTag("Toaster");
                 // The slice overlaps the body's solid box, so it is put on a layer meant to keep
                 // the two from pushing each other apart.
                 t.SetLayer(Layers::IgnoreCollision);
                 t.AddComponent<BoxCollider>(Vector3{0.12f, 0.2f, s.z * 0.7f});
                 Block(t, "Bread", {}, {0.12f, 0.2f, s.z * 0.7f}, 0xD9A45BFF);
                 // Kinematic, so the slice stays in its slot until the component moves or frees
                 // it.
                 return Body(t, true, 0.2f);
             };
             // The slices sit at x -0.126 and 0.126 for the default width; each is 0.12 wide,
             // which leaves 0.132 between them.
             toaster.firstToast = &toast("FirstToast", -s.x * 0.18f);
             toaster.secondToast = &toast("SecondToast", s.x * 0.18f);
         }});
    k.push_back(
        {"deskFan",
         {kPosition,
          kSize,
          {"maxDistance", FieldType::Positive},
          {"blowPower", FieldType::Number},
          {"zoneHeight", FieldType::Positive}},
         [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {0.5f, 0.7f, 0.5f});
             // One value sets the length of the trigger and the life of the particles, so the wind
             // seen and the wind felt end at about the same place.
             const float reach = Num(p, "maxDistance", 2.0f);
             const float zone = Num(p, "zoneHeight", 1.2f);
             GameObject& go = Root(room, "DeskFanBlow", p);
             Solid(go, s, {0, s.y / 2, 0});
             Round(Look(go, "deskFan", {s.x, s.y * 0.6f, s.z}), "Stand", {0, s.y * 0.3f, 0}, 0.12f,
                   s.y * 0.6f, 0x606870FF);
             GameObject& head = Node(go, "Head", {0, s.y * 0.75f, 0});
             // The cylinder's axis is y; a quarter turn about z lays it along x, so the guard
             // faces the way the wind goes.
             head.transform().SetLocalEulerAngles({0, 0, 90});
             Shape(head, "Guard", Mesh::Cylinder(), {}, {s.y * 0.55f, 0.06f, s.y * 0.55f},
                   Mat("fan_guard", 0x9AA5AFFF));
             // The wind blows through the bottle's plane wherever the fan stands.
             Zone(go, {reach, zone, 1.2f}, {reach / 2, s.y * 0.75f, -Vec(p, "position", {}).z});
             // The trigger above runs from the fan to `reach` along x. Its z offset cancels the
             // fan's own: a fan at z 0.8 gets a zone centred at local z -0.8, which is 0 in the
             // room.
             ParticleSystemDef wind;
             wind.startColor = Color(1, 1, 1, 0.35f);
             wind.startSize = 0.05f;
             wind.startSpeed = 3;
             wind.spreadAngle = 12;
             wind.rateOverTime = 15;
             // Life is distance over the start speed of 3: a reach of 2 gives 0.67 s. Change both
             // together.
             wind.startLifetime = reach / 3;
             auto& windNode = Particles(go, "Wind", {0.2f, s.y * 0.75f, 0}, wind);
             // Turns the node's +y onto +x, the side on which the trigger lies.
             windNode.gameObject().transform().SetLocalEulerAngles({0, 0, -90});
             auto& fan = go.AddComponent<DeskFanBlow>();
             fan.maxDistance = reach;
             // A plain number, so zero and negative powers are accepted, unlike the distance and
             // the zone height.
             fan.blowPower = Num(p, "blowPower", 10.0f);
             fan.windBlowParticles = &windNode;
         }});
    k.push_back(
        {"colliderAnimator", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {1.0f, 0.5f, 1.0f});
             GameObject& go = Root(room, "ColliderAnimator", p);
             Solid(go, s, {0, s.y / 2, 0});
             // The cushion is a node at the foot, apart from the root that carries the collider.
             // Scaling it squashes the look towards the floor and leaves the solid box unchanged.
             GameObject& cushion = Node(go, "Cushion");
             Block(Look(cushion, "colliderAnimator", s), "Pouf", {0, s.y / 2, 0}, s, 0xC06C84FF);
             go.AddComponent<Animator>().SetControllerName("animators/squash");
             go.AddComponent<ColliderAnimator>();
         }});
    k.push_back(
        {"triggerAnimator", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {0.8f, 0.8f, 0.6f});
             GameObject& go = Root(room, "TriggerAnimator", p);
             // There is no solid box here: the bottle passes through and only sets off the
             // trigger.
             Zone(go, s, {0, s.y / 2, 0});
             GameObject& cushion = Node(go, "Cushion");
             Shape(cushion, "Chime", Mesh::Sphere(), {0, s.y / 2, 0.3f}, {0.3f, 0.3f, 0.3f},
                   Mat("chime", 0xE0B040FF));
             go.AddComponent<Animator>().SetControllerName("animators/squash");
             go.AddComponent<TriggerAnimator>();
         }});
    k.push_back(
        {"surprizeBox", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {0.9f, 0.7f, 0.9f});
             GameObject& go = Root(room, "SurprizeBox", p);
             Solid(go, s, {0, s.y / 2, 0});
             Block(Look(go, "surprizeBox", {s.x, s.y * 0.9f, s.z}), "Box", {0, s.y * 0.45f, 0},
                   {s.x, s.y * 0.9f, s.z}, 0x4C9AE0FF);
             // The lid is a node of its own so it can move without the box. It is 0.12 of the
             // height thick around 0.95, so it covers 0.89 to 1.01 and overlaps the box, which
             // ends at 0.9, by a sliver that closes the gap.
             GameObject& cover = Node(go, "Cover", {0, s.y * 0.95f, 0});
             Block(cover, "Lid", {}, {s.x * 1.06f, s.y * 0.12f, s.z * 1.06f}, 0xF0C419FF);
             go.AddComponent<SurprizeBox>().BoxCover = &cover;
         }});
    k.push_back({"roomObject", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
                     const Vector3 s = Vec(p, "size", {1.2f, 0.8f, 1.0f});
                     GameObject& go = Root(room, "RoomObject", p);
                     Solid(go, s, {0, s.y / 2, 0});
                     Block(Look(go, "roomObject", s), "Crate", {0, s.y / 2, 0}, s, 0xA0784CFF);
                     auto& o = go.AddComponent<RoomObject>();
                     // The three points lie on the top face: left edge, right edge and middle. The
                     // default size puts them at (-0.6, 0.8, 0), (0.6, 0.8, 0) and (0, 0.8, 0).
                     o.startPoint = &Node(go, "StartPoint", {-s.x / 2, s.y, 0});
                     o.endPoint = &Node(go, "EndPoint", {s.x / 2, s.y, 0});
                     o.topPoint = &Node(go, "TopPoint", {0, s.y, 0});
                 }});
    return k;
}

// Props for the park, built by the same pattern. Several of their components read a part's
// starting scale or position in Awake, so the parts must have their final transform, and the
// handles must be set, before the prop wakes.
std::vector<KindDef> ParkKinds() {
    std::vector<KindDef> k;
    k.push_back(
        {"parkMushroom", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {1.2f, 0.7f, 1.0f});
             GameObject& go = Root(room, "ParkMushroom", p);
             Solid(go, s, {0, s.y / 2, 0});
             Round(Look(go, "parkMushroom.stem", {s.x * 0.35f, s.y - 0.2f, s.x * 0.35f}), "Stem",
                   {0, (s.y - 0.2f) / 2, 0}, s.x * 0.35f, s.y - 0.2f, 0xF3E9D2FF);
             // The cap's z axis points up, so its z scale is its height; its look stands upright
             // again inside it, from the dome's rim a little below the cap's centre.
             GameObject& cap = Node(go, "Cap", {0, s.y - 0.2f, 0});
             // ParkMushroom shortens the z scale of this node to 1 / 1.5 and back; with the turn,
             // that presses the cap down instead of narrowing it.
             cap.transform().SetLocalEulerAngles({-90, 0, 0});
             GameObject& capLook = Look(cap, "parkMushroom", {s.x, 0.3f, s.z}, {0, 0, -0.05f});
             // Undoes the cap's turn, so the shapes below can again be given with y as their
             // height.
             capLook.transform().SetLocalEulerAngles({90, 0, 0});
             Shape(capLook, "Dome", Mesh::Sphere(), {0, 0.05f, 0}, {s.x, 0.5f, s.z},
                   Mat("mushroom_cap", 0xD7263DFF));
             Shape(capLook, "Spot", Mesh::Sphere(), {s.x * 0.2f, 0.17f, s.z * 0.35f},
                   {0.18f, 0.18f, 0.18f}, Mat("mushroom_spot", 0xFFFFFFFF));
             // Awake takes the mushroom itself when this handle is empty. Then the z scale of the
             // root would change, and with it the depth of the whole mushroom.
             go.AddComponent<ParkMushroom>().thisTransform = &cap;
         }});
    k.push_back(
        {"parkTrampoline", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {1.4f, 0.5f, 1.2f});
             GameObject& go = Root(room, "ParkTrampoline", p);
             Solid(go, s, {0, s.y / 2, 0});
             GameObject& look = Look(go, "parkTrampoline", s);
             Round(look, "Frame", {0, s.y - 0.06f, 0}, s.x, 0.08f, 0x2F4F7FFF);
             // Two legs at the same distance left and right; each stops 0.1 below the top, just
             // under the frame.
             for (float x : {-s.x * 0.4f, s.x * 0.4f}) {
                 Round(look, "Leg", {x, (s.y - 0.1f) / 2, 0}, 0.07f, s.y - 0.1f, 0x2F4F7FFF);
             }
             // ParkTrampoline stores this height in Awake and presses to 0.1 below it: from 0.48
             // to 0.38 at the default size. The mat hangs here and not under Look, so it moves
             // while the frame stands still.
             GameObject& spring = Node(go, "Spring", {0, s.y - 0.02f, 0});
             Round(spring, "Mat", {}, s.x * 0.85f, 0.04f, 0x111111FF);
             go.AddComponent<ParkTrampoline>().spring = &spring;
         }});
    k.push_back(
        {"parkGrill", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {1.4f, 0.9f, 1.0f});
             GameObject& go = Root(room, "ParkGrill", p);
             Solid(go, s, {0, s.y / 2, 0});
             GameObject& look = Look(go, "parkGrill", s);
             Block(look, "Kettle", {0, s.y * 0.6f, 0}, {s.x, s.y * 0.4f, s.z}, 0x222222FF);
             for (float x : {-s.x * 0.35f, s.x * 0.35f}) {
                 Block(look, "Leg", {x, s.y * 0.2f, 0}, {0.06f, s.y * 0.4f, 0.06f}, 0x444444FF);
             }
             // A rack inside the kettle, out of the bottle's reach, holds the sausages;
             // they only collide with it and the floor.
             GameObject& rack = Node(go, "Rack", {0, s.y - 0.15f, 0});
             rack.SetLayer(Layers::Ground);
             rack.AddComponent<BoxCollider>(Vector3{s.x - 0.2f, 0.05f, s.z - 0.2f});
             auto& grill = go.AddComponent<ParkGrill>();
             // The sausages lie side by side at x -0.35, 0 and 0.35 for the default width. Each
             // bottom starts 0.005 above the rack, 0.78 against 0.775, so they settle without
             // being pushed out of it.
             for (int i = 0; i < 3; ++i) {
                 GameObject& sausage =
                     Node(go, "Sausage", {(float(i) - 1) * s.x * 0.25f, s.y - 0.07f, 0});
                 sausage.SetLayer(Layers::IgnoreCollision);
                 // Lays the capsule along z. The collider and the mesh turn together, since both
                 // hang on this node.
                 sausage.transform().SetLocalEulerAngles({90, 0, 0});
                 sausage.AddComponent<CapsuleCollider>(0.05f, 0.3f);
                 Shape(sausage, "Meat", Mesh::Capsule(), {}, {0.1f, 0.15f, 0.1f},
                       Mat("sausage", 0xA0522DFF));
                 // Dynamic, because ParkGrill throws the sausages with AddForce and AddTorque,
                 // which do nothing to a kinematic body.
                 grill.sausages.push_back(&Body(sausage, false, 0.3f));
             }
         }});
    k.push_back(
        {"parkBirdhouse", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {1.0f, 1.4f, 0.8f});
             GameObject& go = Root(room, "ParkBirdhouse", p);
             Solid(go, s, {0, s.y / 2, 0});
             GameObject& look = Look(go, "parkBirdhouse", s);
             Block(look, "Post", {0, s.y * 0.3f, 0}, {0.2f, s.y * 0.6f, 0.2f}, 0x7A5230FF);
             Block(look, "House", {0, s.y * 0.78f, 0}, {s.x, s.y * 0.44f, s.z}, 0xC8A165FF);
             Block(look, "Roof", {0, s.y - 0.04f, 0}, {s.x * 1.1f, 0.08f, s.z * 1.1f}, 0x8E3B2EFF);
             GameObject& hole = Node(go, "Hole", {0, s.y * 0.78f, -s.z / 2 - 0.01f});
             // The tiny scale hides the bird: a sphere of scale 1 is 0.02 across in here.
             // ParkBirdhouse scales it to 15, which makes 0.3. Changing this scale changes the
             // size of the bird that comes out.
             hole.transform().SetLocalScale({0.02f, 0.02f, 0.02f});
             // The half turn points the local +z out of the front, so the tween to a positive z
             // moves the bird outwards.
             hole.transform().SetLocalEulerAngles({0, 180, 0});
             GameObject& bird = Node(hole, "Bird");
             Shape(bird, "Body", Mesh::Sphere(), {}, {1, 1, 1}, Mat("bird", 0x3FA7D6FF));
             go.AddComponent<ParkBirdhouse>().birdTransform = &bird;
         }});
    k.push_back(
        {"parkMailbox", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {0.9f, 1.2f, 0.7f});
             GameObject& go = Root(room, "ParkMailbox", p);
             Solid(go, s, {0, s.y / 2, 0});
             GameObject& look = Look(go, "parkMailbox", s);
             Block(look, "Post", {0, s.y * 0.35f, 0}, {0.15f, s.y * 0.7f, 0.15f}, 0x6B4F3AFF);
             Block(look, "Box", {0, s.y * 0.85f, 0}, {s.x, s.y * 0.3f, s.z}, 0x2E5EAAFF);
             // The hinge is at the lower edge of the box, and the panel is raised by half its own
             // height, so ParkMailbox's turn about x opens the door downwards around that edge.
             GameObject& door = Node(go, "Door", {0, s.y * 0.7f, -s.z / 2 - 0.01f});
             Block(door, "Panel", {0, s.y * 0.15f, 0}, {s.x * 0.9f, s.y * 0.3f, 0.03f}, 0x24508FFF);
             GameObject& flag = Node(go, "Flag", {s.x / 2 + 0.03f, s.y * 0.8f, 0});
             Block(flag, "Plate", {0, 0.12f, 0.1f}, {0.03f, 0.12f, 0.25f}, 0xE03A3AFF);
             auto& mailbox = go.AddComponent<ParkMailbox>();
             mailbox.doorTr = &door;
             mailbox.flagTr = &flag;
             // The letters lie at x -0.2, 0 and 0.2, each 0.05 nearer the front than the one
             // before. Their height, 0.82 of the mailbox, is inside the box, which fills 0.7 to
             // 1.0.
             for (int i = 0; i < 3; ++i) {
                 GameObject& letter =
                     Node(go, "Letter", {(float(i) - 1) * 0.2f, s.y * 0.82f, -0.05f * float(i)});
                 letter.SetLayer(Layers::IgnoreCollision);
                 letter.AddComponent<BoxCollider>(Vector3{0.18f, 0.02f, 0.12f});
                 Block(letter, "Paper", {}, {0.18f, 0.02f, 0.12f}, 0xFAFAF0FF);
                 // Kinematic at first, so the letters hang in the box until ParkMailbox's timer
                 // clears the flag and gravity takes them.
                 mailbox.letters.push_back(&Body(letter, true, 0.05f));
             }
         }});
    k.push_back(
        {"parkParasol", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {1.8f, 2.2f, 1.6f});
             GameObject& go = Root(room, "ParkParasol", p);
             // Just the canopy is solid, 0.15 thick with its top at the full height: 2.05 to 2.2
             // by default. The pole has no collider, so the bottle passes it, and once this one is
             // disabled it falls through the whole parasol.
             auto& canopyCollider = Solid(go, {s.x, 0.15f, s.z}, {0, s.y - 0.075f, 0});
             Round(Look(go, "parkParasol", {0.5f, s.y, 0.5f}), "Pole", {0, s.y / 2, 0}, 0.06f, s.y,
                   0xDDDDDDFF);
             // SetBlendWeight overwrites the x and z scale of this node with a factor that is 1
             // when open. The cloth's real size therefore sits on the child; on this node, a width
             // of 1.8 would jump to nearly 1 when the fold starts.
             GameObject& canopy = Node(go, "Canopy", {0, s.y - 0.1f, 0});
             Shape(canopy, "Cloth", Mesh::Sphere(), {}, {s.x, 0.35f, s.z},
                   Mat("parasol", 0xF28C28FF));
             auto& parasol = go.AddComponent<ParkParasol>();
             parasol.skinnedRenderer = &canopy;
             parasol.thisMeshCollider = &canopyCollider;
         }});
    k.push_back({"parkLamp", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
                     const Vector3 s = Vec(p, "size", {0.6f, 2.0f, 0.6f});
                     GameObject& go = Root(room, "ParkLamp", p);
                     Solid(go, s, {0, s.y / 2, 0});
                     GameObject& look = Look(go, "parkLamp", s);
                     Round(look, "Post", {0, (s.y - 0.3f) / 2, 0}, 0.14f, s.y - 0.3f, 0x2F3A2FFF);
                     Block(look, "Lantern", {0, s.y - 0.15f, 0}, {s.x, 0.3f, s.z}, 0x3B4A3BFF);
                     // The light sits at the lantern's height, 0.05 before its front face, so its
                     // glow is not hidden inside the block. LightNode leaves it off until
                     // ParkLamp's first contact.
                     go.AddComponent<ParkLamp>().lampLight =
                         &LightNode(go, {0, s.y - 0.15f, -s.z / 2 - 0.05f}, 0xFFF2B0FF, 0.3f);
                 }});
    k.push_back({"woodAxe", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
                     const Vector3 s = Vec(p, "size", {1.1f, 0.6f, 1.0f});
                     GameObject& go = Root(room, "WoodAxe", p);
                     Solid(go, s, {0, s.y / 2, 0});
                     Round(Look(go, "woodAxe", s), "Block", {0, s.y / 2, 0}, s.x, s.y, 0x9C6B3EFF);
                     // The node is at the top of the block and the handle, 0.6 long, is raised by
                     // 0.3, so the axe stands on the node and swings about its lower end.
                     GameObject& axe = Node(go, "AxeRoot", {s.x * 0.3f, s.y, 0});
                     Block(axe, "Handle", {0, 0.3f, 0}, {0.06f, 0.6f, 0.06f}, 0x6E4B2AFF);
                     Block(axe, "Blade", {0.08f, 0.05f, 0}, {0.2f, 0.14f, 0.03f}, 0xB0B8C0FF);
                     go.AddComponent<WoodAxe>().axeRoot = &axe;
                 }});
    k.push_back({"woodStack",
                 {kPosition, {"logs", FieldType::Positive}},
                 [](Container&, GameObject& room, const json& p) {
                     // The fraction is cut before the limits apply: 2.9 gives 2, 0.5 gives 0 and
                     // then 1, and 10 gives 6. Six is the full pile of 3 + 2 + 1.
                     const int logs = std::max(1, std::min(6, int(Num(p, "logs", 3))));
                     GameObject& go = Root(room, "WoodStack", p);
                     auto& stack = go.AddComponent<WoodStack>();
                     int n = 0;
                     // Rows shrink by one log, so from the fourth row on the inner loop adds
                     // nothing. This loop ends only because logs is at most 6; raising the limit
                     // needs a wider first row too.
                     for (int row = 0; n < logs; ++row) {
                         for (int i = 0; i < 3 - row && n < logs; ++i, ++n) {
                             // Centres each row: x is -0.34, 0, 0.34 in the first, -0.17, 0.17 in
                             // the second and 0 in the third, so a log lies over the gap below it.
                             const float x = (float(i) - (2 - row) * 0.5f) * 0.34f;
                             // Rows are 0.3 apart, less than the log's 0.32, yet logs do not
                             // overlap: the sideways shift of 0.17 makes the distance between
                             // centres about 0.345.
                             GameObject& log = Node(go, "Log", {x, 0.16f + float(row) * 0.3f, 0});
                             log.AddComponent<CylinderCollider>(0.16f, 0.9f, Axis::Z);
                             GameObject& look = Node(log, "Bark");
                             // The collider is given its axis as an argument, but the mesh stands
                             // on y and has to be turned to lie along z with it.
                             look.transform().SetLocalEulerAngles({90, 0, 0});
                             Round(look, "Wood", {}, 0.32f, 0.9f, 0x8A5A33FF);
                             log.AddComponent<WoodStackPiece>();
                             // Kinematic, so the pile keeps its shape and cannot roll apart until
                             // the bodies are freed.
                             stack.stackPieces.push_back(&Body(log, true, 2));
                         }
                     }
                 }});
    k.push_back({"wheelBarrow",
                 {kPosition, kSize, {"rotation", FieldType::Number}, {"time", FieldType::Positive}},
                 [](Container&, GameObject& room, const json& p) {
                     const Vector3 s = Vec(p, "size", {1.3f, 0.7f, 0.8f});
                     GameObject& go = Root(room, "WheelBarrow", p);
                     // This node is at half the height with its collider centred on it, so the
                     // barrow turns about its middle. The look is moved down by the same half,
                     // which lets the shapes be measured from the foot.
                     GameObject& barrow = Node(go, "Barrow", {0, s.y / 2, 0});
                     Solid(barrow, s, {});
                     GameObject& look = Look(barrow, "wheelBarrow", s, {0, -s.y / 2, 0});
                     Block(look, "Tub", {0, s.y * 0.65f, 0}, {s.x, s.y * 0.7f, s.z}, 0x3C8D5AFF);
                     Shape(look, "Wheel", Mesh::Cylinder(), {s.x / 2, s.y * 0.2f, 0},
                           {0.35f, 0.05f, 0.35f}, Mat("wheel", 0x222222FF))
                         .gameObject()
                         .transform()
                         .SetLocalEulerAngles({90, 0, 0});
                     auto& body = Body(barrow, true, 3);
                     // The component goes on the barrow and not on the root, next to the collider
                     // and the body it works with.
                     auto& w = barrow.AddComponent<WheelBarrow>();
                     w.thisRigidbody = &body;
                     // "rotation" may be negative, which turns the other way; "time" must be
                     // positive.
                     w.rotation = Num(p, "rotation", 45);
                     w.time = Num(p, "time", 1);
                 }});
    k.push_back({"garbageCan", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
                     const Vector3 s = Vec(p, "size", {0.8f, 1.0f, 0.8f});
                     GameObject& go = Root(room, "GarbageCan", p);
                     go.AddComponent<CylinderCollider>(s.x / 2, s.y - 0.1f, Axis::Y,
                                                       Vector3{0, (s.y - 0.1f) / 2, 0});
                     Round(Look(go, "garbageCan", {s.x, s.y - 0.1f, s.z}), "Can",
                           {0, (s.y - 0.1f) / 2, 0}, s.x, s.y - 0.1f, 0x7D8B8CFF);
                     // The lid is 0.1 thick and centred 0.05 below the full height, so it rests
                     // exactly on the can: the can ends at 0.9 and the lid fills 0.9 to 1.0 by
                     // default.
                     GameObject& lid = Node(go, "Lid", {0, s.y - 0.05f, 0});
                     lid.AddComponent<BoxCollider>(Vector3{s.x + 0.1f, 0.1f, s.z + 0.1f});
                     Round(lid, "Cap", {}, s.x + 0.1f, 0.1f, 0x5E6B6CFF);
                     auto& body = Body(lid, false, 0.5f);
                     // The lid may still slide in x and y and spin about z, so it flies off in the
                     // plane of the room and never drifts or tips out of it.
                     body.SetConstraints(RigidbodyConstraints::FreezePositionZ |
                                         RigidbodyConstraints::FreezeRotationX |
                                         RigidbodyConstraints::FreezeRotationY);
                     lid.AddComponent<GarbageCan>().canCapRigidbody = &body;
                 }});
    k.push_back({"triggerSound",
                 {kPosition, kSize, {"sound", FieldType::Text, true}},
                 [](Container&, GameObject& room, const json& p) {
                     const Vector3 s = Vec(p, "size", {0.8f, 1.0f, 1.2f});
                     GameObject& go = Root(room, "TriggerSound", p);
                     Zone(go, s, {0, s.y / 2, 0});
                     // The field is required and must not be empty, so the empty fallback is not
                     // reached by an entry that passed the check.
                     go.AddComponent<TriggerSound>().soundOnTrigger = Text(p, "sound", "");
                 }});
    return k;
}

// Props for the street and the teleports, built by the same pattern; here most parts are effects
// that start switched off or waiting.
std::vector<KindDef> StreetKinds() {
    std::vector<KindDef> k;
    k.push_back(
        {"fireHydrant", {kPosition, kSize}, [](Container&, GameObject& room, const json& p) {
             const Vector3 s = Vec(p, "size", {0.6f, 0.8f, 0.6f});
             GameObject& go = Root(room, "FireHydrant", p);
             // The width comes from s.x alone, for the collider and the shapes alike, so the
             // hydrant is round and the z of "size" has no effect.
             go.AddComponent<CylinderCollider>(s.x / 2, s.y, Axis::Y, Vector3{0, s.y / 2, 0});
             GameObject& look = Look(go, "fireHydrant", {s.x, s.y, s.x});
             Round(look, "Barrel", {0, s.y / 2, 0}, s.x * 0.8f, s.y, 0xD62828FF);
             Shape(look, "Dome", Mesh::Sphere(), {0, s.y, 0}, {s.x * 0.8f, 0.3f, s.x * 0.8f},
                   Mat("hydrant_top", 0xD62828FF));
             Round(look, "Nozzle", {0, s.y * 0.6f, -s.x * 0.45f}, 0.16f, 0.14f, 0xF4D35EFF);
             // The water column above it throws the bottle up again.
             Zone(go, {s.x + 0.4f, 1.0f, 1.2f}, {0, s.y + 0.5f, 0});
             // The trigger above starts at the hydrant's top and is 1.0 high, the space into which
             // these drops rise. Their end colour has no opacity, so they fade out.
             ParticleSystemDef water;
             water.startColor = Color(0.6f, 0.8f, 1, 0.8f);
             water.endColor = Color(0.8f, 0.9f, 1, 0);
             water.startSize = 0.1f;
             water.startSpeed = 4;
             water.gravityModifier = 0.5f;
             water.spreadAngle = 15;
             water.rateOverTime = 40;
             water.simulationSpeed = 0.3f;
             auto& system = Particles(go, "Water", {0, s.y, 0}, water);
             // The node is off until the component needs it; the component gets both the node, to
             // switch it, and the system.
             system.gameObject().SetActive(false);
             auto& hydrant = go.AddComponent<FireHydrant>();
             hydrant.waterParticles = &system.gameObject();
             hydrant.allParticles.push_back(&system);
         }});
    k.push_back({"fireGrill",
                 {kPosition, kSize, {"startDelay", FieldType::Number}},
                 [](Container&, GameObject& room, const json& p) {
                     const Vector3 s = Vec(p, "size", {0.9f, 0.9f, 0.9f});
                     GameObject& go = Root(room, "FireGrill", p);
                     Solid(go, s, {0, s.y / 2, 0});
                     GameObject& look = Look(go, "fireGrill", s);
                     Round(look, "Barrel", {0, s.y / 2, 0}, s.x, s.y, 0x4A4A4AFF);
                     Block(look, "Grate", {0, s.y + 0.02f, 0}, {s.x * 1.05f, 0.04f, s.z * 1.05f},
                           0x1E1E1EFF);
                     // The flames reach a little beyond the barrel's top on every side.
                     Zone(go, {s.x + 0.3f, 1.2f, 1.4f}, {0, s.y + 0.6f, 0});
                     // One start gives a single flame: it emits for 1 s, and the last particles
                     // live 1.2 s more, so the fire is gone about 2.2 s after the start.
                     ParticleSystemDef fire;
                     fire.playOnAwake = false;
                     fire.startColor = Color(1, 0.75f, 0.2f, 1);
                     fire.endColor = Color(1, 0.2f, 0, 0);
                     fire.startSize = 0.3f;
                     fire.endSizeFactor = 0.3f;
                     fire.startSpeed = 1.6f;
                     fire.startLifetime = 1.2f;
                     fire.rateOverTime = 40;
                     fire.duration = 1.0f;
                     fire.looping = false;
                     fire.shapeRadius = s.x * 0.3f;
                     fire.additive = true;
                     auto& grill = go.AddComponent<FireGrill>();
                     grill.flame = &Particles(go, "Flame", {0, s.y, 0}, fire);
                     // Not a positive-only field, because 0, the default, has to be allowed.
                     grill.startDelay = Num(p, "startDelay", 0);
                 }});
    k.push_back({"teleport",
                 {kPosition,
                  kSize,
                  {"name", FieldType::Text, true},
                  {"anotherTeleport", FieldType::Text},
                  {"arrival", FieldType::Vec3}},
                 [](Container&, GameObject& room, const json& p) {
                     const Vector3 s = Vec(p, "size", {0.8f, 1.2f, 1.2f});
                     GameObject& go = Root(room, "Teleport", p);
                     // LinkTeleports finds partners by this exact name, prefix included, so the
                     // two places must change together.
                     go.SetName("Teleport_" + Text(p, "name", ""));
                     Zone(go, s, {0, s.y / 2, 0});
                     Shape(Look(go, "teleport", {s.x, s.y, 0.3f}, {0, 0, 0.3f}), "Ring",
                           Mesh::Cylinder(), {0, s.y / 2, 0}, {s.x, 0.03f, s.y},
                           Glow("teleport", 0x8E5CF7FF))
                         .gameObject()
                         .transform()
                         .SetLocalEulerAngles({90, 0, 0});
                     auto& t = go.AddComponent<Teleport>();
                     // Stays empty for a teleport that is just an exit; LinkTeleports then leaves
                     // it alone.
                     t.partnerName = Text(p, "anotherTeleport", "");
                     const Vector3 foot = Vec(p, "position", {});
                     // "arrival" is given in room coordinates, like the position, and the foot is
                     // subtracted to make it local: a foot at (2, 0, 0) and an arrival at (5, 1,
                     // 0) give (3, 1, 0). Without the field the bottle arrives at the middle of
                     // the teleport.
                     const Vector3 arrival = Vec(p, "arrival", foot + Vector3{0, s.y / 2, 0});
                     t.teleportTr = &Node(go, "Arrival", arrival - foot);
                 }});
    return k;
}

// Teleports name their partner by its "name"; the partner is linked once the room is built.
void LinkTeleports(GameObject& room) {
    // This runs after each teleport is built, over all that exist so far. A partner that comes
    // later in the room file is null at first and is found in a later run, so the order of entries
    // does not matter. The map is filled completely before the second loop looks anything up.
    std::map<std::string, Teleport*> byName;
    for (Teleport* t : room.GetComponentsInChildren<Teleport>(true)) {
        // Of two equal names the later one wins; CheckTeleportPairs reports such names when the
        // room is read.
        byName[t->gameObject().Name()] = t;
    }
    for (Teleport* t : room.GetComponentsInChildren<Teleport>(true)) {
        if (!t->partnerName.empty()) {
            auto it = byName.find("Teleport_" + t->partnerName);
            t->anotherTeleport = it == byName.end() ? nullptr : it->second;
        }
    }
}

// Checks what one entry alone cannot show: names are unique, each partner exists, no two name each
// other, and no teleport is left alone. A pair is one-way: A names B, and B names none. The first
// loop collects the names, the second checks the links, and the third needs the finished set of
// named teleports.
void CheckTeleportPairs(const std::vector<RoomObjectDef>& objects,
                        std::vector<std::string>& errors) {
    std::map<std::string, const RoomObjectDef*> byName;
    for (const RoomObjectDef& o : objects) {
        if (o.kind != "teleport") {
            continue;
        }
        const std::string name = Text(o.params, "name", "");
        if (name.empty()) {
            continue;  // reported by the kind's own check
        }
        // emplace keeps the first holder of a name and returns false for the next, so the later
        // entry gets the error and the first is used for the link checks.
        if (!byName.emplace(name, &o).second) {
            errors.push_back("field '" + o.field + ".name' names a second teleport '" + name + "'");
        }
    }
    std::set<std::string> named;
    // A map is walked in name order, so these errors are sorted by name and not by place in the
    // file.
    for (const auto& [name, o] : byName) {
        const std::string partner = Text(o->params, "anotherTeleport", "");
        if (partner.empty()) {
            continue;
        }
        auto it = byName.find(partner);
        if (it == byName.end()) {
            errors.push_back("field '" + o->field +
                             ".anotherTeleport' names no teleport of the "
                             "room ('" +
                             partner + "')");
            // Without this the lookup below would use the end iterator.
            continue;
        }
        // The first half catches a teleport that names itself. In a mutual pair both sides are
        // visited, so each entry gets its own error.
        if (partner == name || Text(it->second->params, "anotherTeleport", "") == name) {
            errors.push_back("field '" + o->field + ".anotherTeleport': teleports '" + name +
                             "' and '" + partner +
                             "' name each other, so neither moves the bottle; the exit must "
                             "name no partner");
            continue;
        }
        // Recorded only for a valid link, so being named by a faulty one does not count as being
        // paired.
        named.insert(partner);
    }
    for (const auto& [name, o] : byName) {
        // For A naming B and a lone C, the set holds B: A has a partner, B is in the set, and C is
        // reported.
        if (Text(o->params, "anotherTeleport", "").empty() && !named.count(name)) {
            errors.push_back("field '" + o->field + "' is a teleport '" + name +
                             "' that no teleport names and that names none (unpaired)");
        }
    }
}

}  // namespace

// Gathers the kinds of all three tables, registers a builder and a checker for each, and adds the
// one check that looks at the whole room.
void RegisterPropKinds(RoomObjectRegistry& registry) {
    std::vector<KindDef> all = HouseKinds();
    for (auto* more : {ParkKinds, StreetKinds}) {
        for (KindDef& k : more()) {
            all.push_back(std::move(k));
        }
    }
    for (KindDef& k : all) {
        // The registry's callbacks are copyable, so the field list is shared: copies of the
        // checker point to one list, which lives as long as any of them.
        auto specs = std::make_shared<std::vector<FieldSpec>>(std::move(k.fields));
        auto build = std::move(k.build);
        // Turned into a std::string so that the text is compared; two equal literals need not have
        // the same address.
        const bool teleport = std::string(k.kind) == "teleport";
        registry.Register(
            k.kind,
            [build, teleport](Container& c, RoomDef&, GameObject& root, const json& params) {
                build(c, root, params);
                // Linking has to follow the build, or the new teleport would be missing from the
                // search.
                if (teleport) {
                    LinkTeleports(root);
                }
            },
            [specs](const json& params, const std::string& field,
                    std::vector<std::string>& errors) {
                CheckFields(*specs, params, field, errors);
            });
    }
    // Registered once, outside the loop, because it takes all entries of a room together and not
    // one kind's.
    registry.RegisterRoomCheck(CheckTeleportPairs);
}

}  // namespace bh
