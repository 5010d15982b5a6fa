// Canvas: the root of a UI tree, its scaling to the screen, the layout pass, the draw list and
// hit testing.
//
// Owns: the draw list of its tree, a fallback font engine and sprite library when the container
// binds none (IFontEngine, SpriteLibrary).
// Scaling: content is authored in a 1080 x 1920 reference space. The scale factor blends the
// width ratio and the height ratio in log space, like a phone canvas scaler matching width or
// height: factor = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight).
// The default match 0.5 keeps 540 x 960 at exactly 0.5 and splits the difference on tall phones
// and tablets. The canvas then spans screen / factor canvas units.
// Order: a canvas draws its tree in hierarchy order (parents under children, later siblings on
// top); canvases draw by sortingOrder, then hierarchy order. Hit testing uses the same order: the
// last raycast target hit is the topmost.
// Layout: a pass runs in LateUpdate (and before hits and draws when asked) when the screen
// changed or something in the canvas's tree carries a layout mark (see scene.h); it walks the
// active tree, sizes each RectTransform inside its parent, lets layout groups place their
// children, and fixes each element's mapping to screen pixels. Only the marked parts are laid out
// again: a marked element with its whole subtree, every child of a layout group with something
// marked below it; unmarked branches keep the last pass's results, which are what a whole pass
// would compute again. A new screen, the canvas's own mark (its activation, its match) and
// UpdateLayout() lay out the whole tree. Text layout and rasters are cached by the Text
// components and redone only when their inputs change.
#pragma once

#include <memory>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui_draw.h"
#include "platform/ui_font.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_sprites.h"

namespace bh {

struct UiHit {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
};

class Canvas : public Component, public IUiDrawSource {
  public:
    // The scene lists its canvases: the active ones are found (for drawing and for every hit
    // test) without walking the scene.
    static constexpr bool kListedByScene = true;
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    void Construct(Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) {
        match_ = Mathf::Clamp01(m);
        transform().MarkLayoutChanged();
    }

    static float ComputeScaleFactor(float screenW, float screenH, float match);
    // Of the last layout pass.
    float ScaleFactor() const { return scale_; }
    // The canvas size in canvas units (screen / scale factor).
    Vector2 Size() const { return size_; }
    const ScreenInfo& Screen() const { return screen_; }

    // A layout pass of the whole tree for the engine's current screen, or for a given one.
    void UpdateLayout();
    void UpdateLayout(const ScreenInfo& screen);
    // The layout pass of what changed since the last one (the screen, marked elements).
    void UpdateLayoutIfChanged(const ScreenInfo& screen);
    // Layout passes run so far (whole or not).
    uint64_t LayoutPasses() const { return layoutPasses_; }

    // IUiDrawSource: lays out for that screen size and returns this canvas's triangles.
    const UiDrawList& BuildDrawList(int screenWidth, int screenHeight) override;
    // Appends this canvas's triangles (after a layout pass).
    void Draw(UiDrawContext& ctx);
    // Appends the raycast targets under `screen` in draw order (the last is the topmost).
    void Raycast(Vector2 screen, std::vector<UiHit>& hits);

    IFontEngine& Font() { return font_ ? *font_ : fallbackFont_; }
    SpriteLibrary& Sprites() { return sprites_ ? *sprites_ : fallbackSprites_; }
    void SetFont(IFontEngine* font) { font_ = font; }

    // Active canvases of the scene in draw order.
    static std::vector<Canvas*> ActiveCanvases(const Scene& scene);

  private:
    // whole: lay out every element below, marked or not.
    void Layout(const ScreenInfo& screen, bool whole);
    void LayoutChildren(const RectTransform::LayoutLinks& links, const Affine2& toScreen,
                        const Rect& safe, bool whole);
    void LayoutNode(RectTransform& rt, const Affine2& parentToScreen, const Rect& safeInParent,
                    bool whole);
    void DrawNode(GameObject& go, UiDrawContext& ctx, float alpha, UiClipRect clip);
    void RaycastNode(GameObject& go, Vector2 screen, std::vector<UiHit>& hits, bool blocks,
                     bool clipped, const Rect& clip);

    int sortingOrder_ = 0;
    float match_ = 0.5f;
    float scale_ = 0.5f;
    Vector2 size_{kReferenceWidth, kReferenceHeight};
    ScreenInfo screen_;
    bool laidOut_ = false;
    bool relayoutWhole_ = false;  // an outer canvas's pass went through this one
    uint64_t layoutPasses_ = 0;
    IFontEngine* font_ = nullptr;
    SpriteLibrary* sprites_ = nullptr;
    BoxFont fallbackFont_;
    SpriteLibrary fallbackSprites_;
    UiDrawList list_;
};

// Every canvas of a scene as one draw source: what the renderer draws over the 3D scene.
class SceneUi : public IUiDrawSource {
  public:
    explicit SceneUi(Scene& scene) : scene_(scene) {}
    const UiDrawList& BuildDrawList(int screenWidth, int screenHeight) override;
    // The topmost raycast target under a screen point over all canvases (null graphic: none).
    static UiHit RaycastTop(const Scene& scene, Vector2 screen);
    // The same over the given canvases (the scene's active ones, in draw order).
    static UiHit RaycastTop(const std::vector<Canvas*>& canvases, Vector2 screen);

  private:
    Scene& scene_;
    UiDrawList list_;
};

}  // namespace bh
