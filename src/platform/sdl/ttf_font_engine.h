// The TrueType font engine (SDL_ttf) behind IFontEngine: regular and bold faces from font files,
// opened once per pixel size, glyph bitmaps cached. Works without a display, so headless runs
// measure text exactly as the window does.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/ui_font.h"

namespace bh {

class TtfFontEngine : public IFontEngine {
  public:
    // The default faces: DejaVu Sans and DejaVu Sans Bold from Debian's fonts-dejavu-core.
    static constexpr const char* kDefaultRegular =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBold =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Null (and a logged warning) when SDL_ttf cannot start or the regular face cannot be read;
    // a missing bold face falls back to the regular one.
    static std::unique_ptr<TtfFontEngine> Open(const std::string& regularPath = kDefaultRegular,
                                               const std::string& boldPath = kDefaultBold);
    ~TtfFontEngine() override;
    TtfFontEngine(const TtfFontEngine&) = delete;
    TtfFontEngine& operator=(const TtfFontEngine&) = delete;

    FontMetrics Metrics(int pixelSize, bool bold) override;
    float Advance(char32_t cp, int pixelSize, bool bold) override;
    const GlyphBitmap* Glyph(char32_t cp, int pixelSize, bool bold) override;

  private:
    TtfFontEngine(std::string regular, std::string bold);
    void* Face(int pixelSize, bool bold);  // TTF_Font*

    std::string regular_, bold_;
    bool haveBold_ = true;
    std::map<std::pair<int, bool>, void*> faces_;
    std::map<std::tuple<char32_t, int, bool>, std::unique_ptr<GlyphBitmap>> glyphs_;
    std::map<std::tuple<char32_t, int, bool>, float> advances_;
};

}  // namespace bh
