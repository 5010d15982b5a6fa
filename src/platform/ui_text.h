// Text: a UTF-8 label laid out inside its rectangle and rasterised into a cached texture.
//
// Owns: its layout (glyph positions in canvas units) and its texture; both are rebuilt only when
// an input changes (text, settings, rectangle size, font; the raster also on a scale change).
// Rules:
//  - Layout is measured at the font size in canvas units with the canvas's font engine, so the
//    same text in the same rectangle gets the same layout at every screen size and in headless
//    runs; the raster is drawn at font size x canvas scale.
//  - Rich text (when richText is on): <b>...</b>, <color=#rrggbb>, <color=#rrggbbaa> or a colour
//    name (white, black, red, green, blue, yellow, orange, grey, gray) ...</color>,
//    <size=n>...</size> (n in canvas units; best fit scales it with the label). Anything else,
//    including unclosed or malformed tags, shows as literal text.
//  - Wrap breaks lines at spaces and at U+200B (which has no width), and inside a word that is
//    wider than the line. Overflow keeps lines as long as they are. Vertical truncate drops the
//    lines that do not fit completely.
//  - Right-to-left text (rightToLeft) is wrapped from the right end of each visual-order line.
//  - Best fit picks the largest size from minSize to maxSize at which the text fits the
//    rectangle (height, and width: wrapped, no word may need breaking; with overflow, the widest
//    line must fit), minSize when none does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui_font.h"
#include "platform/ui_graphic.h"
#include "platform/ui_layout_group.h"

namespace bh {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

struct TextSettings {
    std::string text;
    int fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    float lineSpacing = 1;
    // The text is right to left, each line already in visual order (shaped Arabic, reversed
    // Hebrew): wrapping fills lines from the right end, so the words that are read first stand
    // on the first line, and each line is drawn in visual order.
    bool rightToLeft = false;

    bool operator==(const TextSettings&) const = default;
};

// Right-to-left text that arrives broken into lines (each line in visual order, the first line
// read first) as one paragraph in visual order, for a label that wraps it itself: the lines
// are joined from the last to the first, with a space where neither side has one.
std::string JoinRightToLeftLines(const std::string& text);

struct TextGlyph {
    char32_t cp = 0;
    float x = 0;         // pen position from the rectangle's left edge, canvas units
    float baseline = 0;  // from the rectangle's bottom edge
    int size = 0;
    bool bold = false;
    bool colored = false;  // a <color> tag applies
    Color color;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;  // visible glyphs only (spaces have no entry)
    std::vector<float> lineWidths;  // the lines kept, canvas units
    int fontSize = 0;               // the size used (best fit's choice)
    float width = 0;                // widest kept line
    float height = 0;               // of the kept lines
    bool fits = true;               // the whole text fits the rectangle
    bool anyColored = false;
};

class Text : public Graphic {
  public:
    const std::string& GetText() const { return settings_.text; }
    void SetText(std::string text) { settings_.text = std::move(text); }
    TextSettings& Settings() { return settings_; }
    const TextSettings& Settings() const { return settings_; }
    void SetFontSize(int size) { settings_.fontSize = size; }
    void SetAlignment(TextAnchor a) { settings_.alignment = a; }
    void SetBestFit(bool on, int minSize, int maxSize) {
        settings_.bestFit = on;
        settings_.minSize = minSize;
        settings_.maxSize = maxSize;
    }

    // The layout for the current rectangle and the canvas's font.
    const TextLayout& Layout();
    // The size best fit chose (or the font size).
    int UsedFontSize() { return Layout().fontSize; }
    // Unwrapped width and height of the text at its font size.
    float PreferredWidth();
    float PreferredHeight();
    // The last raster (null before the first draw or for empty text).
    std::shared_ptr<const UiTexture> Texture() const { return texture_; }

    static TextLayout LayoutText(IFontEngine& font, const TextSettings& settings, Vector2 rectSize);

    void Populate(UiDrawContext& ctx, const RectTransform& rect, const Color& color) override;

  private:
    IFontEngine& FontEngine() const;
    void Rasterize(IFontEngine& font, float scale);

    TextSettings settings_;
    // Layout cache.
    TextSettings laidSettings_;
    Vector2 laidSize_{-1, -1};
    IFontEngine* laidFont_ = nullptr;
    uint64_t layoutVersion_ = 0;
    TextLayout layout_;
    // Raster cache.
    uint64_t rasterVersion_ = 0;
    float rasterScale_ = 0;
    Color rasterColor_;
    std::shared_ptr<UiTexture> texture_;
    Vector2 texOrigin_;  // canvas units from the rectangle's bottom-left
    Vector2 texSize_;
};

}  // namespace bh
