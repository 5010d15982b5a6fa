// RectTransform: the rectangle of a UI element inside its parent's rectangle.
//
// Owns: the element's anchors, pivot, anchored position and size delta (in canvas units, the
// 1080 x 1920 reference space), and the results of the last layout pass (its size and its
// mapping to screen pixels).
// Rules:
//  - The anchors are fractions of the parent's rectangle; the element's size is the distance
//    between its anchor points plus sizeDelta; anchoredPosition is the pivot's offset from the
//    anchor reference point (the anchors blended by the pivot).
//  - The GameObject's Transform carries the result: its local position (x, y) is the pivot's
//    position relative to the parent's pivot; local scale and the rotation about z apply around
//    the pivot. A tween that moves the Transform moves the element: the layout pass takes such a
//    change into anchoredPosition before it recomputes.
//  - fitSafeArea: the element fills the screen's safe area (its anchors follow the safe area,
//    offsets are zero); meant for full-screen panels directly under the canvas.
//  - The layout pass (Canvas::UpdateLayout) runs before the UI is drawn or hit-tested; the
//    Size/corners read here are those of the last pass.
#pragma once

#include <array>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace bh {

class Canvas;
class LayoutGroup;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax();
    }
    static Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    // The overlap of two rectangles (empty: zero width or height).
    static Rect Intersect(const Rect& a, const Rect& b);
};

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    // False when the map is singular (a zero scale); `out` is then unchanged.
    bool Inverse(Affine2& out) const;
    static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 Rotate(float degrees);
};

class RectTransform : public Component {
  public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const { return sizeDelta_; }
    void Awake() override { transform().SetUiElement(true); }

    void SetAnchorMin(Vector2 v) {
        anchorMin_ = v;
        InputsChanged();
    }
    void SetAnchorMax(Vector2 v) {
        anchorMax_ = v;
        InputsChanged();
    }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
        InputsChanged();
    }
    void SetPivot(Vector2 v) {
        pivot_ = v;
        InputsChanged();
    }
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v) {
        sizeDelta_ = v;
        InputsChanged();
    }
    // Anchors and pivot at one point (a fixed-size element) with the given position and size.
    void Place(Vector2 anchor, Vector2 anchoredPosition, Vector2 size,
               Vector2 pivot = {0.5f, 0.5f});
    // Stretches over the parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Sets the width or height, keeping the anchors (changes sizeDelta).
    void SetWidth(float width);
    void SetHeight(float height);

    bool FitSafeArea() const { return fitSafeArea_; }
    void SetFitSafeArea(bool fit) {
        fitSafeArea_ = fit;
        InputsChanged();
    }

    // Results of the last layout pass.
    Vector2 Size() const { return size_; }
    // The size as far as it is known now: on an axis whose anchors meet, the size delta (set
    // before any layout pass); on a stretched axis, the last pass's size.
    Vector2 ResolvedSize() const {
        return {anchorMin_.x == anchorMax_.x ? sizeDelta_.x : size_.x,
                anchorMin_.y == anchorMax_.y ? sizeDelta_.y : size_.y};
    }
    float Width() const { return size_.x; }
    float Height() const { return size_.y; }
    // The rectangle in the element's own space (the pivot at the origin), canvas units.
    Rect LocalRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    // Own space to screen pixels.
    const Affine2& LocalToScreen() const { return toScreen_; }
    Vector2 LocalToScreenPoint(Vector2 local) const { return toScreen_.Apply(local); }
    // Screen pixels to own space; false when the element has no area on screen.
    bool ScreenToLocalPoint(Vector2 screen, Vector2& local) const;
    // Bottom-left, top-left, top-right, bottom-right, screen pixels.
    std::array<Vector2, 4> ScreenCorners() const;
    // Axis-aligned bounds of the corners, screen pixels.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // The canvas this element is drawn on (the nearest one up the hierarchy).
    Canvas* GetCanvas() const;

    // Layout pass, called by the canvas and by layout groups: sizes the element inside the
    // parent rectangle (the parent's LocalRect) and writes the Transform's local position.
    // Called again with the same parent rectangle while nothing it reads has changed (the
    // anchors, pivot, anchored position, size delta, the local position it wrote), it leaves the
    // results as they are: they are what it would compute.
    void ApplyLayout(const Rect& parentRect, const Rect& safeAreaInParent);
    void SetScreenMapping(const Affine2& toScreen) { toScreen_ = toScreen; }
    // The screen's safe area in this element's own space, as of the last pass that laid it out
    // (a later pass that finds it unchanged reads it from here for its children).
    const Rect& LayoutSafeArea() const { return safeArea_; }
    void SetLayoutSafeArea(const Rect& safe) { safeArea_ = safe; }
    // A canvas's own rectangle: the whole canvas, pivot in the centre.
    void SetRootSize(Vector2 size) {
        pivot_ = {0.5f, 0.5f};
        size_ = size;
        inputsChanged_ = true;
    }
    // The mapping from this element's space into its parent's (translation, rotation, scale).
    Affine2 LocalToParent() const;
    // LocalToParent() and its inverse (invertible false: a zero scale, inverse unset), kept
    // while the local position (x, y), rotation and scale (x, y) stay the same bit for bit: a
    // pass through an element whose parent moved finds its own mapping unchanged.
    struct ParentMapping {
        Affine2 toParent;
        Affine2 inverse;
        bool invertible = false;
    };
    const ParentMapping& MappingToParent() const;
    // What the layout pass looks up around this element: a canvas and a layout group on its
    // object (null when none), the parent's rectangle, and the children it lays out (those that
    // are active, not queued for destruction and have a RectTransform, in sibling order). Looked
    // up again only after the scene's structure changed (a component added or destroyed, a new
    // parent, a child added, moved, (de)activated, ...), which a layout pass never does.
    struct LaidOutChild {
        Transform* transform = nullptr;
        RectTransform* rect = nullptr;
    };
    struct LayoutLinks {
        Canvas* canvas = nullptr;
        LayoutGroup* group = nullptr;
        RectTransform* parent = nullptr;
        std::vector<LaidOutChild> children;
    };
    const LayoutLinks& Links() const {
        if (linksVersion_ != gameObject().GetScene().StructureVersion()) {
            FindLinks();
        }
        return links_;
    }

  private:
    void FindLinks() const;
    void TakeExternalMove();
    // A layout input changed: the next ApplyLayout works it out again, and the element is
    // marked for the next pass.
    void InputsChanged() {
        inputsChanged_ = true;
        transform().MarkLayoutChanged();
    }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    bool fitSafeArea_ = false;

    Vector2 size_{100, 100};
    Vector2 anchorReference_{};  // parent-space point anchoredPosition is measured from
    Vector2 written_{};          // the local position the last pass wrote
    bool hasWritten_ = false;
    // Whether an input of ApplyLayout changed since it last ran, and the parent rectangle it ran
    // with (the rest of what it reads is this element's own).
    bool inputsChanged_ = true;
    Rect appliedParentRect_{};
    Affine2 toScreen_{};
    Rect safeArea_{};
    mutable LayoutLinks links_;
    mutable uint64_t linksVersion_ = ~uint64_t(0);
    mutable ParentMapping mapping_;
    mutable std::array<uint32_t, 8> mappingPoseBits_{};
    mutable bool mappingKept_ = false;
};

}  // namespace bh
