/*
 * Checks how a canvas turns anchors, pivots, sizes, layout groups and the screen size into pixel
 * rectangles, when it runs a layout pass, how buttons get their tint and what lands in the draw
 * list. Apart from the scale-factor table, the tests build boxes in the fixture's scene, change
 * something, and then run a pass directly with UpdateLayout or a whole frame with Tick. Results
 * are compared with pixels worked out from ScaleFactor or ScreenOf. Passes are counted as
 * differences around a change, because direct calls and helpers can run passes too. In the Step
 * tables a change starts from what the earlier ones left, so the order of the steps matters.
 */
#include "platform/ui_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui_fixture.h"

namespace bh {
namespace {

using test::UiFixture;

// The factor is the geometric blend of width / 1080 and height / 1920, with match as the weight of
// the height. For 1080 x 2400 the ratios are 1 and 1.25: match 0 gives 1, match 1 gives 1.25, and
// 0.5 gives sqrt(1.25), about 1.118, where a plain average would give 1.125.
TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Row {
        float w, h, match, expected;
    };
    // The first two sizes have the same shape as 1080 x 1920, so both ratios agree and match has
    // no influence. The last one has two different ratios, about 1.422 and 1.067, which blend to
    // about 1.232.
    for (Row r :
         {Row{540, 960, 0.5f, 0.5f}, Row{1080, 1920, 0.5f, 1.0f}, Row{1080, 2400, 0.0f, 1.0f},
          Row{1080, 2400, 1.0f, 1.25f}, Row{1080, 2400, 0.5f, std::sqrt(1.25f)},
          Row{1536, 2048, 0.5f, std::sqrt((1536.0f / 1080) * (2048.0f / 1920))}}) {
        EXPECT_NEAR(Canvas::ComputeScaleFactor(r.w, r.h, r.match), r.expected, 1e-5f)
            << r.w << "x" << r.h << " match " << r.match;
    }
}

// TEST_F takes the suite's name from the fixture class, so this empty subclass names the layout
// tests. A new fixture object is made for each test, so nothing carries over between them.
class RectLayout : public UiFixture {};

TEST_F(RectLayout, AnchorsAndPivotPlaceElementsAtTwoScreenSizes) {
    // A 200 x 100 badge pinned 50 units from the top-right corner, and a bar stretched along the
    // bottom with 20-unit insets and a height of 80.
    GameObject& badge = CreateUiObject(h.scene, "Badge", Root());
    auto* b = badge.GetComponent<RectTransform>();
    // Anchor and pivot are both the top-right corner, so the offset of -50 is directly the gap
    // between the badge's corner and the screen's.
    b->Place({1, 1}, {-50, -50}, {200, 100}, {1, 1});
    GameObject& bar = CreateUiObject(h.scene, "Bar", Root());
    auto* r = bar.GetComponent<RectTransform>();
    // The anchors lie apart in x and together in y. So the size delta's x is added to the parent's
    // width (-40 makes the bar 40 units narrower), while its y is the height itself. With the
    // pivot in the middle of the width, those 40 units split into 20 on either side.
    r->SetAnchors({0, 0}, {1, 0});
    r->SetPivot({0.5f, 0});
    r->SetSizeDelta({-40, 80});
    r->SetAnchoredPosition({0, 20});

    struct Row {
        int w, hgt;
    };
    // At 540 x 960 the scale is 0.5 whatever the match, so the badge should end at x 515 and y 935
    // and measure 100 x 50 pixels, and the bar should run from x 10 to 530. The second size has
    // another shape, so an element tied to the wrong edge shows up there.
    for (Row row : {Row{540, 960}, Row{1080, 2400}}) {
        SetScreen(row.w, row.hgt);
        canvas->UpdateLayout();
        // Read after the layout, since the factor depends on the screen set just above.
        float s = canvas->ScaleFactor();
        Rect br = b->ScreenRect();
        EXPECT_NEAR(br.XMax(), float(row.w) - 50 * s, 1e-3f);
        EXPECT_NEAR(br.YMax(), float(row.hgt) - 50 * s, 1e-3f);
        EXPECT_NEAR(br.width, 200 * s, 1e-3f);
        EXPECT_NEAR(br.height, 100 * s, 1e-3f);
        Rect rr = r->ScreenRect();
        EXPECT_NEAR(rr.x, 20 * s, 1e-3f);
        EXPECT_NEAR(rr.XMax(), float(row.w) - 20 * s, 1e-3f);
        EXPECT_NEAR(rr.y, 20 * s, 1e-3f);
        EXPECT_NEAR(rr.height, 80 * s, 1e-3f);
    }
}

TEST_F(RectLayout, ChildrenFollowParentScaleAndTransformTweensMoveTheAnchoredPosition) {
    GameObject& panel = Box("Panel", nullptr, {0, 0}, {400, 400});
    GameObject& child = CreateUiObject(h.scene, "Child", &panel.transform());
    auto* c = child.GetComponent<RectTransform>();
    c->Place({1, 1}, {0, 0}, {100, 100}, {1, 1});  // top-right corner of the panel
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    canvas->UpdateLayout();
    // The panel spans canvas -100..100 after scaling; its top-right child ends at (100, 100).
    EXPECT_NEAR(c->ScreenRect().XMax(), ScreenOf({100, 100}).x, 1e-3f);
    EXPECT_NEAR(c->ScreenRect().YMax(), ScreenOf({100, 100}).y, 1e-3f);

    // Moving the Transform (as a tween does) shifts the anchored position, and the layout keeps it.
    Vector3 p = child.transform().LocalPosition();
    // The move is in the panel's units, so the panel's scale of 0.5 does not enter into it: 30
    // units down turns the anchored position (0, 0) into (0, -30). A layout that took its own last
    // result as the truth would put the child back.
    child.transform().SetLocalPosition({p.x, p.y - 30, p.z});
    canvas->UpdateLayout();
    EXPECT_EQ(c->AnchoredPosition(), (Vector2{0, -30}));
    EXPECT_NEAR(child.transform().LocalPosition().y, p.y - 30, 1e-4f);
}

// The frame's layout pass runs when something it reads changed, and only then; each kind of
// change shows in the next frame's result.
TEST_F(RectLayout, FrameLayoutRunsOnlyAfterAChangeAndSeesEachKind) {
    GameObject& panel = Box("Panel", nullptr, {0, 0}, {400, 400});
    GameObject& child = Box("Child", &panel.transform(), {0, 0}, {100, 100});
    // Starts inactive, so that activating it can be a step of its own further down.
    GameObject& later = Box("Later", &panel.transform(), {-100, 0}, {50, 50});
    later.SetActive(false);
    auto* c = child.GetComponent<RectTransform>();
    auto* l = later.GetComponent<RectTransform>();
    // Building the tree asks for a pass; this frame takes it, and the count that follows is the
    // baseline.
    h.engine.Tick();
    const uint64_t settled = canvas->LayoutPasses();
    h.engine.Tick();
    h.engine.Tick();
    EXPECT_EQ(canvas->LayoutPasses(), settled) << "nothing changed, no pass";

    // `change` is applied before a frame and `seen` tells afterwards whether its result reached
    // the layout. Counting passes alone would not notice a pass that skipped the changed element.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<bool()> seen;
    };
    const Step steps[] = {
        {"anchored position",
         [&] {
             c->SetAnchoredPosition({40, 0});
         },
         [&] {
             return std::fabs(c->ScreenRect().Center().x - ScreenOf({40, 0}).x) < 1e-3f;
         }},
        {"size",
         [&] {
             c->SetSizeDelta({200, 100});
         },
         [&] { return std::fabs(c->Width() - 200) < 1e-3f; }},
        {"transform moved as a tween does",
         [&] {
             // Builds on the first step: x is still 40 from there, and the 30 units added to the
             // local y must come back as an anchored position of (40, 30).
             Vector3 p = child.transform().LocalPosition();
             child.transform().SetLocalPosition({p.x, p.y + 30, p.z});
         },
         [&] {
             return c->AnchoredPosition() == Vector2{40, 30};
         }},
        {"parent scaled",
         [&] {
             panel.transform().SetLocalScale({0.5f, 0.5f, 1});
         },
         [&] {
             // The child is 200 wide since the size step and its parent is now halved, which
             // leaves 100 canvas units. The difference of two ScreenOf points turns that length
             // into pixels without the canvas's origin.
             return std::fabs(c->ScreenRect().width - ScreenOf({100, 0}).x + ScreenOf({0, 0}).x) <
                    1e-3f;
         }},
        {"child activated", [&] { later.SetActive(true); },
         [&] {
             // Later sits at x -100 in a panel that was scaled to 0.5 one step before, hence -50
             // on the canvas.
             return std::fabs(l->ScreenRect().Center().x - ScreenOf({-50, 0}).x) < 1e-3f;
         }},
        {"screen", [&] { SetScreen(1080, 1920); },
         [&] { return std::fabs(canvas->ScaleFactor() - 1.0f) < 1e-6f; }},
    };
    for (const Step& step : steps) {
        // Taken anew for each step, so passes run by an earlier `seen` are not charged to this
        // change.
        const uint64_t before = canvas->LayoutPasses();
        step.change();
        h.engine.Tick();
        EXPECT_EQ(canvas->LayoutPasses(), before + 1) << step.what;
        EXPECT_TRUE(step.seen()) << step.what;  // may lay out by itself (ScreenOf)
        // Counted again because `seen` may have run a pass; the frame below must add nothing to
        // this number.
        const uint64_t seen = canvas->LayoutPasses();
        h.engine.Tick();
        EXPECT_EQ(canvas->LayoutPasses(), seen) << step.what << ": one pass, then none";
    }
}

