/*
 * Turns an object at a rate independent of the frame rate.
 */
#include "gameplay/VfxRotator.h"

#include "platform/engine.h"

namespace bh::Vfx {

void Rotator::Update() {
    transform().Rotate(_rotationDirection * (_rotationSpeed * GetTime().deltaTime));
}

}  // namespace bh::Vfx
