// Room-file kinds of the level triggers and small room components.
//
//   {"kind": "checkpointTrigger", "position": [x,y,z], "size": [w,h,d], "spawnpoint": [x,y,z]}
//       spawnpoint (room-local) defaults to the room's spawn point
//   {"kind": "endlessModeTrigger", "position": [...], "size": [...]}
//   {"kind": "checkpointMarker"}
//   {"kind": "jumpsTrigger" | "laserTrigger", "position", "size"}
//   {"kind": "dailyTaskCollider", "position", "size", "name"}: a solid piece that counts the task
//   {"kind": "tutorialFreezeTrigger", "position", "size"} (on a falling chair: see faillingChair)
//   {"kind": "positionOffsetRandomizer", "position", "size", "name", "offsetFrom", "offsetTo"}:
//       a solid piece moved by a random offset when built
//   {"kind": "wallsForWideScreen", "position" (centre), "size" (of each wall), "gap"}: two walls
//       gap apart, shown on wide screens only
//   {"kind": "uvMover", "position", "size", "speed"}, {"kind": "uvNoise", "position", "size",
//       "uvRand", "frameDelay", "smoothScroll"}: decorations with a scrolling texture
#include "world/objects/RoomObjectKinds.h"

#include "platform/render.h"
#include "world/CheckpointCreator.h"
#include "world/RoomDef.h"
#include "world/objects/CheckpointTrigger.h"
#include "world/objects/DailyTaskCollider.h"
#include "world/objects/EndlessModeTrigger.h"
#include "world/objects/JumpsTrigger.h"
#include "world/objects/LaserTrigger.h"
#include "world/objects/ObjectBuild.h"
#include "world/objects/PositionOffsetRandomizer.h"
#include "world/objects/TutorialFreezeTrigger.h"
#include "world/objects/UVMover.h"
#include "world/objects/UVNoise.h"
#include "world/objects/WallsForWideScreen.h"

