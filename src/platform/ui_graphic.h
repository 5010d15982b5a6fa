// Graphic: the base of every UI element that draws (images, text, the gameplay backdrop), and
// the draw context the canvas hands them.
//
// Owns: the element's colour, its state tint (set by buttons) and whether it is a raycast target.
// Rules: a graphic needs a RectTransform on its GameObject (CreateUiObject adds one). Drawn
// colour = colour x tint, with the alpha of the enclosing canvas groups multiplied in. Only
// active, enabled graphics draw or take hits; a raycast target takes hits at any alpha (an
// invisible backdrop still catches taps) unless a canvas group above it does not block raycasts.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui_draw.h"
#include "platform/ui_rect_transform.h"

namespace bh {

class Canvas;
class IFontEngine;
class SpriteLibrary;

// Appends triangles to a draw list, merging consecutive ones of the same texture and clip.
class UiDrawContext {
  public:
    UiDrawContext(UiDrawList& list, SpriteLibrary& sprites, IFontEngine& font, float scale)
        : list_(list), sprites_(sprites), font_(font), scale_(scale) {}

    // Screen-pixel corners bottom-left, top-left, top-right, bottom-right and their uvs.
    void AddQuad(const std::shared_ptr<const UiTexture>& texture, const std::array<Vector2, 4>& pos,
                 const std::array<Vector2, 4>& uv, const Color& color);
    // A fan around vertex 0 (convex outline).
    void AddFan(const std::shared_ptr<const UiTexture>& texture, const std::vector<Vector2>& pos,
                const std::vector<Vector2>& uv, const Color& color);

    void SetClip(const UiClipRect& clip) { clip_ = clip; }
    const UiClipRect& Clip() const { return clip_; }
    SpriteLibrary& Sprites() { return sprites_; }
    IFontEngine& Font() { return font_; }
    // Screen pixels per canvas unit.
    float Scale() const { return scale_; }

  private:
    UiDrawBatch& BatchFor(const std::shared_ptr<const UiTexture>& texture);
    UiDrawList& list_;
    SpriteLibrary& sprites_;
    IFontEngine& font_;
    float scale_;
    UiClipRect clip_;
};

class Graphic : public Component {
  public:
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    Color Tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }

    // Appends the graphic's triangles; `color` is the final colour (tint and group alpha in).
    virtual void Populate(UiDrawContext& ctx, const RectTransform& rect, const Color& color) = 0;
    // Whether a screen point hits the graphic (default: inside its rectangle).
    virtual bool HitTest(const RectTransform& rect, Vector2 screen) const {
        return rect.ContainsScreenPoint(screen);
    }

  private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

// Creates a UI object (with its RectTransform) under `parent`.
GameObject& CreateUiObject(Scene& scene, std::string name, Transform* parent);
// The object's RectTransform, added when missing.
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace bh
