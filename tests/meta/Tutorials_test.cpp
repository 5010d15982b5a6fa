#include <gtest/gtest.h>

#include "meta/DoubleJumpTutorial.h"
#include "meta/TowerJumpTutorial.h"
#include "platform/tween.h"
#include "ui/screens_harness.h"

namespace bh {
namespace {

const std::string kMenu = "UI/Screens/MainMenuScreen/Content";
const std::string kTower = "UI/Tutorials/TowerJumpTutorial";
const std::string kDouble = "UI/Tutorials/DoubleJumpTutorial";

struct TutorialsTest : test::ScreensHarness {
    TutorialsTest() { Frames(2); }
    DoubleJumpTutorial& Double() {
        return *engine.GetScene().Find(kDouble)->GetComponent<DoubleJumpTutorial>();
    }
    TowerJumpTutorial& Tower() { return *TowerJumpTutorial::Instance(); }
    void PrepareTower(int level) {
        Manager().PrepareSceneForTowerJump(TowerJumpData{"t/level", level}, level);
        Frames(1);
    }
    // A tap at a screen point (origin bottom-left), delivered at the next frame.
    void Tap(float x, float y) {
        Input& input = engine.GetInput();
        input.QueuePointer({PointerPhase::Down, {x, y}});
        input.QueuePointer({PointerPhase::Up, {x, y}});
        Frames(1);
    }
    float Width() { return float(engine.GetInput().Screen().width); }
    float Height() { return float(engine.GetInput().Screen().height); }
    size_t Kicks() { return Events("kick").size(); }
};

// The first tower level teaches its controls until its star hint was reached: the start tap
// shows the left hint instead of kicking, a tap on the right half does nothing, one on the left
// half kicks backward and closes the hint.
TEST_F(TutorialsTest, TheLeftHintTakesOnlyALeftTapAndItsKickClosesIt) {
    PrepareTower(1);
    ASSERT_TRUE(TowerJumpTutorial::TutorialEnabled());
    Tap(Width() * 0.75f, Height() * 0.5f);
    ASSERT_EQ(Manager().CurrentState(), GameManager::State::GamePlay);
    EXPECT_EQ(Kicks(), 0u);
    ASSERT_TRUE(Active(kTower + "/Text"));
    EXPECT_EQ(TextAt(kTower + "/Text"), TowerJumpTutorial::kLeftText);
    EXPECT_TRUE(Active(kTower + "/LeftSide"));
    EXPECT_TRUE(Active(kTower + "/HandBlock/Hand"));
    EXPECT_TRUE(Active(kTower + "/Anchor/SoftMask"));
    EXPECT_TRUE(Tower().leftTutorialEnabled());
    EXPECT_TRUE(Data().GameModesService().IsModePlayed(GameMode::TowerJump));

    Tap(Width() * 0.75f, Height() * 0.5f);
    EXPECT_EQ(Kicks(), 0u);
    EXPECT_TRUE(Active(kTower + "/Text"));
    Tap(Width() * 0.25f, Height() * 0.5f);
    ASSERT_EQ(Kicks(), 1u);
    EXPECT_EQ(Events("kick")[0]["direction"], "backward");
    EXPECT_FALSE(Active(kTower + "/Text"));
    EXPECT_FALSE(Active(kTower + "/LeftSide"));
    EXPECT_FALSE(Tower().leftTutorialEnabled());
}

TEST_F(TutorialsTest, TheSideHintsSetTheirFlagAndTextAndTheStarHintPassesTheTutorial) {
    PrepareTower(1);
    struct Hint {
        void (TowerJumpTutorial::*show)();
        const char* text;
        const char* side;
        bool left, right;
    } hints[] = {
        {&TowerJumpTutorial::ShowLeftTutorial, TowerJumpTutorial::kLeftText, "/LeftSide", true,
         false},
        {&TowerJumpTutorial::ShowRightTutorial, TowerJumpTutorial::kRightText, "/RightSide", false,
         true},
        {&TowerJumpTutorial::ShowOffScreenTutorial, TowerJumpTutorial::kOffScreenText, "/RightSide",
         false, true},
    };
    for (const Hint& h : hints) {
        SCOPED_TRACE(h.text);
        (Tower().*h.show)();
        EXPECT_EQ(TextAt(kTower + "/Text"), h.text);
        EXPECT_TRUE(Active(kTower + h.side));
        EXPECT_EQ(Tower().leftTutorialEnabled(), h.left);
        EXPECT_EQ(Tower().rightTutorialEnabled(), h.right);
        EXPECT_FALSE(Active(kTower + "/TapToContinue"));
        Tower().DisableTutorial();
        EXPECT_FALSE(Active(kTower + h.side));
        EXPECT_FALSE(Active(kTower + "/Anchor/SoftMask"));
    }
    // The star hint: no hand, "tap to continue", and the tutorial is passed even if the level is
    // then lost; the next preparation of level 1 plays without it.
    Tower().ShowCoinTutorial({1, 2, 0});
    EXPECT_EQ(TextAt(kTower + "/Text"), TowerJumpTutorial::kCoinText);
    EXPECT_FALSE(Active(kTower + "/HandBlock/Hand"));
    EXPECT_TRUE(Active(kTower + "/TapToContinue"));
    EXPECT_TRUE(Data().TowerJumpMode().TowerJumpTutorialPassed());
    PrepareTower(1);
    EXPECT_FALSE(TowerJumpTutorial::TutorialEnabled());
    Tap(Width() * 0.75f, Height() * 0.5f);
    EXPECT_EQ(Kicks(), 1u);
    // Shown again when its flag says so.
    Data().TowerJumpMode().SetTowerJumpTutorialPassed(false);
    PrepareTower(1);
    EXPECT_TRUE(TowerJumpTutorial::TutorialEnabled());
    PrepareTower(2);
    EXPECT_FALSE(TowerJumpTutorial::TutorialEnabled());
}

// The double-jump overlay goes to the bottle's screen point in canvas units and the next kick
// closes it.
TEST_F(TutorialsTest, TheDoubleJumpOverlayShowsAtTheBottleAndTheNextKickClosesIt) {
    ASSERT_TRUE(Click(kMenu + "/PlayButton"));
    Frames(10);
    Bottle().Freeze();
    DoubleJumpTutorial::ShowDoubleJumpTutorial().Invoke(true);
    ASSERT_TRUE(Double().IsShown());
    EXPECT_TRUE(Active(kDouble + "/Anchor/SoftMask"));
    ICameraRig& camera = container.Resolve<ICameraRig>();
    const auto screen = camera.WorldToScreenPoint(Bottle().transform().Position());
    ASSERT_TRUE(screen.has_value());
    const float scale = Canvas::ComputeScaleFactor(Width(), Height(), 0.5f);
    const Vector2 at = Double().rectTransform->AnchoredPosition();
    EXPECT_NEAR(at.x, screen->x / scale, 0.01f);
    EXPECT_NEAR(at.y, screen->y / scale, 0.01f);
    Tap(Width() * 0.75f, Height() * 0.5f);
    EXPECT_FALSE(Double().IsShown());
    EXPECT_FALSE(Active(kDouble + "/Anchor/SoftMask"));
}

// The overlay listens only while enabled, once, and keeps a single pulse however often it is
// enabled; created and destroyed many times it leaves nothing behind that could call it.
TEST_F(TutorialsTest, TheDoubleJumpOverlayListensWhileEnabledAndNeverStacksItsPulse) {
    DoubleJumpTutorial& overlay = Double();
    const size_t tweens = engine.Tweens().ActiveCount();
    for (int i = 0; i < 5; ++i) {
        overlay.SetEnabled(false);
        EXPECT_FALSE(DoubleJumpTutorial::ShowDoubleJumpTutorial().HasListeners());
        overlay.SetEnabled(true);
        Frames(1);
    }
    EXPECT_EQ(engine.Tweens().ActiveCount(), tweens);
    EXPECT_TRUE(overlay.Pulse().IsActive());
    int shown = 0;
    auto probe = DoubleJumpTutorial::ShowDoubleJumpTutorial().Add([&](bool) { ++shown; });
    DoubleJumpTutorial::ShowDoubleJumpTutorial().Invoke(false);
    EXPECT_EQ(shown, 1);
    probe.Disconnect();

    GameObject& holder = *engine.GetScene().Find("UI/Tutorials");
    engine.GetScene().Destroy(overlay.gameObject());
    Frames(1);
    EXPECT_FALSE(DoubleJumpTutorial::ShowDoubleJumpTutorial().HasListeners());
    const size_t left = engine.Tweens().ActiveCount();
    for (int i = 0; i < 50; ++i) {
        GameObject& go = container.InstantiateWith(
            [](Container& c, Transform* parent) -> GameObject& {
                GameObject& o = c.GetScene().CreateGameObject("Probe", parent);
                GameObject& hand = c.GetScene().CreateGameObject("Hand", &o.transform());
                DoubleJumpTutorial& t = o.AddComponent<DoubleJumpTutorial>();
                t.handObj = &hand;
                t.handRect = &hand.transform();
                return o;
            },
            &holder.transform());
        Frames(1);
        DoubleJumpTutorial::ShowDoubleJumpTutorial().Invoke(i % 2 == 0);
        engine.GetScene().Destroy(go);
        Frames(1);
        DoubleJumpTutorial::ShowDoubleJumpTutorial().Invoke(true);
    }
    EXPECT_FALSE(DoubleJumpTutorial::ShowDoubleJumpTutorial().HasListeners());
    EXPECT_LE(engine.Tweens().ActiveCount(), left);
}

}  // namespace
}  // namespace bh
