/*
 * Keeps saved colours in a flat list with no link to their materials. Applying and resetting walk
 * the same renderers in the same order, and position alone matches a colour to its material, so
 * the renderers and their materials must not change in between.
 */
#include "gameplay/BottleBlackEffect.h"

namespace bh {

void BottleBlackEffect::InitializeEffect() {
    renderers.clear();
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        renderers.emplace_back(r);
    }
}

void BottleBlackEffect::ApplyEffect() {
    colors.clear();
    for (auto& handle : renderers) {
        MeshRenderer* r = handle.Get();
        if (!r) {
            continue;
        }
        for (const auto& material : r->GetMaterials()) {
            if (material && material->HasProperty("_Color")) {
                colors.push_back(material->GetMainColor());
                material->SetMainColor(Color::Black());
            }
        }
    }
}

void BottleBlackEffect::ResetColors() {
    size_t next = 0;
    for (auto& handle : renderers) {
        MeshRenderer* r = handle.Get();
        if (!r) {
            continue;
        }
        for (const auto& material : r->GetMaterials()) {
            // Running out of saved colours ends the pass, so a reset with nothing saved changes
            // nothing.
            if (next >= colors.size()) {
                colors.clear();
                return;
            }
            if (material && material->HasProperty("_Color")) {
                material->SetMainColor(colors[next++]);
            }
        }
    }
    // Drops the colours just given back; a repeated reset then cannot use them again.
    colors.erase(colors.begin(), colors.begin() + std::ptrdiff_t(next));
}

}  // namespace bh
