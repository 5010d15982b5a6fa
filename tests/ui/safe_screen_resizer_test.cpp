#include "ui/SafeScreenResizer.h"

#include <gtest/gtest.h>

#include "platform/probe.h"
#include "platform/ui.h"

namespace bh {
namespace {

TEST(SafeScreenResizerTest, TheTopBandBecomesTheBottomOffsetInCanvasUnits) {
    struct Row {
        int width, height;
        float safeY, safeHeight;
        float expected;  // canvas units
    };
    // 540 x 960 scales by 0.5; 1080 x 1920 by 1. A notch of 60 px at the top; none.
    for (Row r :
         {Row{540, 960, 0, 900, 120}, Row{1080, 1920, 40, 1820, 60}, Row{1080, 1920, 0, 1920, 0}}) {
        test::SceneHarness h;
        ScreenInfo s;
        s.width = r.width;
        s.height = r.height;
        s.safeY = r.safeY;
        s.safeWidth = float(r.width);
        s.safeHeight = r.safeHeight;
        h.engine.GetInput().SetScreen(s);
        GameObject& canvas = CreateUiObject(h.scene, "Canvas", nullptr);
        canvas.AddComponent<Canvas>();
        GameObject& screen = CreateUiObject(h.scene, "Screen", &canvas.transform());
        RectTransform& rt = *screen.GetComponent<RectTransform>();
        rt.Stretch(10, 0, 10, 30);  // left, bottom, right, top insets
        screen.AddComponent<SafeScreenResizer>();
        h.engine.Tick();
        // Bottom inset as set; the top and the sides as they were.
        const float bottom = rt.AnchoredPosition().y - rt.SizeDelta().y * rt.Pivot().y;
        const float top = rt.AnchoredPosition().y + rt.SizeDelta().y * (1 - rt.Pivot().y);
        EXPECT_NEAR(bottom, r.expected, 1e-3f) << r.width;
        EXPECT_NEAR(top, -30, 1e-3f) << r.width;
        EXPECT_NEAR(rt.SizeDelta().x, -20, 1e-3f) << r.width;
    }
}

}  // namespace
}  // namespace bh