// A hidden window that animates its content every frame (a spinning glow) costs no layout
// pass; shown again, it is laid out with what changed while it was hidden.
TEST_F(RectLayout, HiddenElementsMovingCostNoPassAndShowWhereTheyWent) {
    GameObject& window = Box("Window", nullptr, {0, 0}, {400, 400});
    GameObject& glow = Box("Glow", &window.transform(), {0, 0}, {100, 100});
    auto* g = glow.GetComponent<RectTransform>();
    h.engine.Tick();
    window.SetActive(false);
    // Hiding the window is itself a change, so a frame goes by before the baseline is taken.
    h.engine.Tick();
    const uint64_t settled = canvas->LayoutPasses();
    for (int frame = 1; frame <= 3; ++frame) {
        Vector3 p = glow.transform().LocalPosition();
        // Three frames of 10 units leave the glow at x 30, the place checked once the window is
        // shown. The rotation differs from frame to frame as well, so both kinds of pose change
        // are shown to be free while hidden.
        glow.transform().SetLocalPosition({p.x + 10, p.y, p.z});
        glow.transform().SetLocalRotation(Quaternion::Euler(0, 0, 10.0f * float(frame)));
        h.engine.Tick();
    }
    EXPECT_EQ(canvas->LayoutPasses(), settled);

    window.SetActive(true);
    h.engine.Tick();
    // One pass covers both the activation and the moves that piled up before it.
    EXPECT_EQ(canvas->LayoutPasses(), settled + 1);
    EXPECT_NEAR(g->ScreenRect().Center().x, ScreenOf({30, 0}).x, 1e-3f);
}

