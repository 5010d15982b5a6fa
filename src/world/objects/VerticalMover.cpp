/*
 * Takes the body and remembers the start before the inherited motion runs.
 */
#include "world/objects/VerticalMover.h"

namespace bh {

void VerticalMover::Init() {
    body = GetComponent<Rigidbody>();
    RememberStart();
    Run();
}

}  // namespace bh
