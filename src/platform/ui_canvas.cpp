/*
 * Lays out, draws and hit-tests trees of RectTransforms, one tree per outermost canvas.
 * UpdateLayoutIfChanged chooses between no pass, a pass over marked branches and a full pass;
 * Layout then works from the root down, since each node needs its parent's rectangle, screen
 * mapping and safe area. Drawing and raycasts read the stored results, so a pass must come before
 * them: BuildDrawList runs one itself, Raycast does not. Both walk parents before children and
 * earlier siblings first, which makes the last hit the topmost one.
 */
#include "platform/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/container.h"
#include "platform/engine.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_layout_group.h"

namespace bh {

// Looks for a refusing group from the object up to the nearest canvas. The walk ends there, so
// groups above that canvas have no say. A refusing_ of zero skips the walk.
bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    if (refusing_ == 0) {
        return true;
    }
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        bool canvas = false;
        for (const auto& c : t->gameObject().Components()) {
            if (auto* g = detail::ComponentCast<CanvasGroup>(c.get()); g && !c->IsDestroyed()) {
                if (g->Enabled() && !g->Interactable()) {
                    return false;
                }
            } else if (detail::ComponentCast<Canvas>(c.get()) && !c->IsDestroyed()) {
                canvas = true;
            }
        }
        // Checked after the whole component list, so a group on the canvas's own object still
        // counts, whichever comes first.
        if (canvas) {
            break;
        }
    }
    return true;
}

void Canvas::Construct(Container& container) {
    if (!font_) {
        font_ = container.TryResolve<IFontEngine>();
    }
    sprites_ = container.TryResolve<SpriteLibrary>();
}

void Canvas::Awake() {
    EnsureRectTransform(gameObject());
    gameObject().SetLayer(Layers::UI);
}

void Canvas::OnEnable() {
    // What changed while it was off was not marked: the next pass lays out the whole tree.
    transform().MarkLayoutChanged();
}

void Canvas::LateUpdate() {
    UpdateLayoutIfChanged(GetEngine().GetInput().Screen());
}

namespace {
bool SameScreen(const ScreenInfo& a, const ScreenInfo& b) {
    return a.width == b.width && a.height == b.height && a.dpi == b.dpi && a.safeX == b.safeX &&
           a.safeY == b.safeY && a.safeWidth == b.safeWidth && a.safeHeight == b.safeHeight;
}
}  // namespace

void Canvas::UpdateLayoutIfChanged(const ScreenInfo& screen) {
    // Must run before the marks are read below, since it can add some.
    LayoutSettingsWatch::MarkChangedSettings();
    // A full pass is due at first, on a screen change, after an outer canvas has been through, or
    // when the root itself is marked. Marks further down lead to a partial pass.
    const bool whole = !laidOut_ || !SameScreen(screen, screen_) || relayoutWhole_ ||
                       (transform().LayoutMarks() & Transform::kLayoutSelf) != 0;
    if (!whole && transform().LayoutMarks() == 0) {
        return;
    }
    Layout(screen, whole);
}

float Canvas::ComputeScaleFactor(float screenW, float screenH, float match) {
    if (screenW <= 0 || screenH <= 0) {
        return 1;
    }
    float lw = std::log2(screenW / kReferenceWidth);
    float lh = std::log2(screenH / kReferenceHeight);
    return std::pow(2.0f, lw + (lh - lw) * Mathf::Clamp01(match));
}

void Canvas::UpdateLayout() {
    UpdateLayout(GetEngine().GetInput().Screen());
}

void Canvas::UpdateLayout(const ScreenInfo& screen) {
    Layout(screen, true);
}

void Canvas::Layout(const ScreenInfo& screen, bool whole) {
    // What the pass writes (element positions) is its own result, not a new input.
    UiQuietScope quiet;
    screen_ = screen;
    scale_ = ComputeScaleFactor(float(screen.width), float(screen.height), match_);
    size_ = {float(screen.width) / scale_, float(screen.height) / scale_};

    // The canvas's own rectangle spans the screen, its pivot in the centre.
    RectTransform& rt = EnsureRectTransform(gameObject());
    rt.SetRootSize(size_);
    // Canvas units start from the screen centre: at 2160 x 3840 the scale is 2, and (540, 960)
    // lands on (2160, 3840).
    Affine2 toScreen =
        Affine2::Translate({float(screen.width) * 0.5f, float(screen.height) * 0.5f}) *
        Affine2::Scale({scale_, scale_});
    rt.SetScreenMapping(toScreen);
    // Pixels become canvas units, then shift to the centred origin: with a width of 2160 and a
    // scale of 2, safeX 0 becomes -540.
    Rect safe{screen.safeX / scale_ - size_.x * 0.5f, screen.safeY / scale_ - size_.y * 0.5f,
              screen.safeWidth / scale_, screen.safeHeight / scale_};
    const uint8_t marks = transform().LayoutMarks();
    transform().ClearLayoutMarks();
    const RectTransform::LayoutLinks& links = rt.Links();
    if (LayoutGroup* group = links.group; group && group->Enabled()) {
        if (whole || marks != 0) {
            // The group arranges its children before they are laid out, and then all of them are
            // visited, as one change can move its siblings.
            group->ArrangeChildren(rt);
            whole = true;
        }
    }
    LayoutChildren(links, toScreen, safe, whole);
    laidOut_ = true;
    relayoutWhole_ = false;
    ++layoutPasses_;
}