// An element that moved while hidden stops costing passes; however it is shown again (its
// window activated, itself activated, moved out to a shown parent, or its hidden window moved
// under a shown one), its next move is laid out again, and to where it went.
TEST_F(RectLayout, ElementsShownAgainAfterMovingHiddenAreLaidOutWhenTheyMove) {
    // References to one case's objects, handed to the lambdas because the table is written before
    // the objects exist. They are valid until the case destroys its trees at the end of the loop
    // body.
    struct Objects {
        GameObject& shown;
        GameObject& holder;
        GameObject& window;
        GameObject& glow;
    };
    struct Case {
        const char* how;
        // Picks the object to deactivate, which is not always the glow: its window or the holder
        // two levels up hides it just as well, and `show` has to undo or escape exactly that one.
        std::function<GameObject&(Objects&)> hidden;  // the inactive one
        std::function<void(Objects&)> show;
    };
    const Case cases[] = {
        {"window activated", [](Objects& o) -> GameObject& { return o.window; },
         [](Objects& o) { o.window.SetActive(true); }},
        {"itself activated", [](Objects& o) -> GameObject& { return o.glow; },
         [](Objects& o) { o.glow.SetActive(true); }},
        {"moved under a shown parent", [](Objects& o) -> GameObject& { return o.window; },
         [](Objects& o) { o.glow.transform().SetParent(&o.shown.transform(), false); }},
        {"its window moved under a shown parent",
         [](Objects& o) -> GameObject& { return o.holder; },
         [](Objects& o) { o.window.transform().SetParent(&o.shown.transform(), false); }},
    };
    // Each case builds its own tree: the glow in the window, the window in the holder, with Shown
    // beside the holder. All boxes are centred on the canvas, so a local position of the glow is
    // also its canvas position, whichever parent it ends up under.
    for (const Case& c : cases) {
        GameObject& shown = Box("Shown", nullptr, {0, 0}, {400, 400});
        GameObject& holder = Box("Holder", nullptr, {0, 0}, {400, 400});
        GameObject& window = Box("Window", &holder.transform(), {0, 0}, {400, 400});
        Objects o{shown, holder, window, Box("Glow", &window.transform(), {0, 0}, {100, 100})};
        c.hidden(o).SetActive(false);
        h.engine.Tick();
        // Moves the glow in two frames while it is hidden, so that it gets past the point where a
        // move still asks for a pass. That is the state from which showing it must bring it back.
        for (int frame = 0; frame < 2; ++frame) {
            Vector3 p = o.glow.transform().LocalPosition();
            o.glow.transform().SetLocalPosition({p.x + 10, p.y, p.z});
            h.engine.Tick();
        }
        c.show(o);
        // Guards the case itself: if `show` left the glow hidden, the counts below would say
        // nothing about the layout.
        ASSERT_TRUE(o.glow.ActiveInHierarchy()) << c.how;
        h.engine.Tick();
        // The frame just run takes in the showing, so the pass counted next belongs to the new
        // move alone.
        const uint64_t settled = canvas->LayoutPasses();
        o.glow.transform().SetLocalPosition({55, 0, 0});
        h.engine.Tick();
        EXPECT_EQ(canvas->LayoutPasses(), settled + 1) << c.how;
        auto* g = o.glow.GetComponent<RectTransform>();
        EXPECT_NEAR(g->ScreenRect().Center().x, ScreenOf({55, 0}).x, 1e-3f) << c.how;
        // These two roots cover the whole case: wherever `show` moved the glow or its window, it
        // is below one of them. The frame after it separates this case from the next, which uses
        // the same names.
        h.scene.Destroy(shown);
        h.scene.Destroy(holder);
        h.engine.Tick();
    }
}

// Every element's laid-out results below a canvas (active ones, in hierarchy order).
struct LaidOut {
    // Equality is exact, with no tolerance: a partial pass must arrive at the same numbers as a
    // full one, not merely close to them. The local position is kept beside the screen rectangle
    // so that a difference in either is noticed.
    std::string name;
    float x, y, w, h, localX, localY;
    bool operator==(const LaidOut&) const = default;
};
// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// LaidOut's namespace. Without it a failure would print raw bytes.
void PrintTo(const LaidOut& e, std::ostream* os) {
    *os << e.name << " at (" << e.x << ", " << e.y << ") size (" << e.w << ", " << e.h
        << ") local (" << e.localX << ", " << e.localY << ")";
}
// Walks the tree with parents before children, so two trees of the same shape give lists that
// match index by index. An object without a RectTransform adds no entry, but its children are
// still visited.
void CollectLaidOut(const Transform& t, std::vector<LaidOut>& out) {
    const GameObject& go = t.gameObject();
    // Leaves out the whole subtree. ActiveSelf is enough here, because the walk has already passed
    // through the ancestors from the starting point down.
    if (!go.ActiveSelf() || go.IsDestroyed()) {
        return;
    }
    if (auto* rt = go.GetComponent<RectTransform>()) {
        Rect r = rt->ScreenRect();
        out.push_back(
            {go.Name(), r.x, r.y, r.width, r.height, t.LocalPosition().x, t.LocalPosition().y});
    }
    for (const Transform* child : t.Children()) {
        CollectLaidOut(*child, out);
    }
}
// Starts at the canvas's own transform, so if the canvas has a RectTransform it is the first
// entry, ahead of the elements below it.
std::vector<LaidOut> LaidOutBelow(const Canvas& c) {
    std::vector<LaidOut> out;
    CollectLaidOut(c.transform(), out);
    return out;
}

