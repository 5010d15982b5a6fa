// Image: a coloured rectangle, optionally with a sprite, sliced or filled.
// Rules: the sprite is looked up by name in the canvas's sprite library when drawn. Sliced keeps
// the sprite's borders at their size in canvas units (shrunk in proportion when the rectangle is
// smaller than the two borders). Filled shows fillAmount (clamped to 0..1) of the image:
// horizontal from the left (origin 0) or right (1), vertical from the bottom (0) or top (1),
// radial 360 around the centre starting at the bottom (0), right (1), top (2) or left (3),
// clockwise or not. A sprite that does not exist draws as a plain rectangle.
#pragma once

#include <string>

#include "platform/ui_graphic.h"

namespace bh {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    const std::string& SpriteName() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }

    void Populate(UiDrawContext& ctx, const RectTransform& rect, const Color& color) override;

  private:
    void DrawSliced(UiDrawContext& ctx, const RectTransform& rect, const Color& color);
    void DrawFilled(UiDrawContext& ctx, const RectTransform& rect, const Color& color);

    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
};

}  // namespace bh
