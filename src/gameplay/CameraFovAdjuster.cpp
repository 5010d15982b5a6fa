/*
 * Turns the reference's vertical angle into a horizontal one, turns that back into a vertical
 * angle for the real screen's aspect, and writes it to the camera on start.
 */
#include "gameplay/CameraFovAdjuster.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render.h"

namespace bh {

float CameraFovAdjuster::FovFor(int width, int height) {
    hFovRads = 2.0f * std::atan(std::tan(defaultFov * 0.017453292f / 2.0f) * float(defaultWidth) /
                                float(defaultHeight));
    if (width <= 0 || height <= 0) {
        return std::max(minFov, defaultFov);
    }
    const float aspect = float(width) / float(height);
    // With the defaults hFovRads is about 36 degrees; a 1080 x 2400 screen (aspect 0.45) then
    // gives about 71.6.
    const float vertical = 2.0f * std::atan(std::tan(hFovRads / 2.0f) / aspect) * Mathf::Rad2Deg;
    return std::max(minFov, vertical);
}

void CameraFovAdjuster::Start() {
    Camera* camera = thisCamera ? thisCamera : GetComponent<Camera>();
    if (!camera) {
        return;
    }
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    camera->fieldOfView = FovFor(screen.width, screen.height);
}

}  // namespace bh
