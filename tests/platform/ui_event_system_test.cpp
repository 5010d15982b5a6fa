/*
 * Checks which element takes a pointer press when several overlap, when press and release make a
 * click, and how queued input arrives. Each test calls Build first; the handlers it connects
 * append names to log, which shows who reacted and in what order. Input goes in as whole taps, as
 * separate pointer phases through ProcessPointer, or through the engine's input queue, which the
 * next Tick handles.
 */
#include "platform/ui_event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/ui_fixture.h"

namespace bh {
namespace {

class EventSystemTest : public test::UiFixture {
  public:
    // Two overlapping buttons (B drawn over A), an invisible backdrop under everything.
    void Build() {
        // Creation order matters: later siblings lie on top, so the backdrop comes first and B
        // last. A spans x from -200 to 200 and B from -100 to 300, so (50, 0) is over both, (-150,
        // 0) over A alone and (250, 0) over B alone.
        backdrop = &CreateUiObject(h.scene, "Backdrop", Root()).AddComponent<GameplayBackdrop>();
        backdrop->GetRectTransform()->Stretch();
        a = &MakeButton("A", nullptr, {0, 0}, {400, 400});
        b = &MakeButton("B", nullptr, {100, 0}, {400, 400});
        conns.Add(a->onClick.Add([this] { log.push_back("A"); }));
        conns.Add(b->onClick.Add([this] { log.push_back("B"); }));
        conns.Add(backdrop->onPointerDown.Add(
            [this](const PointerEventData&) { log.push_back("backdrop"); }));
    }
    std::vector<std::string> TapAndTake(Vector2 p) {
        Tap(p);
        return std::exchange(log, {});
    }
    Button* a = nullptr;
    Button* b = nullptr;
    GameplayBackdrop* backdrop = nullptr;
    std::vector<std::string> log;
    ConnectionBag conns;
};

using Log = std::vector<std::string>;

TEST_F(EventSystemTest, TopmostTargetTakesThePressAndGroupsBlockOrPassInput) {
    Build();
    struct Row {
        const char* name;
        std::function<void(EventSystemTest&)> setup;
        Vector2 at;
        Log expected;
    };
    // An empty expected log means the press was swallowed: a B that blocks but cannot interact
    // still hides A and the backdrop, while a B that passes input, is no raycast target or is
    // inactive leaves the press to A.
    std::vector<Row> rows{
        {"overlap goes to the later sibling", [](EventSystemTest&) {}, {50, 0}, {"B"}},
        {"only A under the pointer", [](EventSystemTest&) {}, {-150, 0}, {"A"}},
        {"nothing but the backdrop", [](EventSystemTest&) {}, {0, 700}, {"backdrop"}},
        {"B passes input",
         [](EventSystemTest& t) {
             t.b->gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
         },
         {50, 0},
         {"A"}},
        {"B blocks but is not interactable",
         [](EventSystemTest& t) {
             t.b->gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
         },
         {50, 0},
         {}},
        {"B's image is not a raycast target",
         [](EventSystemTest& t) { t.b->GetComponent<Image>()->SetRaycastTarget(false); },
         {50, 0},
         {"A"}},
        {"B switched off",
         [](EventSystemTest& t) { t.b->gameObject().SetActive(false); },
         {50, 0},
         {"A"}},
        {"A not interactable, B not there",
         [](EventSystemTest& t) {
             t.b->gameObject().SetActive(false);
             t.a->SetInteractable(false);
         },
         {50, 0},
         {}},
    };
    for (const Row& r : rows) {
        // Undo the previous row's changes.
        for (auto* g : b->gameObject().GetComponents<CanvasGroup>()) {
            h.scene.Destroy(*g);
        }
        // All rows share the same widgets, so the destroyed groups must be gone before the next
        // setup or they would go on changing how B takes input.
        h.engine.Tick();
        b->gameObject().SetActive(true);
        b->GetComponent<Image>()->SetRaycastTarget(true);
        a->SetInteractable(true);
        r.setup(*this);
        EXPECT_EQ(TapAndTake(r.at), r.expected) << r.name;
    }
}

TEST_F(EventSystemTest, ParentGroupThatPassesInputLetsHitsReachWhatLiesBelow) {
    Build();
    GameObject& overlay = CreateUiObject(h.scene, "Overlay", Root());
    overlay.GetComponent<RectTransform>()->Stretch();
    auto& group = overlay.AddComponent<CanvasGroup>();
    Button& c = MakeButton("C", &overlay.transform(), {50, 0}, {100, 100});
    conns.Add(c.onClick.Add([this] { log.push_back("C"); }));
    EXPECT_EQ(TapAndTake({50, 0}), (Log{"C"}));
    // The overlay was made after A and B, so C covered them at this point. The group sits on the
    // parent, yet its setting takes C out of the hit test too.
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(TapAndTake({50, 0}), (Log{"B"}));
}

// A press meets the layout of the moment: an element moved, resized or shown since the last
// pass is hit where it now is, without a frame in between.
TEST_F(EventSystemTest, APressMeetsWhatChangedSinceTheLastPass) {
    Build();
    h.engine.Tick();
    // 540 x 960: half a screen pixel per canvas unit, the canvas centre at (270, 480).
    auto at = [](Vector2 canvasPoint) { return Vector2{270, 480} + canvasPoint * 0.5f; };
    // Calls EventSystem::Tap directly, since the fixture's Tap goes through ScreenOf, which runs
    // UpdateLayout before the press and would hide a stale layout. With the formula above, (-150,
    // 0) becomes (195, 480).
    auto tap = [&](Vector2 canvasPoint) {
        events->Tap(at(canvasPoint));
        return std::exchange(log, {});
    };
    ASSERT_EQ(tap({-150, 0}), (Log{"A"}));
    struct Step {
        const char* what;
        std::function<void()> change;
        Vector2 at;
        Log expected;
    };
    // The steps build on each other: A moves to y = 600, widens to x from -500 to 500 so that -450
    // is inside, then drops by 1200 to y = -600 through its local position.
    const Step steps[] = {
        {"moved away",
         [&] {
             a->GetComponent<RectTransform>()->SetAnchoredPosition({0, 600});
         },
         {-150, 0},
         {"backdrop"}},
        {"moved there", [] {}, {0, 600}, {"A"}},
        {"grown",
         [&] {
             a->GetComponent<RectTransform>()->SetSizeDelta({1000, 400});
         },
         {-450, 600},
         {"A"}},
        {"moved as a tween does",
         [&] {
             Vector3 p = a->transform().LocalPosition();
             a->transform().SetLocalPosition({p.x, p.y - 1200, p.z});
         },
         {-450, -600},
         {"A"}},
        {"B hidden", [&] { b->gameObject().SetActive(false); }, {250, 0}, {"backdrop"}},
        {"B shown", [&] { b->gameObject().SetActive(true); }, {250, 0}, {"B"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(tap(step.at), step.expected) << step.what;
    }
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedElementAndNoDrag) {
    Build();
    Vector2 onB = ScreenOf({150, 0});
    events->ProcessPointer({PointerPhase::Down, onB});
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(b->GetComponent<Image>()->Tint(), b->pressedColor);
    events->ProcessPointer({PointerPhase::Up, ScreenOf({0, 700})});  // released off the button
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(b->IsPressed());

    // Dragging on a plain button still clicks when released over it (no drag handler).
    events->ProcessPointer({PointerPhase::Down, onB});
    // 30 pixels are 60 canvas units at this scale, so the pointer goes from x = 150 to 210 and
    // stays inside B, which ends at 300.
    events->ProcessPointer({PointerPhase::Move, onB + Vector2{30, 0}});
    events->ProcessPointer({PointerPhase::Up, onB + Vector2{30, 0}});
    EXPECT_EQ(std::exchange(log, {}), (Log{"B"}));
}

TEST_F(EventSystemTest, InputQueueReachesTheEventSystemAndEscapeIsTheBackEvent) {
    Build();
    int backs = 0;
    conns.Add(events->onBack.Add([&] { ++backs; }));
    Input& in = h.engine.GetInput();
    in.QueuePointer({PointerPhase::Down, ScreenOf({-150, 0})});
    in.QueuePointer({PointerPhase::Up, ScreenOf({-150, 0})});
    in.QueueKey({"Escape", true});
    in.QueueKey({"Escape", false});
    // One tick handles the whole queue, so a press and release within the same frame still make a
    // click. The key's down and up together raise onBack once.
    h.engine.Tick();
    EXPECT_EQ(log, (Log{"A"}));
    EXPECT_EQ(backs, 1);
}

TEST_F(EventSystemTest, ButtonDestroyedWhilePressedIsDroppedAndScriptsClickByPath) {
    Build();
    events->ProcessPointer({PointerPhase::Down, ScreenOf({150, 0})});
    h.scene.Destroy(b->gameObject());
    // From this tick on b dangles and must not be used; the release below has to find no pressed
    // element left.
    h.engine.Tick();
    events->ProcessPointer(
        {PointerPhase::Up, ScreenOf({150, 0})});  // no call into the freed button
    EXPECT_TRUE(log.empty());

    // The headless runner clicks through IClickable on the object at a path.
    GameObject* target = h.scene.Find("Canvas/A");
    ASSERT_NE(target, nullptr);
    auto* clickable = dynamic_cast<IClickable*>(target->GetComponent<Button>());
    ASSERT_TRUE(clickable->IsClickable());
    clickable->OnClick();
    a->SetInteractable(false);
    EXPECT_FALSE(clickable->IsClickable());
    // A direct OnClick honours the interactable state as well: the log keeps just the entry from
    // the first call.
    clickable->OnClick();
    EXPECT_EQ(log, (Log{"A"}));
}

}  // namespace
}  // namespace bh
