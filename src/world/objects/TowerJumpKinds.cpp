// Room-file kinds of the tower-jump level objects (room-local positions).
//
//   towerJumpStar            position, size (the pick-up volume, default 0.6 each way)
//   towerJumpWalls           leftX, rightX, y (centre height), size (of each wall's volume),
//                            arrivalInset (how far inside the other wall the bottle arrives)
//   towerJumpMovingPlatform  position, size, minX, maxX, timeAnim, timeAnimRndBias,
//                            reverseMovement, randomTime (a HorizontalMover drawn at both edges)
//   platformSide             side ("Left" | "Right"), position, size: a board for wide screens
//   towerJumpTutorialTrigger position, size, tutorialType ("LeftSide" | "RightSide" |
//                            "OffScreen" | "Coin"), coinPosition (what the coin hint points at)
#include "world/objects/RoomObjectKinds.h"

#include <optional>

#include "platform/render.h"
#include "world/RoomDef.h"
#include "world/objects/HorizontalMover.h"
#include "world/objects/ObjectBuild.h"
#include "world/objects/PlatformSide.h"
#include "world/objects/TowerJumpMovingPlatform.h"
#include "world/objects/TowerJumpStar.h"
#include "world/objects/TowerJumpTutorialTrigger.h"
#include "world/objects/TowerJumpWalls.h"

