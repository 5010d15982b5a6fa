// Fonts as the UI's text layout and rasteriser see them.
//
// Owns: nothing shared; an engine caches its own faces and glyph bitmaps.
// Rules: sizes are whole pixels (the layout measures at the font size in canvas units, the
// rasteriser draws at that size times the canvas scale). Answers for the same code point, size
// and weight never change during a run, so the same text always gets the same layout. Main
// thread only. The desktop and headless runs use the TrueType engine (platform/sdl); BoxFont is
// the stand-in when no font file can be opened, with fixed metrics.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace bh {

struct FontMetrics {
    float ascent = 0;   // above the baseline
    float descent = 0;  // below the baseline, positive
    float lineSkip = 0;
};

// One glyph's coverage, rows top-down; `top` is the row 0 height above the baseline.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // offset of column 0 from the pen position
    int top = 0;
    std::vector<uint8_t> alpha;
};

class IFontEngine {
  public:
    virtual ~IFontEngine() = default;
    virtual FontMetrics Metrics(int pixelSize, bool bold) = 0;
    virtual float Advance(char32_t cp, int pixelSize, bool bold) = 0;
    // Null when the glyph has no ink (a space). The bitmap stays valid while the engine lives.
    virtual const GlyphBitmap* Glyph(char32_t cp, int pixelSize, bool bold) = 0;
};

// Fixed metrics and solid boxes as glyphs: deterministic, needs no files.
class BoxFont : public IFontEngine {
  public:
    FontMetrics Metrics(int pixelSize, bool bold) override;
    float Advance(char32_t cp, int pixelSize, bool bold) override;
    const GlyphBitmap* Glyph(char32_t cp, int pixelSize, bool bold) override;

  private:
    std::map<std::tuple<int, bool, bool>, std::unique_ptr<GlyphBitmap>> cache_;
};

}  // namespace bh
