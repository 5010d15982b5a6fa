/*
 * Works out how tall the strip behind a bottom banner must be and applies it once. Start passes
 * the engine's screen data to Compute, which touches no component state, then writes the height
 * into bannerBack if one is set and logs the numbers.
 */
#include "ads/BannerBackResizer.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace bh {

BannerBackResizer::Sizes BannerBackResizer::Compute(const ScreenInfo& screen) {
    Sizes s;
    const float dpi = screen.dpi;
    const float w = float(screen.width) / dpi;
    const float h = float(screen.height) / dpi;
    s.inches = std::sqrt(w * w + h * h);  // infinite at 0 dpi
    s.units = s.inches > kTabletInches ? Vector2{728, 90} : Vector2{320, 50};
    const float scale = dpi / 160.0f;
    // The products are truncated, not rounded: at 420 dpi the scale is 2.625, so 320 x 50 becomes
    // 840 x 131, from 131.25.
    s.pixels = {float(int(float(int(s.units.x)) * scale)),
                float(int(float(int(s.units.y)) * scale))};
    const float aboveSafeArea = float(screen.height) - (screen.safeY + screen.safeHeight);
    s.backHeight = s.pixels.y + aboveSafeArea + 1;
    return s;
}

void BannerBackResizer::Start() {
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    const Sizes s = Compute(screen);
    Log::Info("Getting device inches: {}", s.inches);
    if (bannerBack) {
        bannerBack->SetSizeDelta({bannerBack->SizeDelta().x, s.backHeight});
    }
    Log::Info("Screen DPI: {}", screen.dpi);
    Log::Info("Banner size: {} x {}", s.pixels.x, s.pixels.y);
    if (bannerBack) {
        Log::Info("Banner back size: {} x {}", bannerBack->SizeDelta().x,
                  bannerBack->SizeDelta().y);
    }
}

}  // namespace bh