namespace bh {

namespace {

// An empty spawnpoint means "use the room's spawn", which is looked up only when the room is
// built. A zero vector could not stand for that, as it is a valid point.
struct CheckpointDef {
    BoxPlacement box;
    std::optional<Vector3> spawnpoint;
};

CheckpointDef ReadCheckpoint(ObjectFields& f) {
    CheckpointDef d;
    d.box = ReadBoxPlacement(f);
    if (f.Has("spawnpoint")) {
        d.spawnpoint = f.Vec3("spawnpoint", {});
    }
    return d;
}

// The room's spawn point must be set before this runs if the checkpoint has no point of its own;
// with neither, the revive position falls back to the room's origin.
void BuildCheckpoint(RoomBuild& b, const CheckpointDef& d) {
    GameObject& go = b.MakeBox("CheckpointTrigger", d.box.position, d.box.size, true);
    // The revive position the trigger records: its own point, else the room's spawn.
    Vector3 local = d.spawnpoint.value_or(
        b.room.spawnPoint ? b.room.spawnPoint->transform().LocalPosition() : Vector3{});
    // The spawn point hangs under the trigger, so the trigger's position is taken off to keep the
    // point room-local. A trigger at (4, 1, 0) and a point at (1, 0.5, 0) give a child offset of
    // (-3, -0.5, 0). This holds while the trigger is neither rotated nor scaled.
    GameObject& sp = b.Make("Spawnpoint", local - d.box.position, &go.transform());
    go.AddComponent<CheckpointTrigger>().spawnpoint = &sp;
    // The first checkpoint built becomes the room's; later ones still work as triggers but do not
    // replace it.
    if (!b.room.checkpointTrigger) {
        b.room.checkpointTrigger = &go;
    }
}

// Shared reader for the trigger kinds that have a position and a size and nothing else.
BoxPlacement ReadTriggerBox(ObjectFields& f) {
    return ReadBoxPlacement(f);
}

void BuildEndlessTrigger(RoomBuild& b, const BoxPlacement& d) {
    GameObject& go = b.MakeBox("EndlessModeTrigger", d.position, d.size, true);
    go.AddComponent<EndlessModeTrigger>();
    // As with checkpoints, the room keeps the first endless trigger and later ones do not
    // overwrite it.
    if (!b.room.endlessModeTrigger) {
        b.room.endlessModeTrigger = &go;
    }
}

// RegisterKind takes a reader and a builder that share a type, so a kind without fields needs this
// empty one.
struct NoFields {};
NoFields ReadNothing(ObjectFields&) {
    return {};
}

void BuildCheckpointMarker(RoomBuild& b, const NoFields&) {
    // The creator sits on the room's root, not on an object of its own, and the check keeps it
    // single when a room lists the marker twice.
    if (!b.root.GetComponent<CheckpointCreator>()) {
        b.root.AddComponent<CheckpointCreator>();
    }
}

void BuildJumpsTrigger(RoomBuild& b, const BoxPlacement& d) {
    b.MakeBox("JumpsTrigger", d.position, d.size, true).AddComponent<JumpsTrigger>();
}

void BuildLaserTrigger(RoomBuild& b, const BoxPlacement& d) {
    GameObject& go = b.MakeBox("LaserTrigger", d.position, d.size, true);
    go.AddComponent<LaserTrigger>();
    // The beam's look: a thin bright bar through the trigger.
    GameObject& beam = b.Make("Beam", {}, &go.transform());
    // The bar is only the look and is narrower than the area that burns: a trigger 2 wide and 3
    // high gets a beam 0.5 wide, 3 high and 0.05 thick.
    beam.transform().SetLocalScale({d.size.x * 0.25f, d.size.y, 0.05f});
    auto material = Material::Create("laser/beam", Color(1, 0.15f, 0.1f, 0.85f));
    // Unlit keeps the beam's colour independent of the room's lighting.
    material->SetShader(ShaderKind::Unlit);
    beam.AddComponent<MeshRenderer>(Mesh::Box(), material);
}

struct DailyTaskDef {
    BoxPlacement box;
    std::string name;
};

DailyTaskDef ReadDailyTask(ObjectFields& f) {
    DailyTaskDef d;
    d.box = ReadBoxPlacement(f);
    // The name becomes the built object's name; a piece without one is called "box".
    d.name = f.Text("name", "box");
    return d;
}

void BuildDailyTask(RoomBuild& b, const DailyTaskDef& d) {
    // The false makes this a solid box the bottle can hit, where the trigger kinds pass true.
    b.MakeBox(d.name, d.box.position, d.box.size, false).AddComponent<DailyTaskCollider>();
}

void BuildFreezeTrigger(RoomBuild& b, const BoxPlacement& d) {
    b.MakeBox("TutorialFreezeTrigger", d.position, d.size, true)
        .AddComponent<TutorialFreezeTrigger>();
}

// Reuses DailyTaskDef for its placement and name only; BuildOffset adds no DailyTaskCollider, so
// the piece counts no task.
struct OffsetDef {
    DailyTaskDef piece;
    Vector3 from{}, to{};
};

OffsetDef ReadOffset(ObjectFields& f) {
    OffsetDef d;
    d.piece = ReadDailyTask(f);
    // Both ends default to zero, so a piece that gives neither has an empty offset range.
    d.from = f.Vec3("offsetFrom", {});
    d.to = f.Vec3("offsetTo", {});
    return d;
}

void BuildOffset(RoomBuild& b, const OffsetDef& d) {
    GameObject& go = b.MakeBox(d.piece.name, d.piece.box.position, d.piece.box.size, false);
    auto& r = go.AddComponent<PositionOffsetRandomizer>();
    r.offsetFrom = d.from;
    r.offsetTo = d.to;
}

struct WideWallsDef {
    BoxPlacement box;
    float gap = 6;
};

WideWallsDef ReadWideWalls(ObjectFields& f) {
    WideWallsDef d;
    d.box = ReadBoxPlacement(f);
    d.gap = f.Positive("gap", 6);
    return d;
}

// The holder stands at the centre between the walls, and both walls and BordersCenter are its
// children, so they move together.
void BuildWideWalls(RoomBuild& b, const WideWallsDef& d) {
    GameObject& walls = b.Make("WallsForWideScreen", d.box.position);
    GameObject& center = b.Make("BordersCenter", {}, &walls.transform());
    // The gap is measured between the walls' centres, not their inner faces: with gap 6 and walls
    // 0.5 wide they stand at x -3 and 3, leaving 5.5 free.
    b.MakeBox("side_wall", {-d.gap / 2, 0, 0}, d.box.size, false, &walls.transform());
    b.MakeBox("side_wall", {d.gap / 2, 0, 0}, d.box.size, false, &walls.transform());
    auto& w = walls.AddComponent<WallsForWideScreen>();
    w.bordersCenter = &center;
    // Here x is the gap, while y and z are the size of one wall.
    w.gizmoDimentions = {d.gap, d.box.size.y, d.box.size.z};
}

// Serves both texture kinds. Each reader fills only its own fields, and the matching builder uses
// no others.
struct UVDef {
    BoxPlacement box;
    float speed = 1, frameDelay = 0.32f;
    Vector2 uvRand{0, 1}, smoothScroll{0.5f, 0};
};

UVDef ReadUVMover(ObjectFields& f) {
    UVDef d;
    d.box = ReadBoxPlacement(f);
    d.speed = f.Number("speed", 1);
    return d;
}

UVDef ReadUVNoise(ObjectFields& f) {
    UVDef d;
    d.box = ReadBoxPlacement(f);
    // The struct's initial values are passed as the fallbacks, so the noise defaults are changed
    // in UVDef alone.
    d.uvRand = f.Vec2("uvRand", d.uvRand);
    d.frameDelay = f.Positive("frameDelay", d.frameDelay);
    d.smoothScroll = f.Vec2("smoothScroll", d.smoothScroll);
    return d;
}

// Builds only a mesh, with no collider added, so the decoration is not something the bottle lands
// on. The renderer is returned because the callers attach their scrolling component to its object.
MeshRenderer& MakeDecoration(RoomBuild& b, const char* name, const BoxPlacement& box) {
    GameObject& go = b.Make(name, box.position);
    go.transform().SetLocalScale(box.size);
    auto material = Material::Create(std::string("decoration/") + name, Color::White(),
                                     Texture::Named("stripes"));
    return go.AddComponent<MeshRenderer>(Mesh::Box(), material);
}

void BuildUVMover(RoomBuild& b, const UVDef& d) {
    MeshRenderer& r = MakeDecoration(b, "conveyor", d.box);
    auto& m = r.gameObject().AddComponent<UVMover>();
    // UVMover works on the renderer's shared material, so the material has to exist first; UVNoise
    // is given the renderer itself.
    m.material = r.SharedMaterial();
    m.Speed = d.speed;
}

void BuildUVNoise(RoomBuild& b, const UVDef& d) {
    MeshRenderer& r = MakeDecoration(b, "tv_noise", d.box);
    auto& n = r.gameObject().AddComponent<UVNoise>();
    n.renderModel = &r;
    n.uvRand = d.uvRand;
    n.frameDelay = d.frameDelay;
    n.smoothScroll = d.smoothScroll;
}

}  // namespace

// Ties each kind's name in the room files to its reader and builder. The type the reader returns
// must be the one the builder takes, and renaming a kind breaks the room files that use it.
void RegisterLevelTriggerKinds(RoomObjectRegistry& registry) {
    RegisterKind(registry, "checkpointTrigger", &ReadCheckpoint, &BuildCheckpoint);
    RegisterKind(registry, "endlessModeTrigger", &ReadTriggerBox, &BuildEndlessTrigger);
    RegisterKind(registry, "checkpointMarker", &ReadNothing, &BuildCheckpointMarker);
    RegisterKind(registry, "jumpsTrigger", &ReadTriggerBox, &BuildJumpsTrigger);
    RegisterKind(registry, "laserTrigger", &ReadTriggerBox, &BuildLaserTrigger);
    RegisterKind(registry, "dailyTaskCollider", &ReadDailyTask, &BuildDailyTask);
    RegisterKind(registry, "tutorialFreezeTrigger", &ReadTriggerBox, &BuildFreezeTrigger);
    RegisterKind(registry, "positionOffsetRandomizer", &ReadOffset, &BuildOffset);
    RegisterKind(registry, "wallsForWideScreen", &ReadWideWalls, &BuildWideWalls);
    RegisterKind(registry, "uvMover", &ReadUVMover, &BuildUVMover);
    RegisterKind(registry, "uvNoise", &ReadUVNoise, &BuildUVNoise);
}

}  // namespace bh
