#include "gameplay/CameraFovAdjuster.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render.h"

namespace bh {
namespace {

TEST(CameraFovAdjusterTest, KeepsTheReferenceHorizontalViewOnTallScreensAndNeverGoesBelow60) {
    struct Case {
        int width, height;
        float fov;
    } cases[] = {
        {1080, 1920, 60.0f},   // the reference itself
        {1080, 2400, 71.64f},  // a tall phone widens
        {720, 1600, 71.64f},   // the same aspect at another size
        {1080, 2340, 70.26f},
        {1536, 2048, 60.0f},  // a tablet is wider than the reference: the minimum holds
        {1920, 1080, 60.0f},  // landscape
    };
    for (const Case& c : cases) {
        CameraFovAdjuster adjuster;
        EXPECT_NEAR(adjuster.FovFor(c.width, c.height), c.fov, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(adjuster.hFovRads * Mathf::Rad2Deg, 35.98f, 0.01f);
    }
}

TEST(CameraFovAdjusterTest, SetsTheCameraOnceWhenItStartsFromTheEngineScreen) {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    engine.GetInput().SetScreen({.width = 1080, .height = 2400});
    GameObject& go = engine.GetScene().CreateGameObject("Camera");
    auto& camera = go.AddComponent<Camera>();
    go.AddComponent<CameraFovAdjuster>();
    engine.Tick();
    EXPECT_NEAR(camera.fieldOfView, 71.64f, 0.01f);

    // Later screen changes are not followed: the adjustment runs once.
    engine.GetInput().SetScreen({.width = 1080, .height = 1920});
    engine.Tick();
    EXPECT_NEAR(camera.fieldOfView, 71.64f, 0.01f);
}

}  // namespace
}  // namespace bh
