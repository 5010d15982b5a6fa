/*
 * Hides its object on tall screens and lines it up with the main camera's x.
 */
#include "world/objects/WallsForWideScreen.h"

#include "platform/engine.h"
#include "platform/render.h"

namespace bh {

void WallsForWideScreen::OnEnable() {
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    // The width test avoids a division by zero. A 1080 x 1920 screen gives about 1.78, above 1.61,
    // and counts as tall.
    if (screen.width > 0 && float(screen.height) / float(screen.width) > kTallScreen) {
        gameObject().SetActive(false);
    }
}

void WallsForWideScreen::Start() {
    if (const Camera* camera = Camera::Main(GetScene())) {
        Vector3 p = transform().Position();
        p.x = camera->transform().Position().x;
        transform().SetPosition(p);
    }
    gameObject().SetActive(true);
}

}  // namespace bh
