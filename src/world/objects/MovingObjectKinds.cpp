// Room-file kinds of the moving room objects. Positions are room-local; sizes are the solid box
// the bottle lands on. The movers, the cars and the skateboard draw the model listed for their
// kind (see world/PropModel.h) in the box's place; the other objects' look is dressed from the
// collider by the room visuals.
//
//   horizontalMover  position (centre of the swing), size, minX, maxX, timeAnim, timeAnimRndBias,
//                    reverseMovement, randomTime
//   verticalMover    position, size, minY, maxY, timeAnim, timeAnimRndBias, reverseMovement,
//                    randomTime
//   lawnMover        position, size, minX, maxX, firstPathTime, secondPathTime
//   cleanerMover     the same, and handSize (the hand's box, in front of the body)
//   breakRightMover  position (the hinge at the shelf's left end), size, angleTurn, timeAnim,
//                    books [{position (shelf-local), size}]
//   shelfObject      position, size, movers [{mode: "HorizontalMove" | "VerticalMove", and the
//                    mover's fields}]; one of them runs
//   rotatingShelf    position (the axle), size, rotationSpeed, rotateBackward
//   shelfTransparent position, size, startDelay, delayBetweenFade, fadeInOutSpeed
//   books            books [{position (room-local), size}] standing on furniture
//   faillingChair    position (the pivot at the floor), size (seat), rotation, time,
//                    whenToRotate ("OnContactBegin" | "OnContactEnd"), tutorialFreeze
//                    {position (chair-local), size} for a TutorialFreezeTrigger on the chair
//   copCar, monsterCar, skateboardMover
//                    position, size, destinationX (room-local x where it stops), duration
//   washingMachine   position, size
#include "world/objects/RoomObjectKinds.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/render.h"
#include "world/OwnLook.h"
#include "world/PropModel.h"
#include "world/RoomDef.h"
#include "world/objects/Books.h"
#include "world/objects/BreakRightMover.h"
#include "world/objects/CleanerMover.h"
#include "world/objects/CopCar.h"
#include "world/objects/FaillingChair.h"
#include "world/objects/HorizontalMover.h"
#include "world/objects/LawnMover.h"
#include "world/objects/MonsterCar.h"
#include "world/objects/ObjectBuild.h"
#include "world/objects/RoomObjectResetter.h"
#include "world/objects/RotatingShelf.h"
#include "world/objects/ShelfObject.h"
#include "world/objects/ShelfTransparent.h"
#include "world/objects/SkateboardMover.h"
#include "world/objects/TutorialFreezeTrigger.h"
#include "world/objects/VerticalMover.h"
#include "world/objects/WashingMachine.h"