namespace bh {

namespace {

// Each call creates a new material, so two stars never share one and changing one star's colour
// leaves the others alone.
std::shared_ptr<Material> Unlit(const char* name, Color c) {
    auto m = Material::Create(name, c);
    m->SetShader(ShaderKind::Unlit);
    return m;
}

BoxPlacement ReadStar(ObjectFields& f) {
    return ReadBoxPlacement(f, {0.6f, 0.6f, 0.6f}, false);
}

// The trigger and the TowerJumpStar component sit on the outer object and the two looks are its
// children. Hiding the star therefore leaves the component's own object active.
void BuildStar(RoomBuild& b, const BoxPlacement& d) {
    GameObject& go = b.MakeBox("TowerJumpStar", d.position, d.size, true);
    auto& star = go.AddComponent<TowerJumpStar>();
    GameObject& root = b.Make("Star", {}, &go.transform());
    // A thin square box turned 45 degrees about z shows as a diamond, about 0.32 x 1.41 = 0.45
    // across before any parent scale.
    root.transform().SetLocalScale({0.32f, 0.32f, 0.1f});
    root.transform().SetLocalEulerAngles({0, 0, 45});
    root.AddComponent<MeshRenderer>(Mesh::Box(), Unlit("tower/star", Color::FromRgba8(0xFFD23FFF)));
    GameObject& vfx = b.Make("StarPickUp", {}, &go.transform());
    vfx.transform().SetLocalScale({0.6f, 0.6f, 0.6f});
    vfx.AddComponent<MeshRenderer>(Mesh::Sphere(),
                                   Unlit("tower/star_pickup", Color(1, 0.9f, 0.4f, 0.35f)));
    // Hidden until TowerJumpStar switches it on at the pick-up.
    vfx.SetActive(false);
    star.root = &root;
    star.vfx = &vfx;
}

// The default walls stand 6.5 apart, the same as TowerJumpMovingPlatform::kTowerWidth. That
// constant is fixed, so walls placed at another distance do not change how far the platform copies
// are shifted.
struct WallsDef {
    float leftX = -3.25f, rightX = 3.25f, y = 0;
    Vector3 size{0.3f, 40, 3};
    float inset = 0.45f;
};

WallsDef ReadWalls(ObjectFields& f) {
    WallsDef d;
    d.leftX = f.Number("leftX", d.leftX);
    d.rightX = f.Number("rightX", d.rightX);
    // The negated comparison refuses equal values and also a NaN, for which a plain `leftX >=
    // rightX` would be false.
    if (!(d.leftX < d.rightX)) {
        f.Error("rightX", "must be greater than leftX");
    }
    d.y = f.Number("y", d.y);
    d.size = f.Size("size", d.size);
    d.inset = f.Positive("arrivalInset", d.inset);
    // Skipped when the walls are already out of order, so that one mistake is not reported twice.
    // The default passes with 0.45 x 2 = 0.9 against 6.5; walls 0.9 apart would be refused, since
    // equality counts as no room.
    if (d.leftX < d.rightX && d.inset * 2 >= d.rightX - d.leftX) {
        f.Error("arrivalInset", "must leave room between the walls");
    }
    return d;
}

void BuildWalls(RoomBuild& b, const WallsDef& d) {
    GameObject& left = b.MakeBox("LeftWall", {d.leftX, d.y, 0}, d.size, true);
    GameObject& right = b.MakeBox("RightWall", {d.rightX, d.y, 0}, d.size, true);
    auto& l = left.AddComponent<TowerJumpWalls>();
    auto& r = right.AddComponent<TowerJumpWalls>();
    l.leftWall = true;
    r.leftWall = false;
    // A bottle arriving at a wall lands inside it, clear of the wall's own volume.
    GameObject& la = b.Make("Arrival", {d.size.x / 2 + d.inset, 0, 0}, &left.transform());
    // Mirrored from the left wall so that both points face the middle. By default the offset is
    // 0.3 / 2 + 0.45 = 0.6, which puts the arrivals at x -2.65 and 2.65 when the walls are
    // unscaled.
    GameObject& ra = b.Make("Arrival", {-d.size.x / 2 - d.inset, 0, 0}, &right.transform());
    l.teleportTr = &la;
    r.teleportTr = &ra;
    // Linked only after both walls exist, since each needs a handle to the other.
    l.otherWall = &r;
    r.otherWall = &l;
}

struct MovingPlatformDef {
    BoxPlacement box;
    float minX = -0.5f, maxX = 0.5f, timeAnim = 3, bias = 1;
    bool reverse = false, randomTime = true;
};

MovingPlatformDef ReadMovingPlatform(ObjectFields& f) {
    MovingPlatformDef d;
    d.box = ReadBoxPlacement(f);
    d.minX = f.Number("minX", d.minX);
    d.maxX = f.Number("maxX", d.maxX);
    d.timeAnim = f.Positive("timeAnim", d.timeAnim);
    d.bias = f.NonNegative("timeAnimRndBias", d.bias);
    // Equal values are refused too, so 3 with 3 is an error. The bias then drops to 0, so the
    // definition returned does not carry the refused value on to the mover.
    if (d.bias >= d.timeAnim) {
        f.Error("timeAnimRndBias", "must be less than timeAnim");
        d.bias = 0;
    }
    d.reverse = f.Flag("reverseMovement", d.reverse);
    d.randomTime = f.Flag("randomTime", d.randomTime);
    return d;
}

void BuildMovingPlatform(RoomBuild& b, const MovingPlatformDef& d) {
    // The holder takes the placement from the room file and the platform starts at the holder's
    // origin, so the platform's local x is its offset from that placement.
    GameObject& holder = b.Make("TowerPlatformHolder", d.box.position);
    GameObject& platform = b.MakeBox("tower_platform", {}, d.box.size, false, &holder.transform());
    auto& body = AddKinematicBody(platform);
    auto& mover = platform.AddComponent<HorizontalMover>();
    mover.body = &body;
    mover.minX = d.minX;
    mover.maxX = d.maxX;
    mover.timeAnim = d.timeAnim;
    mover.timeAnimRndBias = d.bias;
    mover.reverseMovement = d.reverse;
    mover.randomTime = d.randomTime;
    // `fakePlatform` is left empty here, so the component searches for the drawing object itself
    // when it starts.
    auto& tower = platform.AddComponent<TowerJumpMovingPlatform>();
    tower.mover = &mover;
    tower.room = &b.room;
}

struct SideDef {
    BoxPlacement box;
    bool left = true;
};

SideDef ReadSide(ObjectFields& f) {
    SideDef d;
    // Choice gives the index of the name in the list, so 0 means "Left", which is also the
    // default.
    d.left = f.Choice("side", {"Left", "Right"}, 0) == 0;
    d.box = ReadBoxPlacement(f);
    return d;
}

void BuildSide(RoomBuild& b, const SideDef& d) {
    GameObject& go = b.MakeBox(d.left ? "side_platform_left" : "side_platform_right",
                               d.box.position, d.box.size, false);
    if (d.left) {
        go.AddComponent<PlatformLeftSide>();
    } else {
        go.AddComponent<PlatformRightSide>();
    }
}

struct TutorialDef {
    BoxPlacement box;
    int type = 0;
    std::optional<Vector3> coin;
};

TutorialDef ReadTutorial(ObjectFields& f) {
    TutorialDef d;
    d.box = ReadBoxPlacement(f);
    // The index is later cast to TowerJumpTutorialType, so this list must keep the enum's order:
    // "OffScreen" is entry 2 here and has the value 2 there. A new hint has to be added at the
    // same place in both.
    d.type = f.Choice("tutorialType", {"LeftSide", "RightSide", "OffScreen", "Coin"}, 0);
    // Kept optional so that an absent field differs from a coin at the origin.
    if (f.Has("coinPosition")) {
        d.coin = f.Vec3("coinPosition", {});
    }
    return d;
}

void BuildTutorial(RoomBuild& b, const TutorialDef& d) {
    GameObject& go = b.MakeBox("TowerJumpTutorialTrigger", d.box.position, d.box.size, true);
    auto& t = go.AddComponent<TowerJumpTutorialTrigger>();
    t.tutorialType = static_cast<TowerJumpTutorialType>(d.type);
    // Without a coin position no target object is made, and the trigger points the coin hint at
    // its own position instead.
    if (d.coin) {
        t.coinTransform = &b.Make("CoinTarget", *d.coin);
    }
}

}  // namespace

// Each kind name is tied to a reader and a builder that share one definition type. Readers do the
// checking and report bad fields; builders use the values as they come, so a new limit belongs in
// the reader.
void RegisterTowerJumpKinds(RoomObjectRegistry& registry) {
    RegisterKind(registry, "towerJumpStar", &ReadStar, &BuildStar);
    RegisterKind(registry, "towerJumpWalls", &ReadWalls, &BuildWalls);
    RegisterKind(registry, "towerJumpMovingPlatform", &ReadMovingPlatform, &BuildMovingPlatform);
    RegisterKind(registry, "platformSide", &ReadSide, &BuildSide);
    RegisterKind(registry, "towerJumpTutorialTrigger", &ReadTutorial, &BuildTutorial);
}

}  // namespace bh