// A frame's pass lays out again only what changed. After each kind of change it must leave
// every element exactly where a pass over the whole tree puts it (a missed mark leaves something
// where it was), and a canvas where nothing changed runs no pass.
TEST_F(RectLayout, FramePassesLayOutWhatChangedAsAWholePassWould) {
    GameObject& panel = Box("Panel", nullptr, {0, 0}, {600, 600});
    GameObject& row = Box("Row", &panel.transform(), {0, 150}, {500, 100});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 10;
    std::vector<GameObject*> items;
    for (const char* name : {"A", "B", "C"}) {
        items.push_back(&Box(name, &row.transform(), {}, {60, 40}));
    }
    auto& element = items[2]->AddComponent<LayoutElement>();
    GameObject& card = Box("Card", &panel.transform(), {-100, -100}, {200, 150});
    GameObject& label = Box("Label", &card.transform(), {0, 0}, {120, 40});
    // Stretched along the card's bottom edge, so the label's width depends on the card's: a change
    // to the card must reach a child whose own settings did not change.
    label.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0});
    Text& text = label.AddComponent<Text>();
    GameObject& hidden = Box("Hidden", &panel.transform(), {200, -200}, {80, 80});
    hidden.SetActive(false);
    GameObject& side = Box("Side", nullptr, {300, 0}, {200, 400});
    Box("SideItem", &side.transform(), {0, 0}, {50, 50});
    // A canvas inside the panel: its own pass has the last word on its tree.
    GameObject& innerRoot = Box("Inner", &panel.transform(), {150, -150}, {200, 200});
    Canvas& inner = innerRoot.AddComponent<Canvas>();
    GameObject& innerItem = Box("InnerItem", &innerRoot.transform(), {10, 10}, {40, 40});
    // Another canvas, which none of the changes touch.
    GameObject& otherRoot = h.scene.CreateGameObject("Other");
    // Serves as a control: its pass count must stay the same through all the steps, which shows
    // that a change is charged to its own canvas.
    Canvas& other = otherRoot.AddComponent<Canvas>();
    CreateUiObject(h.scene, "OtherItem", &otherRoot.transform());
    auto& fader = panel.AddComponent<CanvasGroup>();
    h.engine.Tick();
    h.engine.Tick();

    struct Step {
        const char* what;
        std::function<void()> change;
        bool lays = true;  // whether the change asks for a pass
    };
    // Filled in by the step that creates D, and checked after the loop to show that the step
    // really ran.
    GameObject* added = nullptr;
    // Later steps lean on earlier ones: B is deactivated before it serves as the hidden element
    // that moves, Label goes under Side before Side gets a group, and the group is disabled before
    // it is enabled again. Moving a step can change what it tests.
    const Step steps[] = {
        {"anchored position",
         [&] {
             card.GetComponent<RectTransform>()->SetAnchoredPosition({-90, -80});
         }},
        {"size of a group's child",
         [&] {
             items[1]->GetComponent<RectTransform>()->SetSizeDelta({90, 40});
         }},
        {"anchors",
         [&] {
             card.GetComponent<RectTransform>()->SetAnchors({0, 0}, {0.5f, 0.5f});
         }},
        {"pivot",
         [&] {
             label.GetComponent<RectTransform>()->SetPivot({0, 0});
         }},
        {"a group's child moved as a tween does (the group puts it back)",
         [&] {
             Vector3 p = items[0]->transform().LocalPosition();
             // The group owns its children's places, so this move must still ask for a pass, and
             // that pass overrides it. Were it ignored, A would stay 25 units off while the full
             // pass puts it back.
             items[0]->transform().SetLocalPosition({p.x + 25, p.y - 5, p.z});
         }},
        {"parent scaled",
         [&] {
             panel.transform().SetLocalScale({0.8f, 0.8f, 1});
         }},
        {"rotated", [&] { card.transform().SetLocalRotation(Quaternion::Euler(0, 0, 30)); }},
        {"activated", [&] { hidden.SetActive(true); }},
        {"a group's child deactivated", [&] { items[1]->SetActive(false); }},
        {"re-parented", [&] { label.transform().SetParent(&side.transform(), false); }},
        {"re-ordered in a group", [&] { items[2]->transform().SetSiblingIndex(0); }},
        {"layout element ignores its group", [&] { element.ignoreLayout = true; }},
        {"group spacing", [&] { group.spacing = 30; }},
        {"group disabled, a child resized",
         [&] {
             // With the group off, the new size of A must take effect without the siblings being
             // arranged around it. The next step then needs the group to take up the size that
             // changed in the meantime.
             group.SetEnabled(false);
             items[0]->GetComponent<RectTransform>()->SetSizeDelta({30, 30});
         }},
        {"group enabled again", [&] { group.SetEnabled(true); }},
        {"group added", [&] { side.AddComponent<VerticalLayoutGroup>().spacing = 5; }},
        {"group destroyed", [&] { h.scene.Destroy(*side.GetComponent<VerticalLayoutGroup>()); }},
        {"element created in a group",
         [&] {
             added = &Box("D", &row.transform(), {}, {20, 20});
         }},
        {"group's child destroyed", [&] { h.scene.Destroy(*items[0]); }},
        {"inside the inner canvas",
         [&] {
             innerItem.GetComponent<RectTransform>()->SetSizeDelta({70, 30});
         }},
        {"the inner canvas moved",
         [&] {
             innerRoot.GetComponent<RectTransform>()->SetAnchoredPosition({120, -120});
         }},
        {"canvas match", [&] { canvas->SetMatchWidthOrHeight(1); }},
        {"text", [&] { text.SetText("Changed"); }, false},
        {"canvas group",
         [&] {
             // Alpha and interactability do not affect where things lie, so neither may ask for a
             // pass. The same goes for the text step before it.
             fader.SetInteractable(false);
             fader.SetAlpha(0.5f);
         },
         false},
        {"a hidden element moved",
         [&] {
             // B has been inactive since the step that deactivated it, so moving it changes
             // nothing visible.
             items[1]->GetComponent<RectTransform>()->SetAnchoredPosition({5, 5});
         },
         false},
        {"nothing", [] {}, false},
    };
    for (const Step& step : steps) {
        const uint64_t before = canvas->LayoutPasses();
        const uint64_t otherBefore = other.LayoutPasses();
        step.change();
        h.engine.Tick();
        EXPECT_EQ(canvas->LayoutPasses(), before + (step.lays ? 1 : 0)) << step.what;
        EXPECT_EQ(other.LayoutPasses(), otherBefore) << step.what;
        // The frame's result must be copied before the full passes below, which overwrite it in
        // place.
        const std::vector<LaidOut> frame = LaidOutBelow(*canvas);
        // The outer canvas goes first and the inner one second, the order in which a frame leaves
        // them: the inner pass decides the final places in its own tree.
        canvas->UpdateLayout();
        inner.UpdateLayout();
        const std::vector<LaidOut> whole = LaidOutBelow(*canvas);
        // Stops the test when the sizes differ, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(frame.size(), whole.size()) << step.what;
        for (size_t i = 0; i < frame.size(); ++i) {
            EXPECT_EQ(frame[i], whole[i]) << step.what;
        }
        // Taken after the direct UpdateLayout, so that pass is not mistaken for one of the next
        // frame's.
        const uint64_t settled = canvas->LayoutPasses();
        h.engine.Tick();
        EXPECT_EQ(canvas->LayoutPasses(), settled) << step.what << ": then no pass";
    }
    ASSERT_NE(added, nullptr);
}

