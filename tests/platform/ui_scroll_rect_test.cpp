#include "platform/ui_scroll_rect.h"

#include <gtest/gtest.h>

#include "platform/ui_fixture.h"

namespace bh {
namespace {

// A 600-unit view over 2000 units of content with a button at its top.
class ScrollRectTest : public test::UiFixture {
  public:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& view = Box("View", nullptr, {0, 0}, {500, 600});
        view.AddComponent<Image>();  // takes the drags between the buttons
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& content = CreateUiObject(h.scene, "Content", &view.transform());
        auto* rect = content.GetComponent<RectTransform>();
        rect->Place({0.5f, 1}, {0, 0}, {500, 2000});
        rect->SetPivot({0.5f, 1});
        scroll->content = Handle<RectTransform>(rect);
        button = &MakeButton("Button", &content.transform(), {0, 900}, {300, 100});
        clicks = 0;
        conns.Add(button->onClick.Add([this] { ++clicks; }));
        h.engine.Tick();
    }
    // A drag by `dy` canvas units (up is positive) from `from` over `frames` frames, `hold`
    // frames held still, then the release.
    void Drag(Vector2 from, float dy, int frames, int hold) {
        Vector2 p = ScreenOf(from);
        float step = dy * canvas->ScaleFactor() / float(frames);
        events->ProcessPointer({PointerPhase::Down, p});
        for (int i = 1; i <= frames; ++i) {
            h.engine.Tick();
            events->ProcessPointer({PointerPhase::Move, p + Vector2{0, step * float(i)}});
        }
        for (int i = 0; i < hold; ++i) {
            h.engine.Tick();
        }
        events->ProcessPointer({PointerPhase::Up, p + Vector2{0, step * float(frames)}});
    }
    void Settle() {
        for (int i = 0; i < 600 && scroll->IsMoving(); ++i) {
            h.engine.Tick();
        }
    }

    ScrollRect* scroll = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    ConnectionBag conns;
};

TEST_F(ScrollRectTest, ADragMovesTheContentWithThePointerWithinItsEnds) {
    EXPECT_FLOAT_EQ(scroll->ScrollSize(), 1400);
    Drag({0, 0}, 300, 10, 20);
    Settle();
    EXPECT_NEAR(scroll->ScrollPosition(), 300, 1);
    EXPECT_NEAR(scroll->content.Get()->AnchoredPosition().y, 300, 1);
    Drag({0, -200}, 2000, 10, 20);  // past the end
    Settle();
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 1400);
    Drag({0, 200}, -3000, 10, 20);  // back past the top
    Settle();
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 0);
    // Content that fits does not move.
    scroll->content.Get()->SetSizeDelta({500, 400});
    Drag({0, 0}, 300, 10, 20);
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 0);
}

TEST_F(ScrollRectTest, AFlickGlidesOnAndStopsAHeldDragDoesNot) {
    Drag({0, 0}, 200, 4, 0);
    const float released = scroll->ScrollPosition();
    EXPECT_TRUE(scroll->IsMoving());
    Settle();
    EXPECT_FALSE(scroll->IsMoving());
    EXPECT_GT(scroll->ScrollPosition(), released + 50);

    const float before = scroll->ScrollPosition();
    Drag({0, 0}, -200, 4, 30);
    Settle();
    EXPECT_NEAR(scroll->ScrollPosition(), before - 200, 15);

    // A press stops a glide where it is.
    Drag({0, 0}, 300, 3, 0);
    h.engine.Tick();
    events->ProcessPointer({PointerPhase::Down, ScreenOf({0, 0})});
    const float stopped = scroll->ScrollPosition();
    for (int i = 0; i < 10; ++i) {
        h.engine.Tick();
    }
    events->ProcessPointer({PointerPhase::Up, ScreenOf({0, 0})});
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), stopped);
}

TEST_F(ScrollRectTest, APressOnAButtonThatBecomesADragScrollsAndClicksNothing) {
    const Vector2 onButton{0, 200};  // the button's place in the view (canvas units)
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    Drag(onButton, -150, 8, 10);
    EXPECT_EQ(clicks, 1);
    // The content cannot go above its top, so the drag down left it there; one up moves it.
    Drag(onButton, 150, 8, 10);
    Settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(scroll->ScrollPosition(), 150, 1);
    // The button moved up with the content, out of the view: a tap there finds no button.
    Drag({0, 0}, 400, 8, 10);
    Settle();
    Tap({0, 280});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace bh
