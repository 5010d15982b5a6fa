/*
 * Derives the scroll from the follow camera's running total each frame, so it keeps no position of
 * its own.
 */
#include "gameplay/CameraParallax.h"

#include "gameplay/CameraFollow.h"

namespace bh {

void CameraParallax::Update() {
    const CameraFollow* follow = CameraFollow::Instance();
    if (!parallaxMaterial || !follow) {
        return;
    }
    parallaxMaterial->SetTextureOffset("_MainTex", {follow->TotalTraveled() * parallaxSpeed, 0});
}

}  // namespace bh
