// BannerBackResizer: sizes the banner background, when it starts, to a bottom banner of the
// device's standard size: 728 x 90 density-independent units on a screen whose diagonal exceeds
// 6.5 inches, else 320 x 50, in pixels at the screen's dpi, plus the part of the screen above
// the safe area and one pixel.
//
// Rules: the sizes are worked out in floating point; a dpi of 0 gives an infinite diagonal, the
// large size and 0 x 0 pixels. Only the height of bannerBack changes.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace bh {

class RectTransform;
struct ScreenInfo;

class BannerBackResizer final : public Component {
  public:
    static constexpr float kTabletInches = 6.5f;

    struct Sizes {
        float inches = 0;
        Vector2 units;   // density-independent
        Vector2 pixels;  // whole pixels
        float backHeight = 0;
    };
    // The banner and background sizes for a screen (pixels, origin bottom-left for the safe area).
    static Sizes Compute(const ScreenInfo& screen);

    RectTransform* bannerBack = nullptr;

    void Start() override;
};

}  // namespace bh