// A copy of an element's tree made from its settings alone (anchors, pivot, position, size,
// safe-area fit, local rotation and scale), under `parent`.
void CopyTree(Scene& scene, const RectTransform& from, Transform& parent) {
    GameObject& go = CreateUiObject(scene, from.gameObject().Name(), &parent);
    auto* rt = go.GetComponent<RectTransform>();
    rt->SetAnchors(from.AnchorMin(), from.AnchorMax());
    rt->SetPivot(from.Pivot());
    rt->SetSizeDelta(from.SizeDelta());
    rt->SetAnchoredPosition(from.AnchoredPosition());
    rt->SetFitSafeArea(from.FitSafeArea());
    // Rotation and scale are settings, but the local position is a result of the layout. Copying
    // it too would carry a wrong place over into the tree that is meant to expose it.
    go.transform().SetLocalRotation(from.transform().LocalRotation());
    go.transform().SetLocalScale(from.transform().LocalScale());
    for (const Transform* child : from.transform().Children()) {
        if (const auto* c = child->gameObject().GetComponent<RectTransform>();
            c && child->gameObject().ActiveSelf()) {
            CopyTree(scene, *c, go.transform());
        }
    }
}

// What a pass keeps from the last one (an element's size and place when nothing it reads
// changed, its mapping into the parent while its pose stays) is what it would work out again:
// after each kind of change, in frames and in a hit's pass, every element is exactly where a
// fresh copy of the tree, laid out once, puts it.
TEST_F(RectLayout, WhatPassesKeepIsWhatAFreshTreeGets) {
    // The safe area leaves 40 pixels free at the bottom and 960 - 40 - 880 = 40 at the top.
    SetScreen(540, 960, Rect{0, 40, 540, 880});
    GameObject& panel = Box("Panel", nullptr, {0, 0}, {600, 700});
    GameObject& card = Box("Card", &panel.transform(), {-100, 50}, {300, 200});
    GameObject& fill = Box("Fill", &card.transform(), {}, {});
    fill.GetComponent<RectTransform>()->Stretch(10, 20, 30, 40);
    GameObject& icon = Box("Icon", &fill.transform(), {20, -10}, {50, 60});
    GameObject& safe = Box("Safe", &panel.transform(), {}, {});
    GameObject& bar = Box("Bar", &safe.transform(), {0, 0}, {100, 30});
    // Tied to the top edge of Safe and stretched across it, so the bar depends on both the width
    // and the top of the safe-area panel once that starts to fit.
    bar.GetComponent<RectTransform>()->SetAnchors({0, 1}, {1, 1});
    GameObject& hidden = Box("Hidden", &fill.transform(), {-20, 10}, {30, 30});
    hidden.GetComponent<RectTransform>()->SetAnchors({0, 0}, {0.5f, 1});
    hidden.SetActive(false);
    // Set by one step and destroyed by a later one. The table runs twice, so the second round
    // fills it again before using it.
    GameObject* made = nullptr;
    auto* p = panel.GetComponent<RectTransform>();
    auto* c = card.GetComponent<RectTransform>();
    auto* f = fill.GetComponent<RectTransform>();
    auto* i = icon.GetComponent<RectTransform>();
    auto* sa = safe.GetComponent<RectTransform>();
    h.engine.Tick();

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The second round starts from the state the first one ended in, on the larger screen and with
    // Icon already under Safe. Some setters then repeat a value that is in place, and the kept
    // results must hold for that as well.
    const Step steps[] = {
        {"anchor min",
         [&] {
             c->SetAnchorMin({0.1f, 0.2f});
         }},
        {"anchor max",
         [&] {
             c->SetAnchorMax({0.6f, 0.9f});
         }},
        {"anchors",
         [&] {
             i->SetAnchors({0, 0}, {0.5f, 1});
         }},
        {"pivot",
         [&] {
             c->SetPivot({0, 1});
         }},
        {"size delta",
         [&] {
             c->SetSizeDelta({40, -20});
         }},
        {"anchored position",
         [&] {
             i->SetAnchoredPosition({-15, 5});
         }},
        {"placed",
         [&] {
             i->Place({1, 0}, {-5, 5}, {70, 20}, {1, 0});
         }},
        {"stretched", [&] { f->Stretch(5, 5, 50, 0); }},
        {"width set", [&] { c->SetWidth(333); }},
        {"height set", [&] { p->SetHeight(650); }},
        {"fits the safe area", [&] { sa->SetFitSafeArea(true); }},
        {"parent rotated", [&] { card.transform().SetLocalRotation(Quaternion::Euler(0, 0, 25)); }},
        {"parent scaled",
         [&] {
             panel.transform().SetLocalScale({0.75f, 1.25f, 1});
         }},
        {"rotated back", [&] { card.transform().SetLocalRotation(Quaternion::Identity()); }},
        {"moved as a tween does",
         [&] {
             // In the first round the icon was placed at (-5, 5), so this must read back as an
             // anchored position of (7, -2). CopyTree takes that value from the element, so a move
             // not carried into it would put the copy elsewhere.
             Vector3 at = icon.transform().LocalPosition();
             icon.transform().SetLocalPosition({at.x + 12, at.y - 7, at.z});
         }},
        {"safe area panel rotated",
         [&] { safe.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90)); }},
        // What the pass keeps of the tree's shape (the children it lays out) follows it.
        {"child created",
         [&] {
             made = &Box("Made", &card.transform(), {30, -30}, {40, 20});
             made->GetComponent<RectTransform>()->SetAnchors({0.2f, 0}, {0.8f, 0.5f});
         }},
        {"hidden child shown", [&] { hidden.SetActive(true); }},
        {"re-parented", [&] { icon.transform().SetParent(&safe.transform(), false); }},
        {"child's parent resized, then the child destroyed",
         [&] {
             // Both happen before the next pass, so Made is marked by its parent's resize and then
             // gone when the layout gets to it.
             c->SetSizeDelta({60, 10});
             h.scene.Destroy(*made);
         }},
        {"screen",
         [&] {
             SetScreen(1080, 2400, Rect{0, 100, 1080, 2200});
         }},
    };
    for (bool byHit : {false, true}) {
        for (const Step& step : steps) {
            const std::string what = std::string(step.what) + (byHit ? " (a hit's pass)" : "");
            step.change();
            if (byHit) {
                // A tap has to find what lies under the point, which needs an up-to-date layout,
                // so the pass runs here and not in a Tick. The test relies on that pass alone to
                // bring the change in.
                events->Tap({1, 1});
            } else {
                h.engine.Tick();
            }
            GameObject& copies = h.scene.CreateGameObject("Copies");
            // A new canvas for each step has no earlier pass to keep anything from, so its one
            // UpdateLayout computes every result from the settings.
            Canvas& fresh = copies.AddComponent<Canvas>();
            CopyTree(h.scene, *p, copies.transform());
            fresh.UpdateLayout();
            const std::vector<LaidOut> kept = LaidOutBelow(*canvas);
            const std::vector<LaidOut> copied = LaidOutBelow(fresh);
            ASSERT_EQ(kept.size(), copied.size()) << what;
            // Entry 0 is the canvas itself in both lists; the two are separate objects and not
            // copies of each other, so comparing them would mean nothing.
            for (size_t k = 1; k < kept.size(); ++k) {  // below the canvases
                EXPECT_EQ(kept[k], copied[k]) << what;
            }
            copies.SetActive(false);
            h.scene.Destroy(copies);
        }
    }
}