void Canvas::LayoutChildren(const RectTransform::LayoutLinks& links, const Affine2& toScreen,
                            const Rect& safe, bool whole) {
    // By index: the list stays valid through the pass (nothing in it changes the structure), and
    // a look-up again would replace it, not leave this loop reading freed memory.
    for (size_t i = 0; i < links.children.size(); ++i) {
        const RectTransform::LaidOutChild child = links.children[i];
        // Below an unchanged element only the marked branches are walked.
        if (whole || child.transform->LayoutMarks() != 0) {
            LayoutNode(*child.rect, toScreen, safe, whole);
        }
    }
}

void Canvas::LayoutNode(RectTransform& rt, const Affine2& parentToScreen, const Rect& safeInParent,
                        bool whole) {
    Transform& t = rt.transform();
    const uint8_t marks = t.LayoutMarks();
    t.ClearLayoutMarks();
    // Nothing in a pass changes the scene's structure: what was looked up holds for the node.
    const RectTransform::LayoutLinks& links = rt.Links();
    // A canvas inside this one lays its tree out again after this pass has been through it.
    if (Canvas* inner = links.canvas) {
        // This pass clears the inner canvas's marks too, so without the flag that canvas could
        // find nothing to do.
        inner->relayoutWhole_ = true;
        whole = true;
    }
    whole = whole || (marks & Transform::kLayoutSelf) != 0;
    Affine2 toScreen;
    Rect safeHere;
    if (whole) {
        const RectTransform* prt = links.parent;
        Rect parentRect = prt ? prt->LocalRect() : Rect{};
        rt.ApplyLayout(parentRect, safeInParent);
        const RectTransform::ParentMapping& mapping = rt.MappingToParent();
        toScreen = parentToScreen * mapping.toParent;
        rt.SetScreenMapping(toScreen);
        // The safe area in this element's own space (used by children that fit it).
        safeHere = safeInParent;
        // A negative scale swaps the corners, hence the min and max. An element that cannot be
        // inverted, such as one scaled to zero, passes the parent's values on.
        if (mapping.invertible) {
            Vector2 a = mapping.inverse.Apply(safeInParent.Min());
            Vector2 b = mapping.inverse.Apply(safeInParent.Max());
            safeHere = Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                    {std::max(a.x, b.x), std::max(a.y, b.y)});
        }
        // Kept for later partial passes, which read it back instead of working it out.
        rt.SetLayoutSafeArea(safeHere);
    } else {
        // Unchanged, and so is everything above it: the last pass's results still hold.
        toScreen = rt.LocalToScreen();
        safeHere = rt.LayoutSafeArea();
    }
    if (LayoutGroup* group = links.group; group && group->Enabled()) {
        // A change below a group may move every child of it.
        if (whole || marks != 0) {
            group->ArrangeChildren(rt);
            whole = true;
        }
    }
    if (!links.children.empty()) {
        LayoutChildren(links, toScreen, safeHere, whole);
    }
}

const UiDrawList& Canvas::BuildDrawList(int screenWidth, int screenHeight) {
    ScreenInfo s = GetEngine().GetInput().Screen();
    // For a size other than the input's screen the known safe area does not apply, so the whole
    // picture counts as safe.
    if (s.width != screenWidth || s.height != screenHeight) {
        s = ScreenInfo{screenWidth,        screenHeight,       s.dpi, 0, 0,
                       float(screenWidth), float(screenHeight)};
    }
    UpdateLayoutIfChanged(s);
    list_.Clear();
    UiDrawContext ctx(list_, Sprites(), Font(), scale_);
    Draw(ctx);
    return list_;
}

void Canvas::Draw(UiDrawContext& ctx) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // A clip of zero width means no clipping.
    DrawNode(gameObject(), ctx, 1.0f, UiClipRect{});
}

