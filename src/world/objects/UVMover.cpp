/*
 * Scrolls a texture by adding to the offset read back from the material, so the material itself
 * holds the scroll state between frames.
 */
#include "world/objects/UVMover.h"

#include "platform/engine.h"

namespace bh {

void UVMover::Start() {
    if (material) {
        material->SetTextureOffset("_MainTex", {0, 0});
    }
}

void UVMover::Update() {
    if (material) {
        Vector2 o = material->GetTextureOffset("_MainTex");
        o.x += Speed * GetTime().deltaTime;
        material->SetTextureOffset("_MainTex", o);
    }
}

}  // namespace bh
