/*
 * Starts the x run from Init and checks every frame that the platform has not strayed past local x
 * 10.
 */
#include "world/objects/HorizontalMover.h"

#include "platform/log.h"

namespace bh {

void HorizontalMover::Init() {
    RememberStart();
    Run();
    transform().SetLocalPosition({0, 0, 0});
}

void HorizontalMover::Update() {
    if (transform().LocalPosition().x > 10) {
        Log::Info("Teleport  platform");
        transform().SetLocalPosition({0, 0, 0});
    }
}

}  // namespace bh
