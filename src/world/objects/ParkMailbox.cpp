/*
 * Opens the mailbox on the player's contact and frees its letters from a timer, so the door is
 * already turning when they drop.
 */
#include "world/objects/ParkMailbox.h"

#include "platform/engine.h"
#include "world/objects/PropTweens.h"

namespace bh {

void ParkMailbox::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (GameObject* door = doorTr.Get()) {
        LocalAngle(Tweens(), *door, 0, 60, 1.5f);
    }
    if (GameObject* flag = flagTr.Get()) {
        LocalAngle(Tweens(), *flag, 0, 90, 1.5f);
    }
    drop_ = GetEngine().Async().Timer(*this, 0.2, [this] {
        // Handles are looked up when the timer fires, so a letter gone by then is skipped.
        for (const Handle<Rigidbody>& handle : letters) {
            if (Rigidbody* body = handle.Get()) {
                body->SetIsKinematic(false);
            }
        }
    });
    CountTask();
    PlaySound("mailbox");
    Report("activate");
}

}  // namespace bh
