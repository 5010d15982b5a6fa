/*
 * Measures and rasterises text with SDL_ttf, one code point at a time. Metrics, Advance and Glyph
 * all get their font from Face, which opens a face on first use and keeps it. Advances and glyph
 * bitmaps have caches of their own, looked up before any font is touched, and failures are cached
 * like successes. Where a font or glyph is not available, measurements come from BoxFont and the
 * bitmap is null. The caches are not locked, so calls must not overlap.
 */
#include "platform/sdl/ttf_font_engine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "platform/log.h"

namespace bh {

namespace {
bool FileReadable(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}
}  // namespace

std::unique_ptr<TtfFontEngine> TtfFontEngine::Open(const std::string& regularPath,
                                                   const std::string& boldPath) {
    if (!FileReadable(regularPath)) {
        Log::Warning("font '{}' cannot be read; text uses fixed box metrics", regularPath);
        return nullptr;
    }
    if (TTF_Init() != 0) {
        Log::Warning("SDL_ttf did not start ({}); text uses fixed box metrics", TTF_GetError());
        return nullptr;
    }
    // From here the engine owns the TTF_Init: its destructor calls TTF_Quit, also when the test
    // below fails.
    auto engine = std::unique_ptr<TtfFontEngine>(new TtfFontEngine(regularPath, boldPath));
    engine->haveBold_ = FileReadable(boldPath);
    // Opening one size shows that the file really is a usable font and not merely readable.
    if (!engine->Face(16, false)) {
        return nullptr;
    }
    return engine;
}

TtfFontEngine::TtfFontEngine(std::string regular, std::string bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {}

// Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last.
TtfFontEngine::~TtfFontEngine() {
    for (auto& [key, face] : faces_) {
        if (face) {
            TTF_CloseFont(static_cast<TTF_Font*>(face));
        }
    }
    TTF_Quit();
}

// Size and weight are normalised before the lookup, so requests that end in the same font share
// one entry: size 600 uses the 512 face, and bold without a bold file uses the regular one.
void* TtfFontEngine::Face(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    bold = bold && haveBold_;
    auto key = std::make_pair(pixelSize, bold);
    auto it = faces_.find(key);
    if (it != faces_.end()) {
        return it->second;
    }
    TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixelSize);
    if (!f) {
        Log::Warning("font '{}' at size {} did not open: {}", bold ? bold_ : regular_, pixelSize,
                     TTF_GetError());
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    // A null is stored as well, so a size that fails to open is tried and logged once.
    faces_[key] = f;
    return f;
}

FontMetrics TtfFontEngine::Metrics(int pixelSize, bool bold) {
    auto* f = static_cast<TTF_Font*>(Face(pixelSize, bold));
    if (!f) {
        return BoxFont().Metrics(pixelSize, bold);
    }
    // SDL_ttf gives the descent as a negative number below the baseline; the sign is turned, so -4
    // becomes 4.
    return {float(TTF_FontAscent(f)), float(-TTF_FontDescent(f)), float(TTF_FontLineSkip(f))};
}

float TtfFontEngine::Advance(char32_t cp, int pixelSize, bool bold) {
    // The key holds the size as requested, before Face clamps it.
    auto key = std::make_tuple(cp, pixelSize, bold);
    if (auto it = advances_.find(key); it != advances_.end()) {
        return it->second;
    }
    auto* f = static_cast<TTF_Font*>(Face(pixelSize, bold));
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    float result;
    // A glyph the font cannot measure takes the box width, so text still gets a usable advance.
    if (!f || TTF_GlyphMetrics32(f, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) != 0) {
        result = BoxFont().Advance(cp, pixelSize, bold);
    } else {
        result = float(advance);
    }
    advances_[key] = result;
    return result;
}

// The returned bitmap belongs to the cache and stays valid as long as the engine, since entries
// are not removed or replaced. Null means there is nothing to draw.
const GlyphBitmap* TtfFontEngine::Glyph(char32_t cp, int pixelSize, bool bold) {
    auto key = std::make_tuple(cp, pixelSize, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second.get();
    }
    auto* f = static_cast<TTF_Font*>(Face(pixelSize, bold));
    std::unique_ptr<GlyphBitmap> g;
    if (f && cp != ' ' && cp != '\n') {
        // Rendered in white because just the coverage in the alpha channel is kept; the colour is
        // left to whoever draws it.
        SDL_Surface* s = TTF_RenderGlyph32_Blended(f, Uint32(cp), SDL_Color{255, 255, 255, 255});
        if (s) {
            // RGBA32 fixes the byte order as R, G, B, A on every platform, which is why alpha can
            // be read at byte 3 below.
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (conv) {
                g = std::make_unique<GlyphBitmap>();
                g->width = conv->w;
                g->height = conv->h;
                // A glyph that reaches left of the pen (a combining mark with no advance, drawn
                // over the letter before it) is rendered from its left edge.
                int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
                if (TTF_GlyphMetrics32(f, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) == 0) {
                    g->left = std::min(0, minx);
                }
                g->top = TTF_FontAscent(f);  // the surface's top row sits at the ascent
                g->alpha.resize(size_t(conv->w) * size_t(conv->h));
                SDL_LockSurface(conv);
                for (int y = 0; y < conv->h; ++y) {
                    // Rows are stepped by pitch, since SDL may pad them beyond width * 4 bytes;
                    // the alpha array is packed without gaps.
                    const auto* row = static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch;
                    for (int x = 0; x < conv->w; ++x) {
                        g->alpha[size_t(y) * size_t(conv->w) + size_t(x)] = row[x * 4 + 3];
                    }
                }
                SDL_UnlockSurface(conv);
                SDL_FreeSurface(conv);
            }
        }
    }
    // Taken before the move, which leaves g empty.
    const GlyphBitmap* out = g.get();
    glyphs_[key] = std::move(g);
    return out;
}

}  // namespace bh
