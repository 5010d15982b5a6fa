/*
 * The first player contact sets the `triggered` latch before counting, so further bounces on the
 * same object add nothing.
 */
#include "world/objects/DailyTaskCollider.h"

namespace bh {

void DailyTaskCollider::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void DailyTaskCollider::OnCollisionEnter(const Collision& collision) {
    if (triggered || !IsPlayer(collision)) {
        return;
    }
    triggered = true;
    services_.CountActivatedObject();
}

}  // namespace bh