// The tint follows whatever it reads: a group above, the button's colours and its graphic's tint.
TEST_F(RectLayout, ButtonTintFollowsGroupsColoursAndOutsideTints) {
    GameObject& panel = Box("Panel", nullptr, {0, 0}, {400, 400});
    auto& group = panel.AddComponent<CanvasGroup>();
    Button& button = MakeButton("Button", &panel.transform(), {0, 0}, {100, 100});
    auto* image = button.GetComponent<Image>();
    h.engine.Tick();
    EXPECT_EQ(image->Tint(), button.normalColor);
    group.SetInteractable(false);
    h.engine.Tick();
    EXPECT_EQ(image->Tint(), button.disabledColor);
    // The colour is a plain field, with no setter to announce the change, so the button has to
    // notice in its frame update that the colour differs from what it last applied.
    button.disabledColor = Color{1, 0, 0, 1};
    h.engine.Tick();
    EXPECT_EQ(image->Tint(), (Color{1, 0, 0, 1}));
    group.SetInteractable(true);
    // The button is interactable again and its graphic is blue from outside; the next frame must
    // settle on the normal colour and not keep the foreign tint.
    image->SetTint(Color{0, 0, 1, 1});  // someone else tints the graphic
    h.engine.Tick();
    EXPECT_EQ(image->Tint(), button.normalColor);
    // The group is switched off before it refuses interaction, so the refusal must not reach the
    // button.
    group.SetEnabled(false);
    group.SetInteractable(false);  // a disabled group has no effect
    h.engine.Tick();
    EXPECT_EQ(image->Tint(), button.normalColor);
}

// Screens set the flag a button already has every frame: the tint is brought up to date at once
// all the same, and a graphic destroyed since the last tint is not read.
TEST_F(RectLayout, SettingTheSameInteractableFlagTintsAtOnce) {
    GameObject& panel = Box("Panel", nullptr, {0, 0}, {400, 400});
    auto& group = panel.AddComponent<CanvasGroup>();
    Button& button = MakeButton("Button", &panel.transform(), {0, 0}, {100, 100});
    auto* image = button.GetComponent<Image>();
    h.engine.Tick();
    image->SetTint(Color{0, 0, 1, 1});
    // The flag is already true, so a setter that returned early on an equal value would leave the
    // graphic blue. No Tick runs between this call and the check, so the call has to do the
    // tinting itself.
    button.SetInteractable(true);
    EXPECT_EQ(image->Tint(), button.normalColor) << "an outside tint";
    group.SetInteractable(false);
    button.SetInteractable(true);
    EXPECT_EQ(image->Tint(), button.disabledColor) << "a group refusing interaction";
    group.SetInteractable(true);
    // Neither new colour is the one in use, so the tint must still be the normal colour. The new
    // red is what the hidden case below expects to find.
    button.pressedColor = Color{0, 1, 0, 1};
    button.disabledColor = Color{1, 0, 0, 1};
    button.SetInteractable(true);
    EXPECT_EQ(image->Tint(), button.normalColor);
    // An inactive button does not count as interactable, even with its own flag set, so the same
    // call now gives the disabled colour. After it is shown again, a frame brings back the normal
    // one.
    button.gameObject().SetActive(false);
    button.SetInteractable(true);
    EXPECT_EQ(image->Tint(), button.disabledColor) << "hidden";
    button.gameObject().SetActive(true);
    h.engine.Tick();
    EXPECT_EQ(image->Tint(), button.normalColor) << "shown again";
    // From here on `image` must not be read. Two frames go by, and then the flag is set in both
    // directions, so a button holding on to the destroyed graphic would touch it.
    h.scene.Destroy(*image);
    h.engine.Tick();
    h.engine.Tick();
    button.SetInteractable(true);
    button.SetInteractable(false);
    EXPECT_FALSE(button.IsInteractable());
}

