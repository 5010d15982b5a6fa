/*
 * Asks the parent room for its checkpoint marker on Awake, using the template name "Checkpoint"
 * when there is no WorldControl instance to supply one.
 */
#include "world/CheckpointCreator.h"

#include "world/RoomDef.h"
#include "world/WorldControl.h"

namespace bh {

void CheckpointCreator::Awake() {
    RoomDef* room = gameObject().GetComponentInParent<RoomDef>();
    if (!room || !container_) {
        return;
    }
    WorldControl* world = WorldControl::Instance();
    if (world) {
        world->RegisterMissingTemplates();
    }
    room->AddCheckpoint(*container_, world ? world->CheckpointPrefab : std::string("Checkpoint"));
}

}  // namespace bh
