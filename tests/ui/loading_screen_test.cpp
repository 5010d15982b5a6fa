/*
 * Checks the loading overlay frame by frame and, separately, the component that puts the product
 * name into texts. The overlay starts hidden; StartLoading shows it and starts a routine that adds
 * a fixed step to the bar on each frame, until it is full or the screen is closed. Its flag
 * selects the short run used from the settings, which closes by itself.
 */
#include "ui/LoadingScreen.h"

#include <gtest/gtest.h>

#include "platform/container.h"
#include "platform/fake_os_bridge.h"
#include "platform/probe.h"
#include "platform/ui.h"
#include "ui/GameNameReplacer.h"

namespace bh {
namespace {

using test::FakeOsBridge;

struct LoadingScreenTest : ::testing::Test {
    test::SceneHarness h;
    LoadingScreen* screen = nullptr;

    void SetUp() override {
        ScreenInfo s;
        s.width = 540;
        s.height = 960;
        s.safeWidth = 540;
        s.safeHeight = 960;
        // The safe area is the whole 540 x 960 screen, so the raycasts at {270, 480} hit its
        // centre.
        h.engine.GetInput().SetScreen(s);
        screen = &h.scene.CreateGameObject("LoadingScreen").AddComponent<LoadingScreen>();
    }
    Image& Fill() { return *screen->fillImage.Get(); }
};

TEST_F(LoadingScreenTest, TheBarFillsFrameByFrameAndARestartBeginsAtZero) {
    EXPECT_FALSE(screen->IsShown());
    screen->StartLoading(false);
    EXPECT_TRUE(screen->IsShown());
    h.engine.Tick();
    h.engine.Tick();
    // Two frames have run by now, so the difference measured below covers exactly 100 steps of a
    // routine already under way.
    const float early = screen->Fill();
    for (int i = 0; i < 100; ++i) {
        h.engine.Tick();
    }
    EXPECT_NEAR(screen->Fill() - early, 100 * LoadingScreen::FillPerFrame, 1e-4f);
    EXPECT_NEAR(Fill().FillAmount(), screen->Fill(), 1e-6f);
    // While shown, the overlay takes every tap.
    h.engine.Tick();
    EXPECT_EQ(SceneUi::RaycastTop(h.scene, {270, 480}).graphic->gameObject().Name(), "Root");

    screen->StartLoading(false);
    // The reset happens inside StartLoading, before any frame runs.
    EXPECT_EQ(screen->Fill(), 0.0f);
    h.engine.Tick();
    // One frame may add one step at most. If the first routine were still running beside the new
    // one, the bar would grow by two.
    EXPECT_LE(screen->Fill(), LoadingScreen::FillPerFrame + 1e-6f);

    // A full bar stops growing; closing stops the routine and hides the overlay.
    for (int i = 0; i < 700; ++i) {
        h.engine.Tick();
    }
    EXPECT_GE(screen->Fill(), 1.0f);
    // The last step can carry the value past 1, but by less than one step.
    EXPECT_LT(screen->Fill(), 1.0f + LoadingScreen::FillPerFrame);
    screen->CloseLoadingScreen();
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(SceneUi::RaycastTop(h.scene, {270, 480}).graphic, nullptr);
}

TEST_F(LoadingScreenTest, FromSettingsItClosesOneFrameLaterBeforeTheBarShows) {
    h.engine.Tick();  // the start-up calls it from inside a frame
    screen->StartLoading(true);
    EXPECT_TRUE(screen->IsShown());
    int frames = 0;
    // The limit of 10 frames ends the loop if the screen never closes.
    while (screen->IsShown() && frames < 10) {
        h.engine.Tick();
        ++frames;
    }
    EXPECT_LE(frames, 2);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_LT(screen->Fill(), 0.01f);
    // The stopped fill does not go on.
    float at = screen->Fill();
    h.engine.Tick();
    EXPECT_EQ(screen->Fill(), at);
}

TEST(GameNameReplacerTest, EveryPlaceholderBecomesTheProductName) {
    test::SceneHarness h;
    Container container(h.scene);
    FakeOsBridge os;
    h.scene.SetContainer(&container);
    GameObject& label = CreateUiObject(h.scene, "Label", nullptr);
    // The replacement happens when the object becomes active, so the text and the placeholder are
    // set while it is inactive.
    label.SetActive(false);
    Text& text = label.AddComponent<Text>();
    text.SetText("Welcome to {game}! {game} loves you");
    label.AddComponent<GameNameReplacer>().parameter = "{game}";

    // Without a bridge the text stays.
    label.SetActive(true);
    EXPECT_EQ(text.GetText(), "Welcome to {game}! {game} loves you");

    // The bridge supplies the product name, so only a label activated after this binding gets it.
    container.BindInstance<IOperatingSystemBridge>(os);
    GameObject& other = CreateUiObject(h.scene, "Other", nullptr);
    other.SetActive(false);
    Text& second = other.AddComponent<Text>();
    second.SetText("{game}{game}");
    other.AddComponent<GameNameReplacer>().parameter = "{game}";
    other.SetActive(true);
    // Two placeholders side by side are both replaced.
    EXPECT_EQ(second.GetText(), "Bottle HopBottle Hop");
}

}  // namespace
}  // namespace bh
