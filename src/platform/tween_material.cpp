/*
 * Animates a material property by giving TweenManager::Value a getter and a setter that look the
 * material up again on each call. They capture a handle, the index and the property name, not a
 * Material pointer, so a material replaced in mid-tween is picked up at the next step.
 */
#include "platform/tween_material.h"

#include "platform/render.h"

namespace bh {

namespace {

// Gives null both for a renderer that is gone and for an index past the end, so callers need a
// single check.
Material* MaterialAt(const Handle<MeshRenderer>& renderer, size_t index) {
    MeshRenderer* r = renderer.Get();
    if (!r) {
        return nullptr;
    }
    const auto& materials = r->GetMaterials();
    return index < materials.size() ? materials[index].get() : nullptr;
}

}  // namespace

Tween TweenMaterialFloat(TweenManager& tweens, MeshRenderer& renderer, size_t materialIndex,
                         std::string property, float endValue, float duration) {
    Handle<MeshRenderer> h(&renderer);
    // A missing "_Transparency" reads as 1, other missing floats as 0; the same value stands in
    // when there is no material.
    const float fallback = property == "_Transparency" ? 1.0f : 0.0f;
    return tweens.Value<float>(
        renderer,
        [h, materialIndex, property, fallback] {
            Material* m = MaterialAt(h, materialIndex);
            return m ? m->GetFloat(property, fallback) : fallback;
        },
        [h, materialIndex, property](float v) {
            if (Material* m = MaterialAt(h, materialIndex)) {
                m->SetFloat(property, v);
            }
        },
        endValue, duration);
}

Tween TweenMaterialColor(TweenManager& tweens, MeshRenderer& renderer, size_t materialIndex,
                         std::string property, Color endValue, float duration) {
    Handle<MeshRenderer> h(&renderer);
    return tweens.Value<Color>(
        renderer,
        [h, materialIndex, property] {
            Material* m = MaterialAt(h, materialIndex);
            return m ? m->GetColor(property) : Color::White();
        },
        [h, materialIndex, property](Color v) {
            if (Material* m = MaterialAt(h, materialIndex)) {
                m->SetColor(property, v);
            }
        },
        endValue, duration);
}

}  // namespace bh
