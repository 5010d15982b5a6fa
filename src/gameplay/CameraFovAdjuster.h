// CameraFovAdjuster: widens the vertical field of view on screens taller than the 1080 x 1920
// reference so that the horizontal view stays the reference's; never below minFov.
//
// Rules: applied once, when the component starts, from the engine's screen size. Without a
// camera set it adjusts the camera on its own object.
#pragma once

#include "platform/scene.h"

namespace bh {

class Camera;

class CameraFovAdjuster : public Component {
  public:
    Camera* thisCamera = nullptr;
    float defaultFov = 60;
    float minFov = 60;
    int defaultWidth = 1080;
    int defaultHeight = 1920;
    float hFovRads = 0;

    void Start() override;

    // The vertical field of view in degrees for a screen of width x height pixels.
    float FovFor(int width, int height);
};

}  // namespace bh
