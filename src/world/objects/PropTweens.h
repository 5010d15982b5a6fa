// Small tweens the props share: one component of a local scale, position or angle, driven
// through the transform of a GameObject (the tween belongs to that object).
#pragma once

#include "platform/scene.h"
#include "platform/tween.h"

namespace bh {

Tween LocalScaleZ(TweenManager& tweens, GameObject& target, float z, float duration);
// The local Euler angle about one axis (0 x, 1 y, 2 z), from its current value.
Tween LocalAngle(TweenManager& tweens, GameObject& target, int axis, float degrees, float duration);

}  // namespace bh
