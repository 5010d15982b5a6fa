/*
 * Turns the player's contact into smoke on the bottle and a throw of the sausages, and its end
 * into a delayed hiding of the smoke.
 */
#include "world/objects/ParkGrill.h"

#include "gameplay/BottleControl.h"
#include "platform/container.h"
#include "platform/random.h"

namespace bh {

void ParkGrill::Construct(Container& container) {
    RoomProp::Construct(container);
    random_ = container.TryResolve<Random>();
}

void ParkGrill::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (BottleControl* bottle = BottleControl::Instance()) {
        bottle->ShowSmoke();
    }
    // Without a Random in the container each draw is 0, so the sausages still jump but get no
    // spin.
    auto draw = [this] { return random_ ? random_->Range(-1.0f, 1.0f) : 0.0f; };
    for (const Handle<Rigidbody>& handle : sausages) {
        if (Rigidbody* body = handle.Get()) {
            body->AddForce({0, 125, 0}, ForceMode::Force);
            // Separate draws in this order keep a seeded sequence going to x, y and z.
            const float x = draw(), y = draw(), z = draw();
            body->AddTorque({x, y, z}, ForceMode::Force);
        }
    }
    CountTask();
    PlaySound("bottle_lands_grill");
    Report("activate");
}

void ParkGrill::OnCollisionExit(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (BottleControl* bottle = BottleControl::Instance()) {
        bottle->HideSmokeWithDelay(2);
    }
}

}  // namespace bh