TEST_F(RectLayout, SafeAreaPanelFollowsTheNotch) {
    // 1080 x 2400 with 100 pixels of notch at the top and 50 at the bottom.
    SetScreen(1080, 2400, Rect{0, 50, 1080, 2250});
    GameObject& safe = CreateUiObject(h.scene, "Safe", Root());
    auto* rt = safe.GetComponent<RectTransform>();
    // The panel takes its rectangle from the safe area: y from 50 to 50 + 2250 = 2300, which is
    // 100 pixels short of the screen's top. TopBar hangs from the panel's upper edge, so it must
    // end at 2300 too and not at 2400.
    rt->SetFitSafeArea(true);
    GameObject& top = CreateUiObject(h.scene, "TopBar", &safe.transform());
    top.GetComponent<RectTransform>()->Place({0.5f, 1}, {0, 0}, {300, 100}, {0.5f, 1});
    canvas->UpdateLayout();
    EXPECT_NEAR(rt->ScreenRect().y, 50, 1e-2f);
    EXPECT_NEAR(rt->ScreenRect().YMax(), 2300, 1e-2f);
    EXPECT_NEAR(top.GetComponent<RectTransform>()->ScreenRect().YMax(), 2300, 1e-2f);
}

TEST_F(RectLayout, LayoutGroupsPlaceActiveChildren) {
    GameObject& row = Box("Row", nullptr, {0, 0}, {500, 100});
    auto& g = row.AddComponent<HorizontalLayoutGroup>();
    g.spacing = 10;
    // In units from the row's left edge, the first item starts at the padding, 20, and the third
    // at 20 + 50 + 10 = 80. Were the inactive one counted, the third would start at 140.
    g.padding.left = 20;
    g.childAlignment = TextAnchor::MiddleLeft;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(Box("Item" + std::to_string(i), &row.transform(), {}, {50, 40})
                            .GetComponent<RectTransform>());
    }
    items[1]->gameObject().SetActive(false);
    canvas->UpdateLayout();
    float s = canvas->ScaleFactor();
    // The row is 500 wide and centred, so its left edge is at canvas x -250.
    float left = ScreenOf({-250, 0}).x;
    EXPECT_NEAR(items[0]->ScreenRect().x, left + 20 * s, 1e-3f);
    EXPECT_NEAR(items[2]->ScreenRect().x, left + 80 * s, 1e-3f);  // the inactive one is skipped
    EXPECT_NEAR(items[2]->ScreenRect().Center().y, ScreenOf({0, 0}).y, 1e-3f);

    // A column whose children share its height and take its width.
    GameObject& col = Box("Col", nullptr, {0, 0}, {200, 400});
    auto& v = col.AddComponent<VerticalLayoutGroup>();
    v.spacing = 20;
    v.padding.top = 10;
    v.padding.bottom = 10;
    // The children's own 10 x 10 size is overridden. Of the 400 units of height, padding takes 20
    // and the gap 20, which leaves 360, or 180 for each of the two. The second one's top is then
    // 10 + 180 + 20 = 210 below the column's, and each is the full 200 wide.
    v.childControlWidth = v.childControlHeight = v.childForceExpandHeight = true;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 2; ++i) {
        rows.push_back(Box("R" + std::to_string(i), &col.transform(), {}, {10, 10})
                           .GetComponent<RectTransform>());
    }
    canvas->UpdateLayout();
    float top = ScreenOf({0, 200}).y;
    EXPECT_NEAR(rows[0]->ScreenRect().YMax(), top - 10 * s, 1e-3f);
    EXPECT_NEAR(rows[1]->ScreenRect().YMax(), top - 210 * s, 1e-3f);
    EXPECT_NEAR(rows[1]->ScreenRect().height, 180 * s, 1e-3f);
    EXPECT_NEAR(rows[1]->ScreenRect().width, 200 * s, 1e-3f);

    GameObject& grid = Box("Grid", nullptr, {0, 0}, {300, 300});
    auto& gg = grid.AddComponent<GridLayoutGroup>();
    gg.cellSize = {100, 100};
    // With two cells to a line, the third starts a new row at the grid's left edge, x -150. Its
    // top is one cell below the grid's: 150 - 100 = 50. The cells' own size of 1 x 1 gives way to
    // cellSize.
    gg.constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) {
        cells.push_back(Box("C" + std::to_string(i), &grid.transform(), {}, {1, 1})
                            .GetComponent<RectTransform>());
    }
    canvas->UpdateLayout();
    EXPECT_NEAR(cells[2]->ScreenRect().x, ScreenOf({-150, 0}).x,
                1e-3f);  // second row, first column
    EXPECT_NEAR(cells[2]->ScreenRect().YMax(), ScreenOf({0, 50}).y, 1e-3f);
    EXPECT_NEAR(cells[1]->ScreenRect().width, 100 * s, 1e-3f);
}

