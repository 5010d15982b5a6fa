/*
 * A font engine that needs no font data: metrics and advances are fixed fractions of the pixel
 * size, and each visible glyph is a solid box.
 */
#include "platform/ui_font.h"

#include <algorithm>
#include <cmath>

namespace bh {

namespace {
bool IsWide(char32_t cp) {
    return cp >= 0x2E80 && cp <= 0xFFEF;
}
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == 0x3000 || cp == '\t';
}
}  // namespace

FontMetrics BoxFont::Metrics(int pixelSize, bool) {
    float s = float(pixelSize);
    return {std::round(s * 0.8f), std::round(s * 0.2f), std::round(s * 1.15f)};
}

float BoxFont::Advance(char32_t cp, int pixelSize, bool bold) {
    float s = float(pixelSize);
    if (IsSpace(cp)) {
        return std::round(s * 0.3f);
    }
    return std::round(s * (IsWide(cp) ? 1.0f : bold ? 0.6f : 0.55f));
}

const GlyphBitmap* BoxFont::Glyph(char32_t cp, int pixelSize, bool bold) {
    if (IsSpace(cp) || cp == '\n') {
        return nullptr;
    }
    bool wide = IsWide(cp);
    // Keyed by width class rather than by character, as all narrow characters of one size and
    // weight share the same box. The cache keeps ownership of the returned bitmap.
    auto key = std::make_tuple(std::max(1, pixelSize), bold, wide);
    auto& slot = cache_[key];
    if (!slot) {
        auto g = std::make_unique<GlyphBitmap>();
        int s = std::get<0>(key);
        // Narrower than the advance to leave a gap: regular size 20 advances 11, minus 2, giving
        // 9.
        g->width = std::max(1, int(Advance(cp, s, bold)) - std::max(1, s / 10));
        g->height = std::max(1, int(std::round(s * 0.7f)));
        g->left = 0;
        g->top = g->height;
        g->alpha.assign(size_t(g->width) * size_t(g->height), 255);
        slot = std::move(g);
    }
    return slot.get();
}

}  // namespace bh
