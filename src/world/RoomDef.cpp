/*
 * Turns a room's anchors into positions, moves the root by them, and switches or creates objects
 * tied to the room. Start and end offsets are local, while the spawn point is read in world space.
 * Handles are tested before use, so a missing object is skipped.
 */
#include "world/RoomDef.h"

#include "platform/container.h"
#include "world/WorldSeams.h"

namespace bh {

Vector3 RoomDef::LocalOf(const Handle<GameObject>& anchor) {
    return anchor ? anchor->transform().LocalPosition() : Vector3{};
}

void RoomDef::PlaceOnPosition(const Vector3& stickPosition) {
    // With the start anchor at local z -5 and the cursor at z 20, the root goes to z 25.
    transform().SetPosition(stickPosition - StartPointLocalPos());
}

Vector3 RoomDef::EndPointPos() const {
    return transform().Position() + EndPointLocalPos();
}

Vector3 RoomDef::SpawnPointPos() const {
    return spawnPoint ? spawnPoint->transform().Position() : transform().Position();
}

Vector3 RoomDef::EndPointLocalPos() const {
    return LocalOf(endPoint);
}

Vector3 RoomDef::StartPointLocalPos() const {
    return LocalOf(startPoint);
}

void RoomDef::ToggleSpawnPoint(bool show) {
    if (spawnPoint) {
        spawnPoint->SetActive(show);
    }
}

void RoomDef::ResumeChairs() {
    for (IRoomChair* chair : gameObject().GetComponentsInChildren<IRoomChair>(true)) {
        chair->ResumeFallingChair();
    }
}

void RoomDef::DisableFirstCheckpoint() {
    if (checkpointTrigger) {
        checkpointTrigger->SetActive(false);
    }
}

void RoomDef::DisableEndlessTrigger() {
    if (endlessModeTrigger) {
        endlessModeTrigger->SetActive(false);
    }
}

void RoomDef::AddCheckpoint(Container& container, std::string_view checkpointTemplate) {
    if (checkpoint || !spawnPoint) {
        return;
    }
    GameObject* marker = container.Instantiate(checkpointTemplate, &spawnPoint->transform());
    if (!marker) {
        return;
    }
    Vector3 sp = spawnPoint->transform().LocalPosition();
    // The marker is the spawn point's child, so under an unrotated, unscaled spawn point at (2, 1,
    // 3) the offset (0, -1, -3) puts it at (2, 0, 0) in the parent's space.
    marker->transform().SetLocalPosition({0, -sp.y, -sp.z});
    checkpoint = marker;
}

}  // namespace bh
