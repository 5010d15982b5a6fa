/*
 * Passes the bottle's contact from one piece to its stack, found once in Awake; the stack itself
 * ignores repeated calls.
 */
#include "world/objects/WoodStackPiece.h"

#include "platform/physics.h"
#include "world/objects/WoodStack.h"

namespace bh {

void WoodStackPiece::Awake() {
    stack_ = gameObject().GetComponentInParent<WoodStack>();
}

void WoodStackPiece::OnCollisionEnter(const Collision& collision) {
    // A piece with no stack above it ignores contacts.
    if (WoodStack* stack = stack_.Get(); stack && RoomProp::IsPlayer(collision)) {
        stack->OnPlayerCollided();
    }
}

}  // namespace bh