void Canvas::DrawNode(GameObject& go, UiDrawContext& ctx, float alpha, UiClipRect clip) {
    // Groups come first in a loop of their own, so their alpha reaches the graphics whatever the
    // component order. Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
    for (const auto& c : go.Components()) {
        if (auto* g = detail::ComponentCast<CanvasGroup>(c.get());
            g && !c->IsDestroyed() && g->Enabled()) {
            alpha *= g->Alpha();
        }
    }
    if (alpha <= 0.0f) {
        return;  // nothing below can show
    }
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) {
        return;
    }
    ctx.SetClip(clip);
    for (const auto& c : go.Components()) {
        auto* g = detail::ComponentCast<Graphic>(c.get());
        if (!g || !g->Enabled() || g->IsDestroyed()) {
            continue;
        }
        Color col = g->GetColor();
        Color tint = g->Tint();
        col = {col.r * tint.r, col.g * tint.g, col.b * tint.b, col.a * tint.a * alpha};
        g->Populate(ctx, *rt, col);
    }
    // Set after the object's own graphics are drawn, so a mask clips only what is below it.
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
        Rect r = rt->ScreenRect();
        if (clip.width > 0) {
            r = Rect::Intersect(r, Rect{clip.x, clip.y, clip.width, clip.height});
            if (r.width <= 0 || r.height <= 0) {
                return;
            }
        }
        // The small minimum keeps an empty mask from reading as zero width, which would lift the
        // clip.
        clip = {r.x, r.y, std::max(r.width, 1e-3f), std::max(r.height, 1e-3f)};
    }
    for (Transform* child : go.transform().Children()) {
        GameObject& cg = child->gameObject();
        if (cg.ActiveSelf() && !cg.IsDestroyed()) {
            DrawNode(cg, ctx, alpha, clip);
        }
    }
}

void Canvas::Raycast(Vector2 screen, std::vector<UiHit>& hits) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    RaycastNode(gameObject(), screen, hits, true, false, Rect{});
}

// Follows DrawNode's order so that hits end with the topmost. Alpha is not looked at: an invisible
// graphic such as GameplayBackdrop can still be hit.
void Canvas::RaycastNode(GameObject& go, Vector2 screen, std::vector<UiHit>& hits, bool blocks,
                         bool clipped, const Rect& clip) {
    for (const auto& c : go.Components()) {
        if (auto* g = detail::ComponentCast<CanvasGroup>(c.get());
            g && !c->IsDestroyed() && g->Enabled() && !g->BlocksRaycasts()) {
            blocks = false;
        }
    }
    if (!blocks) {
        return;  // nothing below takes hits
    }
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) {
        return;
    }
    if (!clipped || clip.Contains(screen)) {
        for (const auto& c : go.Components()) {
            auto* g = detail::ComponentCast<Graphic>(c.get());
            if (g && g->Enabled() && !g->IsDestroyed() && g->RaycastTarget() &&
                g->HitTest(*rt, screen)) {
                hits.push_back({g, rt});
            }
        }
    }
    // The clipped flag, not the size of the rectangle, says whether a clip applies. Children are
    // visited even when the point is outside this element, since they may reach past it.
    Rect childClip = clip;
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
        childClip = clipped ? Rect::Intersect(clip, rt->ScreenRect()) : rt->ScreenRect();
        clipped = true;
    }
    for (Transform* child : go.transform().Children()) {
        GameObject& cg = child->gameObject();
        if (cg.ActiveSelf() && !cg.IsDestroyed()) {
            RaycastNode(cg, screen, hits, blocks, clipped, childClip);
        }
    }
}

std::vector<Canvas*> Canvas::ActiveCanvases(const Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
        // A canvas inside another canvas is drawn as part of the outer one.
        Transform* p = c->transform().Parent();
        // The search starts at the parent, so a canvas does not count as its own outer one.
        if (c->IsActiveAndEnabled() && !c->IsDestroyed() &&
            !(p && p->gameObject().GetComponentInParent<Canvas>())) {
            out.push_back(c);
        }
    }
    // Stable, so canvases of equal order keep the order they were found in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    return out;
}

const UiDrawList& SceneUi::BuildDrawList(int screenWidth, int screenHeight) {
    list_.Clear();
    for (Canvas* c : Canvas::ActiveCanvases(scene_)) {
        ScreenInfo s = scene_.GetEngine().GetInput().Screen();
        if (s.width != screenWidth || s.height != screenHeight) {
            s = ScreenInfo{screenWidth,        screenHeight,       s.dpi, 0, 0,
                           float(screenWidth), float(screenHeight)};
        }
        c->UpdateLayoutIfChanged(s);
        UiDrawContext ctx(list_, c->Sprites(), c->Font(), c->ScaleFactor());
        c->Draw(ctx);
        // Stores the end of this canvas's batches: canvases of 3 and 2 batches record 3 and 5,
        // each beginning where the one before ended.
        list_.canvases.push_back({&c->gameObject(), uint32_t(list_.batches.size())});
    }
    return list_;
}

UiHit SceneUi::RaycastTop(const Scene& scene, Vector2 screen) {
    return RaycastTop(Canvas::ActiveCanvases(scene), screen);
}

UiHit SceneUi::RaycastTop(const std::vector<Canvas*>& canvases, Vector2 screen) {
    std::vector<UiHit> hits;
    for (Canvas* c : canvases) {
        c->Raycast(screen, hits);
    }
    // The last hit is the topmost only if the canvases are sorted as ActiveCanvases does, lowest
    // order first.
    return hits.empty() ? UiHit{} : hits.back();
}

}  // namespace bh
