/*
 * Answers a toast's contact by kicking the bottle again and, when an event log is present,
 * recording the relaunch.
 */
#include "world/objects/ToasterKick.h"

#include "gameplay/BottleControl.h"
#include "platform/event_log.h"
#include "platform/physics.h"
#include "world/RoomDef.h"

namespace bh {

void ToasterKick::OnTriggerEnter(Collider& other) {
    BottleControl* b = bottle.Get();
    if (!b || !other.gameObject().CompareTag("Toaster")) {
        return;
    }
    b->ResetJumps();
    b->Kick(true, false);
    if (events_) {
        // The room is looked up from the toast, not from the bottle; without a RoomDef above it
        // the name is written empty.
        const RoomDef* room = other.gameObject().GetComponentInParent<RoomDef>();
        events_->Write("prop", {{"kind", "ToasterKick"},
                                {"room", room ? room->gameObject().Name() : std::string()},
                                {"what", "relaunch"}});
    }
}

}  // namespace bh
