/*
 * Hides a side platform on tall screens and projects its position through the camera to tell
 * whether it is in view. Without a camera the view tests change nothing and answer false.
 */
#include "world/objects/PlatformSide.h"

#include "gameplay/gameplay_seams.h"
#include "platform/container.h"
#include "platform/engine.h"

namespace bh {

void PlatformSide::Construct(Container& container) {
    camera_ = container.TryResolve<ICameraRig>();
}

void PlatformSide::OnEnable() {
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    // The width test prevents a division by zero. 1080 x 2400 gives 2.22 and hides it; 1000 x 1600
    // gives 1.6 and keeps it.
    if (screen.width > 0 && float(screen.height) / float(screen.width) > kTallScreen) {
        gameObject().SetActive(false);
    }
}

void PlatformSide::IsPlatformSeen() {
    // Once true, platformSeen stays true.
    if (platformSeen || !camera_) {
        return;
    }
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    if (auto p = camera_->WorldToScreenPoint(transform().Position())) {
        platformSeen =
            p->x > 0 && p->x < float(screen.width) && p->y > 0 && p->y < float(screen.height);
    }
}

bool PlatformSide::IsSideOffScreen() const {
    if (!camera_) {
        return false;
    }
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    auto p = camera_->WorldToScreenPoint(transform().Position());
    return p && (p->x < 0 || p->x > float(screen.width));
}

void PlatformSide::UpdateXXX() {
    IsPlatformSeen();
    (void)IsSideOffScreen();
}

}  // namespace bh
