// RoomDef: the component at the root of every room template. It holds the room's anchors (child
// objects placed by the room file), its flags, and references to the room objects the world
// builder reaches into (the first checkpoint trigger, the endless trigger, the checkpoint
// marker made for the room).
//
// Rules: anchors are child objects of the room and die with it; a missing anchor reads as the
// room's origin (and SpawnPointPos as the room's position). Placement moves the root so that the
// start anchor lands on the cursor; anchor offsets are added without the room's rotation or
// scale. Switching the spawn point, the first checkpoint or the endless trigger off skips rooms
// that lack the object.
#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/scene.h"

namespace bh {

class Container;

class RoomDef : public Component {
  public:
    // Filled by the room builder.
    Handle<GameObject> startPoint;
    Handle<GameObject> endPoint;
    Handle<GameObject> spawnPoint;
    Handle<GameObject> cameraPoint;
    Handle<GameObject> finishPos;
    Handle<GameObject> towerJumpFinish;
    Handle<GameObject> towerJumpGameTitleTr;
    Handle<GameObject> checkpointTrigger;   // the room's first checkpoint trigger
    Handle<GameObject> endlessModeTrigger;  // the trigger that extends an endless run
    Handle<GameObject> checkpoint;          // run time: the checkpoint marker made for this room
    bool tutorialLevel = false;
    bool canBeSpawnRoom = false;
    bool canBeLastRoom = false;  // not read
    std::string templateName;    // the template the room was built from
    // Set by the room dresser once it has dressed the room: it looks at every room each frame,
    // and this answers without a component lookup.
    bool dressed = false;

    // Root position := stickPosition - local position of startPoint.
    void PlaceOnPosition(const Vector3& stickPosition);
    // Root position + local position of endPoint.
    Vector3 EndPointPos() const;
    // World position of the spawn point.
    Vector3 SpawnPointPos() const;
    Vector3 EndPointLocalPos() const;
    Vector3 StartPointLocalPos() const;
    // Shows or hides the spawn-point object (and the checkpoint marker under it).
    void ToggleSpawnPoint(bool show);
    // Resumes every falling chair of the room.
    void ResumeChairs();
    void DisableFirstCheckpoint();
    void DisableEndlessTrigger();
    // Makes the checkpoint marker from the named template under the spawn point, once: local
    // position (0, -spawn.y, -spawn.z), the height and depth of the spawn point's parent.
    void AddCheckpoint(Container& container, std::string_view checkpointTemplate);

  private:
    static Vector3 LocalOf(const Handle<GameObject>& anchor);
};

}  // namespace bh
