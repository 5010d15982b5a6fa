#include "platform/ui_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui_fixture.h"

namespace bh {
namespace {

using test::UiFixture;

TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Row {
        float w, h, match, expected;
    };
    for (Row r :
         {Row{540, 960, 0.5f, 0.5f}, Row{1080, 1920, 0.5f, 1.0f}, Row{1080, 2400, 0.0f, 1.0f},
          Row{1080, 2400, 1.0f, 1.25f}, Row{1080, 2400, 0.5f, std::sqrt(1.25f)},
          Row{1536, 2048, 0.5f, std::sqrt((1536.0f / 1080) * (2048.0f / 1920))}}) {
        EXPECT_NEAR(Canvas::ComputeScaleFactor(r.w, r.h, r.match), r.expected, 1e-5f)
            << r.w << "x" << r.h << " match " << r.match;
    }
}

class RectLayout : public UiFixture {};

TEST_F(RectLayout, AnchorsAndPivotPlaceElementsAtTwoScreenSizes) {
    // A 200 x 100 badge pinned 50 units from the top-right corner, and a bar stretched along the
    // bottom with 20-unit insets and a height of 80.
    GameObject& badge = CreateUiObject(h.scene, "Badge", Root());
    auto* b = badge.GetComponent<RectTransform>();
    b->Place({1, 1}, {-50, -50}, {200, 100}, {1, 1});
    GameObject& bar = CreateUiObject(h.scene, "Bar", Root());
    auto* r = bar.GetComponent<RectTransform>();
    r->SetAnchors({0, 0}, {1, 0});
    r->SetPivot({0.5f, 0});
    r->SetSizeDelta({-40, 80});
    r->SetAnchoredPosition({0, 20});

    struct Row {
        int w, hgt;
    };
    for (Row row : {Row{540, 960}, Row{1080, 2400}}) {
        SetScreen(row.w, row.hgt);
        canvas->UpdateLayout();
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
    GameObject& later = Box("Later", &panel.transform(), {-100, 0}, {50, 50});
    later.SetActive(false);
    auto* c = child.GetComponent<RectTransform>();
    auto* l = later.GetComponent<RectTransform>();
    h.engine.Tick();
    const uint64_t settled = canvas->LayoutPasses();
    h.engine.Tick();
    h.engine.Tick();
    EXPECT_EQ(canvas->LayoutPasses(), settled) << "nothing changed, no pass";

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
             return std::fabs(c->ScreenRect().width - ScreenOf({100, 0}).x + ScreenOf({0, 0}).x) <
                    1e-3f;
         }},
        {"child activated", [&] { later.SetActive(true); },
         [&] {
             return std::fabs(l->ScreenRect().Center().x - ScreenOf({-50, 0}).x) < 1e-3f;
         }},
        {"screen", [&] { SetScreen(1080, 1920); },
         [&] { return std::fabs(canvas->ScaleFactor() - 1.0f) < 1e-6f; }},
    };
    for (const Step& step : steps) {
        const uint64_t before = canvas->LayoutPasses();
        step.change();
        h.engine.Tick();
        EXPECT_EQ(canvas->LayoutPasses(), before + 1) << step.what;
        EXPECT_TRUE(step.seen()) << step.what;  // may lay out by itself (ScreenOf)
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
    h.engine.Tick();
    const uint64_t settled = canvas->LayoutPasses();
    for (int frame = 1; frame <= 3; ++frame) {
        Vector3 p = glow.transform().LocalPosition();
        glow.transform().SetLocalPosition({p.x + 10, p.y, p.z});
        glow.transform().SetLocalRotation(Quaternion::Euler(0, 0, 10.0f * float(frame)));
        h.engine.Tick();
    }
    EXPECT_EQ(canvas->LayoutPasses(), settled);

    window.SetActive(true);
    h.engine.Tick();
    EXPECT_EQ(canvas->LayoutPasses(), settled + 1);
    EXPECT_NEAR(g->ScreenRect().Center().x, ScreenOf({30, 0}).x, 1e-3f);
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
    button.disabledColor = Color{1, 0, 0, 1};
    h.engine.Tick();
    EXPECT_EQ(image->Tint(), (Color{1, 0, 0, 1}));
    group.SetInteractable(true);
    image->SetTint(Color{0, 0, 1, 1});  // someone else tints the graphic
    h.engine.Tick();
    EXPECT_EQ(image->Tint(), button.normalColor);
    group.SetEnabled(false);
    group.SetInteractable(false);  // a disabled group has no effect
    h.engine.Tick();
    EXPECT_EQ(image->Tint(), button.normalColor);
}

TEST_F(RectLayout, SafeAreaPanelFollowsTheNotch) {
    // 1080 x 2400 with 100 pixels of notch at the top and 50 at the bottom.
    SetScreen(1080, 2400, Rect{0, 50, 1080, 2250});
    GameObject& safe = CreateUiObject(h.scene, "Safe", Root());
    auto* rt = safe.GetComponent<RectTransform>();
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

class ImageDraw : public UiFixture {};

TEST_F(ImageDraw, FillAmountCoversThatShareOfTheRectangle) {
    GameObject& go = Box("Fill", nullptr, {0, 0}, {400, 200});
    auto& img = go.AddComponent<Image>();
    img.SetType(ImageType::Filled);
    float full = 400 * 200 * 0.25f;  // at scale 0.5
    struct Row {
        FillMethod method;
        int origin;
        float amount;
    };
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
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    ASSERT_TRUE(list.batches[1].texture);
    EXPECT_FLOAT_EQ(list.vertices[list.indices[0]].color.a, 1.0f);
    EXPECT_FLOAT_EQ(list.vertices[list.indices[6]].color.a, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices.back().color.a, 0.5f);
    group.SetAlpha(0);
    EXPECT_EQ(canvas->BuildDrawList(540, 960).batches.size(), 1u);
}

}  // namespace
}  // namespace bh