namespace bh {

namespace {

// The moving body draws itself: its kind's model when the catalogue lists one, else a plain box
// in the collider's place. The look hangs under the body, so it moves with it; `travels` (a body
// that drives along the floor) takes its contact shadow along.
void AddOwnLook(RoomBuild& b, GameObject& body, const char* kind, const Vector3& size,
                bool travels = false) {
    body.AddComponent<OwnLook>();
    GameObject& look = b.Make("Look", {0, -size.y / 2, 0}, &body.transform());
    auto& model = look.AddComponent<PropModel>();
    model.kind = kind;
    model.size = size;
    model.shadowTravels = travels;
    GameObject& box = b.Make("Box", {0, size.y / 2, 0}, &look.transform());
    box.transform().SetLocalScale(size);
    box.AddComponent<MeshRenderer>(
        Mesh::Box(), Material::Create(std::string("mover/") + kind, Color(0.8f, 0.62f, 0.45f)));
}

// --- oscillating movers ----------------------------------------------------------------------

struct AxisMoverDef {
    BoxPlacement box;
    bool vertical = false;
    float min = -0.5f, max = 0.5f, timeAnim = 3, bias = 1;
    bool reverse = false, randomTime = true;
};

void ReadAxisFields(ObjectFields& f, AxisMoverDef& d) {
    const char* lo = d.vertical ? "minY" : "minX";
    const char* hi = d.vertical ? "maxY" : "maxX";
    d.min = f.Number(lo, -0.5f);
    d.max = f.Number(hi, 0.5f);
    d.timeAnim = f.Positive("timeAnim", 3);
    d.bias = f.NonNegative("timeAnimRndBias", d.vertical ? 0.5f : 1.0f);
    if (d.bias >= d.timeAnim) {
        f.Error("timeAnimRndBias", "must be less than timeAnim");
        d.bias = 0;
    }
    d.reverse = f.Flag("reverseMovement", false);
    d.randomTime = f.Flag("randomTime", true);
}

AxisMoverDef ReadHorizontal(ObjectFields& f) {
    AxisMoverDef d;
    d.box = ReadBoxPlacement(f);
    ReadAxisFields(f, d);
    return d;
}

AxisMoverDef ReadVertical(ObjectFields& f) {
    AxisMoverDef d;
    d.vertical = true;
    d.box = ReadBoxPlacement(f);
    ReadAxisFields(f, d);
    return d;
}

// The mover's object under a holder at the centre of the swing; the holder is the parent the
// mover moves around.
GenericInteractive& AddAxisMover(GameObject& platform, const AxisMoverDef& d) {
    if (d.vertical) {
        auto& m = platform.AddComponent<VerticalMover>();
        m.minY = d.min;
        m.maxY = d.max;
        m.timeAnim = d.timeAnim;
        m.timeAnimRndBias = d.bias;
        m.reverseMovement = d.reverse;
        m.randomTime = d.randomTime;
        return m;
    }
    auto& m = platform.AddComponent<HorizontalMover>();
    m.body = platform.GetComponent<Rigidbody>();
    m.minX = d.min;
    m.maxX = d.max;
    m.timeAnim = d.timeAnim;
    m.timeAnimRndBias = d.bias;
    m.reverseMovement = d.reverse;
    m.randomTime = d.randomTime;
    return m;
}

GameObject& MakeMoverPlatform(RoomBuild& b, const char* name, const BoxPlacement& box) {
    GameObject& holder = b.Make(std::string(name) + "Holder", box.position);
    GameObject& platform = b.MakeBox(name, {}, box.size, false, &holder.transform());
    AddKinematicBody(platform);
    return platform;
}

void BuildHorizontal(RoomBuild& b, const AxisMoverDef& d) {
    GameObject& platform = MakeMoverPlatform(b, "moving_shelf", d.box);
    AddOwnLook(b, platform, "horizontalMover", d.box.size);
    AddAxisMover(platform, d);
}

void BuildVertical(RoomBuild& b, const AxisMoverDef& d) {
    GameObject& platform = MakeMoverPlatform(b, "lift_shelf", d.box);
    AddOwnLook(b, platform, "verticalMover", d.box.size);
    AddAxisMover(platform, d);
}

struct ShelfObjectDef {
    BoxPlacement box;
    std::vector<AxisMoverDef> movers;
};

ShelfObjectDef ReadShelfObject(ObjectFields& f) {
    ShelfObjectDef d;
    d.box = ReadBoxPlacement(f);
    f.List("movers", [&](ObjectFields& m) {
        AxisMoverDef mover;
        mover.vertical = m.Choice("mode", {"HorizontalMove", "VerticalMove"}, 0) == 1;
        ReadAxisFields(m, mover);
        d.movers.push_back(mover);
    });
    if (d.movers.empty()) {
        f.Error("movers", "must list at least one mover");
    }
    return d;
}

void BuildShelfObject(RoomBuild& b, const ShelfObjectDef& d) {
    GameObject& platform = MakeMoverPlatform(b, "shelf", d.box);
    AddOwnLook(b, platform, "shelfObject", d.box.size);
    auto& shelf = platform.AddComponent<ShelfObject>();
    for (const AxisMoverDef& m : d.movers) {
        GenericInteractive& mover = AddAxisMover(platform, m);
        // Only the mover the shelf picks at start moves.
        mover.SetEnabled(false);
        shelf.movers.emplace_back(&mover);
    }
}

struct TwoLegDef {
    BoxPlacement box;
    float minX = -0.5f, maxX = 0.5f, first = 2, second = 4;
    std::optional<Vector3> handSize;
};

TwoLegDef ReadTwoLeg(ObjectFields& f) {
    TwoLegDef d;
    d.box = ReadBoxPlacement(f);
    d.minX = f.Number("minX", -0.5f);
    d.maxX = f.Number("maxX", 0.5f);
    d.first = f.Positive("firstPathTime", 2);
    d.second = f.Positive("secondPathTime", 4);
    if (f.Has("handSize")) {
        d.handSize = f.Size("handSize", {0.4f, 0.2f, 0.6f});
    }
    return d;
}

template <class Mover>
Mover& BuildTwoLeg(RoomBuild& b, const char* name, const TwoLegDef& d) {
    GameObject& body = MakeMoverPlatform(b, name, d.box);
    auto& m = body.AddComponent<Mover>();
    m.minX = d.minX;
    m.maxX = d.maxX;
    m.firstPathTime = d.first;
    m.secondPathTime = d.second;
    return m;
}

void BuildLawnMover(RoomBuild& b, const TwoLegDef& d) {
    auto& mower = BuildTwoLeg<LawnMover>(b, "lawn_mower", d);
    AddOwnLook(b, mower.gameObject(), "lawnMover", d.box.size, true);
}

void BuildCleanerMover(RoomBuild& b, const TwoLegDef& d) {
    auto& cleaner = BuildTwoLeg<CleanerMover>(b, "vacuum_cleaner", d);
    Vector3 hand = d.handSize.value_or(Vector3{0.4f, 0.2f, 0.6f});
    GameObject& h =
        b.MakeBox("vacuum_hand", {d.box.size.x / 2 + hand.x / 2, hand.y / 2 - d.box.size.y / 2, 0},
                  hand, false, &cleaner.transform());
    cleaner.cleanerHand = &h;
}

// --- shelves ---------------------------------------------------------------------------------

struct BookDef {
    Vector3 position{};
    Vector3 size{0.12f, 0.35f, 0.3f};
};

std::vector<BookDef> ReadBooks(ObjectFields& f) {
    std::vector<BookDef> books;
    f.List("books", [&](ObjectFields& e) {
        BookDef book;
        if (!e.Has("position")) {
            e.Error("position", "is missing");
        }
        book.position = e.Vec3("position", {});
        book.size = e.Size("size", book.size);
        books.push_back(book);
    });
    return books;
}

Books& MakeBooks(RoomBuild& b, Transform& parent, const std::vector<BookDef>& list) {
    GameObject& holder = b.Make("Books", {}, &parent);
    auto& books = holder.AddComponent<Books>();
    int i = 0;
    for (const BookDef& def : list) {
        GameObject& book = b.MakeBox("book_" + std::to_string(i++), def.position, def.size, false,
                                     &holder.transform());
        RigidbodyDef rd;
        rd.mass = 0.3f;
        rd.constraints = RigidbodyConstraints::FreezePositionZ |
                         RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationY;
        auto& rb = book.AddComponent<Rigidbody>(rd);
        auto& resetter = book.AddComponent<RoomObjectResetter>();
        resetter.rb = &rb;
        books.books.emplace_back(&resetter);
    }
    return books;
}

struct BreakShelfDef {
    BoxPlacement box;
    float angleTurn = -30, timeAnim = 3;
    std::vector<BookDef> books;
};

BreakShelfDef ReadBreakShelf(ObjectFields& f) {
    BreakShelfDef d;
    d.box = ReadBoxPlacement(f);
    d.angleTurn = f.Number("angleTurn", -30);
    d.timeAnim = f.Positive("timeAnim", 3);
    d.books = ReadBooks(f);
    return d;
}

void BuildBreakShelf(RoomBuild& b, const BreakShelfDef& d) {
    GameObject& hinge = b.Make("BreakingShelf", d.box.position);
    auto& body = AddKinematicBody(hinge);
    b.MakeBox("breaking_shelf", {d.box.size.x / 2, 0, 0}, d.box.size, false, &hinge.transform());
    auto& shelf = hinge.AddComponent<BreakRightMover>();
    shelf.body = &body;
    shelf.prefabPosition = d.box.position;
    if (!d.books.empty()) {
        shelf.booksShelf = &MakeBooks(b, hinge.transform(), d.books);
    }
}

struct RotatingDef {
    BoxPlacement box;
    float speed = 5;
    bool backward = false;
};

RotatingDef ReadRotating(ObjectFields& f) {
    RotatingDef d;
    d.box = ReadBoxPlacement(f);
    d.speed = f.Positive("rotationSpeed", 5);
    d.backward = f.Flag("rotateBackward", false);
    return d;
}

void BuildRotating(RoomBuild& b, const RotatingDef& d) {
    GameObject& shelf = b.MakeBox("rotating_shelf", d.box.position, d.box.size, false);
    AddKinematicBody(shelf);
    auto& r = shelf.AddComponent<RotatingShelf>();
    r.rotationSpeed = d.speed;
    r.rotateBackward = d.backward;
}

struct FadingDef {
    BoxPlacement box;
    float startDelay = 0, between = 3, fade = 3;
};

FadingDef ReadFading(ObjectFields& f) {
    FadingDef d;
    d.box = ReadBoxPlacement(f);
    d.startDelay = f.NonNegative("startDelay", 0);
    d.between = f.NonNegative("delayBetweenFade", 3);
    d.fade = f.Positive("fadeInOutSpeed", 3);
    return d;
}

void BuildFading(RoomBuild& b, const FadingDef& d) {
    GameObject& shelf = b.MakeBox("glass_shelf", d.box.position, d.box.size, false);
    auto& s = shelf.AddComponent<ShelfTransparent>();
    s.startDelay = d.startDelay;
    s.delayBetweenFade = d.between;
    s.fadeInOutSpeed = d.fade;
    s.collider = shelf.GetComponent<Collider>();
}

std::vector<BookDef> ReadStandingBooks(ObjectFields& f) {
    auto books = ReadBooks(f);
    if (books.empty()) {
        f.Error("books", "must list at least one book");
    }
    return books;
}

void BuildStandingBooks(RoomBuild& b, const std::vector<BookDef>& d) {
    MakeBooks(b, b.root.transform(), d);
}

// --- chairs ----------------------------------------------------------------------------------

struct ChairDef {
    BoxPlacement box;
    Vector3 rotation{0, 0, 45};
    float time = 1;
    int when = 0;
    std::optional<BoxPlacement> freeze;
};

ChairDef ReadChair(ObjectFields& f) {
    ChairDef d;
    d.box = ReadBoxPlacement(f);
    d.rotation = f.Vec3("rotation", d.rotation);
    d.time = f.Positive("time", 1);
    d.when = f.Choice("whenToRotate", {"OnContactBegin", "OnContactEnd"}, 0);
    if (auto freeze = f.Object("tutorialFreeze")) {
        d.freeze = ReadBoxPlacement(*freeze);
    }
    return d;
}

void BuildChair(RoomBuild& b, const ChairDef& d) {
    GameObject& pivot = b.Make("FallingChair", d.box.position);
    AddKinematicBody(pivot);
    b.MakeBox("chair", {0, d.box.size.y / 2, 0}, d.box.size, false, &pivot.transform());
    auto& chair = pivot.AddComponent<FaillingChair>();
    chair.rotation = d.rotation;
    chair.time = d.time;
    chair.whenToRotate = static_cast<FaillingChair::WhenToRotate>(d.when);
    if (d.freeze) {
        GameObject& t = b.MakeBox("TutorialFreezeTrigger", d.freeze->position, d.freeze->size, true,
                                  &pivot.transform());
        t.AddComponent<TutorialFreezeTrigger>();
    }
}

// --- carriers --------------------------------------------------------------------------------

struct CarrierDef {
    BoxPlacement box;
    std::optional<float> destinationX;
    float duration = 3;
};

CarrierDef ReadCarrier(ObjectFields& f) {
    CarrierDef d;
    d.box = ReadBoxPlacement(f);
    if (f.Has("destinationX")) {
        d.destinationX = f.Number("destinationX", d.box.position.x);
    }
    d.duration = f.Positive("duration", 3);
    return d;
}

GameObject* MakeDestination(RoomBuild& b, const CarrierDef& d) {
    if (!d.destinationX) {
        return nullptr;
    }
    return &b.Make("Destination", {*d.destinationX, d.box.position.y, d.box.position.z});
}

GameObject& MakeLight(RoomBuild& b, GameObject& parent, const char* name, Vector3 p, Color c) {
    GameObject& light = b.Make(name, p, &parent.transform());
    light.transform().SetLocalScale({0.18f, 0.1f, 0.18f});
    auto material = Material::Create(std::string("light/") + name, c);
    material->SetShader(ShaderKind::Unlit);
    light.AddComponent<MeshRenderer>(Mesh::Box(), material);
    light.SetActive(false);
    return light;
}

void BuildCopCar(RoomBuild& b, const CarrierDef& d) {
    GameObject& car = b.MakeBox("police_car", d.box.position, d.box.size, false);
    AddOwnLook(b, car, "copCar", d.box.size, true);
    auto& c = car.AddComponent<CopCar>();
    c.destination = MakeDestination(b, d);
    c.duration = d.duration;
    const float top = d.box.size.y / 2 + 0.05f;
    c.redLight = &MakeLight(b, car, "RedLight", {-0.15f, top, 0}, Color(1, 0.1f, 0.1f, 1));
    c.blueLight = &MakeLight(b, car, "BlueLight", {0.15f, top, 0}, Color(0.1f, 0.3f, 1, 1));
}

void BuildMonsterCar(RoomBuild& b, const CarrierDef& d) {
    GameObject& car = b.MakeBox("monster_truck", d.box.position, d.box.size, false);
    AddOwnLook(b, car, "monsterCar", d.box.size, true);
    auto& c = car.AddComponent<MonsterCar>();
    c.destination = MakeDestination(b, d);
    c.duration = d.duration;
    c.carLight = &MakeLight(b, car, "CarLight", {d.box.size.x / 2, 0, 0}, Color(1, 0.95f, 0.6f, 1));
    // The front wheels stand on the floor under the body. A wheel turns about its own z (the
    // axle, facing the camera) while the truck drives; its discs (the unit cylinder stands on y)
    // are turned onto that axle below it, so the turn spins them in their plane.
    const float r = std::min(0.35f, d.box.size.y / 2);
    for (float x : {-d.box.size.x / 2 + r, d.box.size.x / 2 - r}) {
        GameObject& wheel =
            b.Make("Wheel", {x, r - d.box.size.y / 2, -d.box.size.z / 2}, &car.transform());
        GameObject& tread = b.Make("Tread", {}, &wheel.transform());
        tread.transform().SetLocalScale({2 * r, 0.1f, 2 * r});
        tread.transform().SetLocalEulerAngles({90, 0, 0});
        tread.AddComponent<MeshRenderer>(
            Mesh::Cylinder(),
            Material::Create("monster_truck/wheel", Color(0.15f, 0.15f, 0.15f, 1)));
        GameObject& hub = b.Make("Hub", {}, &wheel.transform());
        hub.transform().SetLocalScale({0.9f * r, 0.115f, 0.9f * r});
        hub.transform().SetLocalEulerAngles({90, 0, 0});
        hub.AddComponent<MeshRenderer>(
            Mesh::Cylinder(), Material::Create("monster_truck/hub", Color(0.72f, 0.74f, 0.78f, 1)));
        c.wheels.emplace_back(&wheel);
    }
}

void BuildSkateboard(RoomBuild& b, const CarrierDef& d) {
    GameObject& board = b.MakeBox("skateboard", d.box.position, d.box.size, false);
    AddOwnLook(b, board, "skateboardMover", d.box.size, true);
    // The board senses the bottle a little above its deck.
    GameObject& sense = b.MakeBox("SkateboardTrigger", {0, d.box.size.y / 2 + 0.1f, 0},
                                  {d.box.size.x, 0.3f, d.box.size.z}, true, &board.transform());
    (void)sense;
    auto& s = board.AddComponent<SkateboardMover>();
    s.destination = MakeDestination(b, d);
    s.duration = d.duration;
}

BoxPlacement ReadWashing(ObjectFields& f) {
    return ReadBoxPlacement(f);
}

void BuildWashing(RoomBuild& b, const BoxPlacement& d) {
    GameObject& machine = b.MakeBox("washing_machine", d.position, d.size, false);
    auto& w = machine.AddComponent<WashingMachine>();
    // The drum's round window on the front: in the middle of the machine, or of its lower half
    // when the machine is a washer with a dryer on it (much taller than wide).
    const bool stacked = d.size.y > 1.5f * d.size.x;
    const Vector3 drum{0, stacked ? -d.size.y / 4 : 0, -d.size.z / 2 - 0.01f};
    const float across = 0.6f * std::min(d.size.x, stacked ? d.size.y / 2 : d.size.y);
    // The unit cylinder stands on y: turned to face the front, 0.02 thick.
    const Vector3 disc{across, 0.01f, across};
    GameObject& off = b.Make("DrumStill", drum, &machine.transform());
    off.transform().SetLocalScale(disc);
    off.transform().SetLocalEulerAngles({90, 0, 0});
    off.AddComponent<MeshRenderer>(Mesh::Cylinder(),
                                   Material::Create("washing/still", Color(0.55f, 0.7f, 0.85f, 1)));
    GameObject& on = b.Make("DrumRunning", drum, &machine.transform());
    on.transform().SetLocalScale(disc);
    on.transform().SetLocalEulerAngles({90, 0, 0});
    on.AddComponent<MeshRenderer>(Mesh::Cylinder(),
                                  Material::Create("washing/running", Color(0.3f, 0.55f, 1, 1)));
    on.SetActive(false);
    w.washingOff = &off;
    w.washingOn = &on;
}

}  // namespace

void RegisterMovingObjectKinds(RoomObjectRegistry& registry) {
    RegisterKind(registry, "horizontalMover", &ReadHorizontal, &BuildHorizontal);
    RegisterKind(registry, "verticalMover", &ReadVertical, &BuildVertical);
    RegisterKind(registry, "shelfObject", &ReadShelfObject, &BuildShelfObject);
    RegisterKind(registry, "lawnMover", &ReadTwoLeg, &BuildLawnMover);
    RegisterKind(registry, "cleanerMover", &ReadTwoLeg, &BuildCleanerMover);
    RegisterKind(registry, "breakRightMover", &ReadBreakShelf, &BuildBreakShelf);
    RegisterKind(registry, "rotatingShelf", &ReadRotating, &BuildRotating);
    RegisterKind(registry, "shelfTransparent", &ReadFading, &BuildFading);
    RegisterKind(registry, "books", &ReadStandingBooks, &BuildStandingBooks);
    RegisterKind(registry, "faillingChair", &ReadChair, &BuildChair);
    RegisterKind(registry, "copCar", &ReadCarrier, &BuildCopCar);
    RegisterKind(registry, "monsterCar", &ReadCarrier, &BuildMonsterCar);
    RegisterKind(registry, "skateboardMover", &ReadCarrier, &BuildSkateboard);
    RegisterKind(registry, "washingMachine", &ReadWashing, &BuildWashing);
}

}  // namespace bh
