/*
 * A player entry is turned into a position, stored with the world builder and then reported if an
 * event log was resolved. Without a world builder it is neither stored nor reported.
 */
#include "world/objects/CheckpointTrigger.h"

#include "platform/container.h"
#include "platform/event_log.h"
#include "platform/physics.h"
#include "world/RoomDef.h"
#include "world/WorldControl.h"

namespace bh {

void CheckpointTrigger::Construct(Container& container) {
    events_ = container.TryResolve<EventLog>();
}

void CheckpointTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) {
        return;
    }
    WorldControl* world = WorldControl::Instance();
    if (!world) {
        return;
    }
    // The trigger's own position stands in when no spawn point is set.
    Vector3 p = spawnpoint ? spawnpoint->transform().Position() : transform().Position();
    world->SetLastCheckpoint(p);
    if (events_) {
        // The lambda borrows `p` by reference, so it is valid only until this method returns.
        events_->WriteWith("checkpoint", [&] {
            const RoomDef* room = gameObject().GetComponentInParent<RoomDef>();
            return EventLog::Fields{{"room", room ? room->templateName : std::string()},
                                    {"position", {p.x, p.y, p.z}}};
        });
    }
}

}  // namespace bh
