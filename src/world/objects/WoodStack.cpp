/*
 * Frees the stack's pieces once; the flag guards against repeats and empty handles are skipped.
 */
#include "world/objects/WoodStack.h"

namespace bh {

void WoodStack::OnPlayerCollided() {
    if (collapsed_) {
        return;
    }
    collapsed_ = true;
    for (const Handle<Rigidbody>& handle : stackPieces) {
        if (Rigidbody* body = handle.Get()) {
            body->SetIsKinematic(false);
        }
    }
    Report("break");
}

}  // namespace bh
