// Tweens of material properties: a named float ("_Transparency") or colour ("_Color") of one of a
// renderer's materials, for fades and tints of room objects.
//
// Rules: the tween belongs to the renderer (it dies with it) and animates the renderer's own
// material instance at `materialIndex` (the renderer's materials are instanced on the first
// tween, so a shared material is never changed). An index past the renderer's materials does
// nothing but still runs the tween's timeline and callbacks. The start value is the property's
// value when the tween starts (the material's fallback when it has no such property: 1 for
// "_Transparency", white for colours).
#pragma once

#include <cstddef>
#include <string>

#include "platform/math.h"
#include "platform/tween.h"

namespace bh {

class MeshRenderer;

Tween TweenMaterialFloat(TweenManager& tweens, MeshRenderer& renderer, size_t materialIndex,
                         std::string property, float endValue, float duration);
Tween TweenMaterialColor(TweenManager& tweens, MeshRenderer& renderer, size_t materialIndex,
                         std::string property, Color endValue, float duration);

}  // namespace bh
