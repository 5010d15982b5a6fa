// The banner layout components: the background's size for a banner of the device's standard
// size, the top banner space by screen shape, and the background's toggle a frame later (none
// at all when the scene has no background).
#include <gtest/gtest.h>

#include <cmath>

#include "ads/BannerBackResizer.h"
#include "ads/BannerBackground.h"
#include "ads/BannerSpaceMaker.h"
#include "platform/probe.h"
#include "platform/ui.h"

namespace bh {
namespace {

ScreenInfo Screen(int width, int height, float dpi, float safeY = 0, float safeHeight = -1) {
    ScreenInfo s;
    s.width = width;
    s.height = height;
    s.dpi = dpi;
    s.safeWidth = float(width);
    s.safeY = safeY;
    s.safeHeight = safeHeight < 0 ? float(height) - safeY : safeHeight;
    return s;
}

TEST(BannerBackResizerTest, TheBannerTakesThePhoneOrTabletSizeAtTheScreensDpi) {
    const struct {
        const char* name;
        ScreenInfo screen;
        float inches;
        Vector2 pixels;
        float backHeight;
    } rows[] = {
        {"phone", Screen(1080, 2340, 400), 6.443f, {800, 125}, 126},
        {"tablet", Screen(1600, 2560, 320), 9.434f, {1456, 180}, 181},
        // A notch: 80 px above the safe area.
        {"notch", Screen(1080, 2340, 400, 0, 2260), 6.443f, {800, 125}, 206},
        {"no dpi", Screen(1080, 1920, 0, 0, 1800), INFINITY, {0, 0}, 121},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto s = BannerBackResizer::Compute(row.screen);
        if (std::isinf(row.inches)) {
            EXPECT_TRUE(std::isinf(s.inches));
        } else {
            EXPECT_NEAR(s.inches, row.inches, 1e-3f);
        }
        EXPECT_EQ(s.pixels.x, row.pixels.x);
        EXPECT_EQ(s.pixels.y, row.pixels.y);
        EXPECT_EQ(s.backHeight, row.backHeight);
    }
}

TEST(BannerBackResizerTest, OnlyTheHeightOfTheBackgroundChanges) {
    test::SceneHarness h;
    h.engine.GetInput().SetScreen(Screen(1080, 2340, 400));
    GameObject& back = CreateUiObject(h.scene, "BannerBack", nullptr);
    RectTransform* rect = back.GetComponent<RectTransform>();
    rect->Place({0.5f, 0}, {0, 0}, {1080, 10}, {0.5f, 0});
    back.AddComponent<BannerBackResizer>().bannerBack = rect;
    h.engine.Tick();
    EXPECT_EQ(rect->SizeDelta().x, 1080);
    EXPECT_EQ(rect->SizeDelta().y, 126);
}

TEST(BannerSpaceMakerTest, TheTopSpaceFollowsTheScreenShapeAndIsAppliedOnce) {
    const struct {
        ScreenInfo screen;
        float space;
    } rows[] = {{Screen(1080, 1440, 160), 140}, {Screen(1080, 1920, 160), 180}};
    for (const auto& row : rows) {
        test::SceneHarness h;
        h.engine.GetInput().SetScreen(row.screen);
        GameObject& go = CreateUiObject(h.scene, "Space", nullptr);
        RectTransform* rect = go.GetComponent<RectTransform>();
        rect->Stretch();
        auto& maker = go.AddComponent<BannerSpaceMaker>();
        h.engine.Tick();
        EXPECT_EQ(maker.topBannerSpace, row.space);
        maker.ApplyTopBannerSpace();
        maker.topBannerSpace = 500;  // applied once: a second call changes nothing
        maker.ApplyTopBannerSpace();
        EXPECT_TRUE(maker.TopBannerSpaceApplied());
        EXPECT_EQ(rect->SizeDelta().y, -row.space);
        maker.ResetBannerSpace();  // no double banner is ever asked for
        EXPECT_FALSE(maker.TopBannerSpaceApplied());
        EXPECT_EQ(rect->SizeDelta().y, 0);
    }
}

// A wait begun outside a tick counts from the coming tick: the switch shows after two.
void NextFrameFromOutside(test::SceneHarness& h) {
    h.engine.Tick();
    h.engine.Tick();
}

TEST(BannerBackgroundTest, TheToggleActsAFrameLaterAndOnlyOnAChange) {
    // Without a background in the scene the debug options' toggle does nothing.
    EXPECT_EQ(BannerBackground::Instance(), nullptr);
    BannerBackground::ToggleInstance(true);

    test::SceneHarness h;
    GameObject& root = CreateUiObject(h.scene, "BannerBackground", nullptr);
    GameObject& image = CreateUiObject(h.scene, "Image", &root.transform());
    image.SetActive(false);
    auto& background = root.AddComponent<BannerBackground>();
    background.backgroundImage = &image.AddComponent<Image>();
    ASSERT_EQ(BannerBackground::Instance(), &background);
    BannerBackground::ToggleInstance(true);
    EXPECT_FALSE(image.ActiveSelf());
    NextFrameFromOutside(h);
    EXPECT_TRUE(image.ActiveSelf());
    background.ToggleBackground(true);
    NextFrameFromOutside(h);
    EXPECT_TRUE(image.ActiveSelf());
    background.ToggleBackground(false);
    EXPECT_TRUE(image.ActiveSelf());
    NextFrameFromOutside(h);
    EXPECT_FALSE(image.ActiveSelf());
    h.scene.Destroy(root);
    h.engine.Tick();
    EXPECT_EQ(BannerBackground::Instance(), nullptr);
}

}  // namespace
}  // namespace bh