// The pass keeps what it looks up around each element (a group or a canvas on it, its parent's
// rectangle) only while the scene's structure stays: a group added later arranges the children,
// a destroyed one no longer does, a new parent is the one filled, a canvas added inside lays its
// own tree out after the outer pass.
TEST_F(RectLayout, LayoutFollowsGroupsCanvasesAndParentsChangedLater) {
    GameObject& col = Box("Col", nullptr, {0, 0}, {200, 400});
    // A and B start on the same spot, the column's centre, so the effect of adding a group is
    // plain to see.
    auto* a = Box("A", &col.transform(), {}, {100, 50}).GetComponent<RectTransform>();
    auto* b = Box("B", &col.transform(), {}, {100, 50}).GetComponent<RectTransform>();
    GameObject& wide = Box("Wide", nullptr, {0, 0}, {600, 100});
    GameObject& narrow = Box("Narrow", nullptr, {0, 0}, {300, 100});
    auto* fill = Box("Fill", &wide.transform(), {}, {0, 0}).GetComponent<RectTransform>();
    fill->Stretch();
    h.engine.Tick();
    h.engine.Tick();
    const float s = canvas->ScaleFactor();
    EXPECT_NEAR(a->ScreenRect().Center().y, ScreenOf({0, 0}).y, 1e-3f);
    EXPECT_NEAR(b->ScreenRect().Center().y, ScreenOf({0, 0}).y, 1e-3f);
    EXPECT_NEAR(fill->ScreenRect().width, 600 * s, 1e-3f);

    // The children are stacked from the column's top at y 200. A is 50 high and there is no
    // spacing, so B starts at 150.
    auto& group = col.AddComponent<VerticalLayoutGroup>();
    h.engine.Tick();
    EXPECT_NEAR(a->ScreenRect().YMax(), ScreenOf({0, 200}).y, 1e-3f);
    EXPECT_NEAR(b->ScreenRect().YMax(), ScreenOf({0, 150}).y, 1e-3f);

    // Without the group a child moved stays where it was put.
    h.scene.Destroy(group);
    h.engine.Tick();
    // The place is measured and not assumed: what counts is that the next move shifts B by the
    // full 30 units from wherever it was left, which a group still at work would undo.
    const float arranged = b->ScreenRect().Center().y;
    b->SetAnchoredPosition(b->AnchoredPosition() + Vector2{0, -30});
    h.engine.Tick();
    EXPECT_NEAR(b->ScreenRect().Center().y, arranged - 30 * s, 1e-3f);

    // Fill is stretched, so its width shows which parent the layout uses: 300 units under Narrow,
    // where a remembered rectangle of Wide would still give 600.
    fill->transform().SetParent(&narrow.transform(), false);
    h.engine.Tick();
    EXPECT_NEAR(fill->ScreenRect().width, 300 * s, 1e-3f);

    Canvas& inner = narrow.AddComponent<Canvas>();
    h.engine.Tick();
    h.engine.Tick();
    const uint64_t innerPasses = inner.LayoutPasses();
    // Narrow is placed by the outer canvas but carries the inner one, so moving it must lead to a
    // pass of the inner canvas in the same frame. The two frames before the count let the new
    // canvas settle.
    narrow.GetComponent<RectTransform>()->SetAnchoredPosition({0, 50});
    h.engine.Tick();
    EXPECT_EQ(inner.LayoutPasses(), innerPasses + 1);
}

// The summed area of the triangles in a draw list.
float DrawnArea(const UiDrawList& list) {
    float area = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        Vector2 a = list.vertices[list.indices[i]].position;
        Vector2 b = list.vertices[list.indices[i + 1]].position;
        Vector2 c = list.vertices[list.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Names the suite of drawing tests, which look at the draw list and not at the element rectangles.
class ImageDraw : public UiFixture {};

TEST_F(ImageDraw, FillAmountCoversThatShareOfTheRectangle) {
    GameObject& go = Box("Fill", nullptr, {0, 0}, {400, 200});
    auto& img = go.AddComponent<Image>();
    img.SetType(ImageType::Filled);
    // Scale applies to both sides, so areas shrink by 0.5 x 0.5 = 0.25: the full image covers
    // 20000 square pixels, and a horizontal fill of 0.3 should draw 6000.
    float full = 400 * 200 * 0.25f;  // at scale 0.5
    struct Row {
        FillMethod method;
        int origin;
        float amount;
    };
    // One image serves all rows, so each row sets method, origin and amount. The last two rows are
    // the limits: a full sweep must cover the whole rectangle and an amount of 0 must draw no
    // area.
    for (Row r : {Row{FillMethod::Horizontal, 0, 0.3f}, Row{FillMethod::Vertical, 1, 0.7f},
                  Row{FillMethod::Radial360, 0, 0.25f}, Row{FillMethod::Radial360, 2, 0.6f},
                  Row{FillMethod::Radial360, 3, 0.125f}, Row{FillMethod::Radial360, 0, 1.0f},
                  Row{FillMethod::Horizontal, 0, 0.0f}}) {
        img.SetFillMethod(r.method);
        img.SetFillOrigin(r.origin);
        img.SetFillAmount(r.amount);
        const UiDrawList& list = canvas->BuildDrawList(540, 960);
        // Radial fills sweep angles, not areas: on a 2:1 rectangle a quarter turn from the
        // bottom still covers a quarter, by symmetry; other amounts are compared loosely.
        float tolerance = r.method == FillMethod::Radial360 && r.amount != 0.25f && r.amount != 1
                              ? 0.12f * full
                              : 1.0f;
        EXPECT_NEAR(DrawnArea(list), full * r.amount, tolerance)
            << int(r.method) << " origin " << r.origin << " amount " << r.amount;
    }
}

// A and B are plain quads that can share a batch even though their alpha differs, because alpha is
// stored in the vertices. C has a sprite with its own texture, and so it starts a second batch.
TEST_F(ImageDraw, BatchesMergeByTextureAndGroupsFadeTheirSubtree) {
    GameObject& a = Box("A", nullptr, {0, 0}, {100, 100});
    a.AddComponent<Image>();
    GameObject& b = Box("B", nullptr, {0, 0}, {100, 100});
    b.AddComponent<Image>();
    GameObject& c = Box("C", &b.transform(), {0, 0}, {50, 50});
    c.AddComponent<Image>().SetSprite("Circle");
    auto& group = b.AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    const UiDrawList& list = canvas->BuildDrawList(540, 960);
    ASSERT_EQ(list.batches.size(), 2u);  // two plain quads, then the circle
    // Two quads of two triangles each make 12 indices, so index 0 belongs to A and index 6 is the
    // first of B. The last vertex belongs to C, which has no group of its own and gets its 0.5
    // from B's.
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    ASSERT_TRUE(list.batches[1].texture);
    EXPECT_FLOAT_EQ(list.vertices[list.indices[0]].color.a, 1.0f);
    EXPECT_FLOAT_EQ(list.vertices[list.indices[6]].color.a, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices.back().color.a, 0.5f);
    // At alpha 0 the group's subtree is left out altogether, not drawn invisibly, so just A's
    // batch remains. `list` refers to the canvas's earlier result, and so its checks come before
    // this second build.
    group.SetAlpha(0);
    EXPECT_EQ(canvas->BuildDrawList(540, 960).batches.size(), 1u);
}

}  // namespace
}  // namespace bh
