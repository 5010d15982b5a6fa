/*
 * Turns a label's text into positioned glyphs, then into one texture drawn as a single quad.
 * LayoutText parses the rich text tags into styled characters, and LayoutAt breaks them into lines
 * and places them; best fit repeats LayoutAt at different sizes. Populate asks Layout for the
 * cached result, has Rasterize redraw the texture when the layout, the scale or a baked colour has
 * changed, and adds the quad. Layout coordinates start at the rectangle's bottom left, with y
 * upward.
 */
#include "platform/ui_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ui_canvas.h"
#include "platform/ui_sprites.h"
#include "platform/utf8.h"

namespace bh {

namespace {

struct StyledChar {
    char32_t cp = 0;
    int size = 0;  // 0: the label's size
    bool bold = false;
    bool colored = false;
    Color color;
};

// Takes six or eight hex digits; six get an opaque alpha, so ff8000 becomes 0xff8000ff. The whole
// string must be consumed, so "ff80 0" is refused, and out is then left unchanged.
bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) {
        return false;
    }
    uint32_t v = 0;
    auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (ec != std::errc{} || p != hex.data() + hex.size()) {
        return false;
    }
    if (hex.size() == 6) {
        v = (v << 8) | 0xFF;
    }
    out = Color::FromRgba8(v);
    return true;
}

// The colour names rich text accepts besides #rrggbb(aa).
bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : kNames) {
        if (n.name == name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

// Splits rich text into characters with their styles; a tag that is not understood, or a closing
// tag without its opening one, stays literal.
std::vector<StyledChar> ParseRich(std::string_view text, bool rich, bool boldBase) {
    std::vector<StyledChar> out;
    // One stack per kind of tag: the innermost open tag decides, and closing it brings the outer
    // one back. Since the stacks are separate, a bold and a colour tag may overlap without
    // nesting, and a tag left open lasts to the end of the text.
    std::vector<bool> bolds;
    std::vector<Color> colors;
    std::vector<int> sizes;
    auto current = [&](char32_t cp) {
        StyledChar c;
        c.cp = cp;
        c.bold = boldBase || !bolds.empty();
        c.colored = !colors.empty();
        if (c.colored) {
            c.color = colors.back();
        }
        c.size = sizes.empty() ? 0 : sizes.back();
        return c;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        if (rich && text[pos] == '<') {
            size_t close = text.find('>', pos);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(pos + 1, close - pos - 1);
                bool ok = true;
                if (tag == "b") {
                    bolds.push_back(true);
                } else if (tag == "/b" && !bolds.empty()) {
                    bolds.pop_back();
                } else if (tag.starts_with("color=#")) {
                    Color c;
                    ok = ParseHexColor(tag.substr(7), c);
                    if (ok) {
                        colors.push_back(c);
                    }
                } else if (tag.starts_with("color=")) {
                    Color c;
                    ok = NamedColor(tag.substr(6), c);
                    if (ok) {
                        colors.push_back(c);
                    }
                } else if (tag == "/color" && !colors.empty()) {
                    colors.pop_back();
                } else if (tag.starts_with("size=")) {
                    int n = 0;
                    auto sv = tag.substr(5);
                    auto [p, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), n);
                    ok = ec == std::errc{} && p == sv.data() + sv.size() && n > 0 && n <= 1000;
                    if (ok) {
                        sizes.push_back(n);
                    }
                } else if (tag == "/size" && !sizes.empty()) {
                    sizes.pop_back();
                } else {
                    ok = false;
                }
                if (ok) {
                    pos = close + 1;
                    continue;
                }
            }
        }
        // A refused tag gives out just its '<' here and parsing resumes at the next character, so
        // a real tag right after a stray '<' is still recognised. Next has to move pos forward, or
        // the loop would not end.
        out.push_back(current(Utf8::Next(text, pos)));
    }
    return out;
}

// U+200B marks a line-break opportunity inside scripts written without spaces (Thai); it has
// no width.
bool IsBreakSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0x200B;
}

int Clamp(int size) {
    return std::clamp(size, 1, 512);
}

// The indexes [b, e) with the order of their words reversed (each word's own characters, and
// the spaces between words, keep their order inside them). Right-to-left text arrives in visual
// order: reversing its words gives the logical word order, in which lines are filled, and
// reversing each line's words again draws it in visual order.
std::vector<size_t> WordsReversed(const std::vector<StyledChar>& chars, size_t b, size_t e) {
    std::vector<size_t> out;
    out.reserve(e - b);
    size_t end = e;
    // Walks back from the end and takes one run of spaces or non-spaces at a time, copying its
    // indexes in forward order. For "ab cd" the result is 3, 4, 2, 0, 1.
    while (end > b) {
        const bool space = IsBreakSpace(chars[end - 1].cp);
        size_t start = end;
        while (start > b && IsBreakSpace(chars[start - 1].cp) == space) {
            --start;
        }
        for (size_t i = start; i < end; ++i) {
            out.push_back(i);
        }
        end = start;
    }
    return out;
}

// Each paragraph (between line breaks) with its words in reversed order.
std::vector<StyledChar> ParagraphWordsReversed(const std::vector<StyledChar>& chars) {
    std::vector<StyledChar> out;
    out.reserve(chars.size());
    size_t b = 0;
    // The extra step at i == size flushes the last paragraph, which has no line break after it.
    // "ab cd\nef" becomes "cd ab\nef".
    for (size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i].cp == '\n') {
            for (size_t k : WordsReversed(chars, b, i)) {
                out.push_back(chars[k]);
            }
            if (i < chars.size()) {
                out.push_back(chars[i]);
            }
            b = i + 1;
        }
    }
    return out;
}

struct Line {
    size_t begin = 0, end = 0;  // characters [begin, end)
    float width = 0;
    float ascent = 0;
    float height = 0;
};

// Works at one base size in three passes: measure the advances, break into lines, place the
// glyphs. The characters arrive in logical order, also for right-to-left text. The fits flag tells
// best fit whether this size is acceptable.
TextLayout LayoutAt(IFontEngine& font, const std::vector<StyledChar>& chars, const TextSettings& s,
                    int size, Vector2 rect) {
    auto sizeOf = [&](const StyledChar& c) {
        if (c.size <= 0) {
            return Clamp(size);
        }
        // Tagged sizes follow best fit's choice in proportion.
        return Clamp(
            int(std::lround(float(c.size) * float(size) / float(std::max(1, s.fontSize)))));
    };
    std::vector<float> adv(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        adv[i] = chars[i].cp == '\n' || chars[i].cp == 0x200B
                     ? 0.0f
                     : font.Advance(chars[i].cp, sizeOf(chars[i]), chars[i].bold);
    }
    // A width of 0 turns wrapping off, which PreferredHeight relies on when the label has no
    // RectTransform.
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && rect.x > 0;
    std::vector<Line> lines;
    // Closes the line [b, e). Trailing spaces stay in the range but not in the width, so centred
    // and right-aligned lines line up by their visible text. The height starts from the label's
    // own font, so an empty line still has one, and larger tagged characters raise it.
    auto finish = [&](size_t b, size_t e) {
        Line l{b, e, 0, 0, 0};
        size_t visibleEnd = e;
        while (visibleEnd > b && IsBreakSpace(chars[visibleEnd - 1].cp)) {
            --visibleEnd;
        }
        for (size_t i = b; i < visibleEnd; ++i) {
            l.width += adv[i];
        }
        FontMetrics base = font.Metrics(Clamp(size), s.fontStyle == FontStyle::Bold);
        l.ascent = base.ascent;
        l.height = base.lineSkip;
        for (size_t i = b; i < e; ++i) {
            FontMetrics m = font.Metrics(sizeOf(chars[i]), chars[i].bold);
            l.ascent = std::max(l.ascent, m.ascent);
            l.height = std::max(l.height, m.lineSkip);
        }
        l.height *= s.lineSpacing;
        lines.push_back(l);
    };
    size_t lineStart = 0;
    float x = 0;
    size_t lastBreak = 0;  // index after the last space of this line (0: none)
    bool haveBreak = false;
    bool splitWord = false;  // a word was broken because it is wider than the line
    // Running to i == size closes the last line, so even empty text yields one line, and a final
    // line break adds an empty one after it.
    for (size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i].cp == '\n') {
            finish(lineStart, i);
            lineStart = i + 1;
            x = 0;
            haveBreak = false;
            continue;
        }
        // Spaces may hang past the edge, and i > lineStart keeps at least one character on a line.
        // With 10-unit characters in a width of 50, "abc def" overflows at 'e': the cut is index
        // 4, the first line is "abc " with width 30, and x restarts at 10 for the 'd' carried
        // over.
        if (wrap && !IsBreakSpace(chars[i].cp) && x + adv[i] > rect.x + 1e-3f && i > lineStart) {
            size_t cut = haveBreak ? lastBreak : i;
            // Without a space to cut at, the word itself is split, which later marks this size as
            // not fitting.
            splitWord = splitWord || !haveBreak;
            finish(lineStart, cut);
            lineStart = cut;
            haveBreak = false;
            x = 0;
            for (size_t j = lineStart; j < i; ++j) {
                x += adv[j];
            }
        }
        x += adv[i];
        if (IsBreakSpace(chars[i].cp)) {
            lastBreak = i + 1;
            haveBreak = true;
        }
    }

    TextLayout out;
    out.fontSize = size;
    float total = 0;
    for (const Line& l : lines) {
        total += l.height;
        out.width = std::max(out.width, l.width);
    }
    bool heightFits = total <= rect.y + 1e-3f;
    // Lines kept whole (overflow) fit only when the widest is no wider than the rectangle, so
    // best fit shrinks them; at its smallest size they may still run over.
    // Wrapped lines fit only when no word had to be broken: best fit shrinks the text until
    // every word is whole, and splits one only when it is too wide even at the smallest size.
    bool widthFits = wrap ? !splitWord : out.width <= rect.x + 1e-3f;
    // Decided before truncation, so best fit judges the whole text and not just the lines that are
    // kept.
    out.fits = heightFits && widthFits;
    // Truncate: keep the lines that fit completely.
    size_t keep = lines.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        float h = 0;
        keep = 0;
        while (keep < lines.size() && h + lines[keep].height <= rect.y + 1e-3f) {
            h += lines[keep].height;
            ++keep;
        }
        total = h;
        out.width = 0;
        for (size_t i = 0; i < keep; ++i) {
            out.width = std::max(out.width, lines[i].width);
        }
    }
    out.height = total;
    // Relies on the alignment values running in rows of three, left to right and then top to
    // bottom. Value 5 gives 5 % 3 = 2, so 1.0 (right), and 5 / 3 = 1, so 0.5 (middle).
    float alignX = float(int(s.alignment) % 3) * 0.5f;
    float alignY = float(int(s.alignment) / 3) * 0.5f;
    float top = rect.y - (rect.y - total) * alignY;
    for (size_t li = 0; li < keep; ++li) {
        const Line& l = lines[li];
        float baseline = top - l.ascent;
        float pen = (rect.x - l.width) * alignX;
        // Right to left: the line's words back in visual order, its trailing spaces last.
        std::vector<size_t> order;
        if (s.rightToLeft) {
            size_t visibleEnd = l.end;
            while (visibleEnd > l.begin && IsBreakSpace(chars[visibleEnd - 1].cp)) {
                --visibleEnd;
            }
            order = WordsReversed(chars, l.begin, visibleEnd);
            // Spaces go last because the line's width leaves them out; in front they would push
            // the words off their alignment.
            for (size_t i = visibleEnd; i < l.end; ++i) {
                order.push_back(i);
            }
        } else {
            for (size_t i = l.begin; i < l.end; ++i) {
                order.push_back(i);
            }
        }
        for (size_t i : order) {
            const StyledChar& c = chars[i];
            if (!IsBreakSpace(c.cp)) {
                out.glyphs.push_back({c.cp, pen, baseline, sizeOf(c), c.bold, c.colored, c.color});
                out.anyColored = out.anyColored || c.colored;
            }
            pen += adv[i];
        }
        out.lineWidths.push_back(l.width);
        top -= l.height;
    }
    return out;
}

}  // namespace

// Takes the lines from last to first and joins them into one, so "c d\na b" becomes "a b c d".
// Empty lines are dropped, and a space goes between two lines unless one already has a space at
// the join.
std::string JoinRightToLeftLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p = text.find('\n');; p = text.find('\n', start)) {
        lines.push_back(text.substr(start, p == std::string::npos ? p : p - start));
        if (p == std::string::npos) {
            break;
        }
        start = p + 1;
    }
    std::string out;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->empty()) {
            continue;
        }
        if (!out.empty() && out.back() != ' ' && it->front() != ' ') {
            out.push_back(' ');
        }
        out += *it;
    }
    return out;
}

TextLayout Text::LayoutText(IFontEngine& font, const TextSettings& s, Vector2 rectSize) {
    auto chars = ParseRich(s.text, s.richText, s.fontStyle == FontStyle::Bold);
    if (s.rightToLeft) {
        chars = ParagraphWordsReversed(chars);
    }
    if (!s.bestFit) {
        return LayoutAt(font, chars, s, s.fontSize, rectSize);
    }
    // Sizes start at 1. If the minimum exceeds the maximum, both bounds become the maximum: 40 and
    // 20 give 20 to 20.
    int lo = std::max(1, std::min(s.minSize, s.maxSize));
    int hi = std::max(lo, s.maxSize);
    // The largest fitting size; fitting is monotonic in the size for practical text, and the
    // search is the same for the same input, so the choice is deterministic either way.
    TextLayout best = LayoutAt(font, chars, s, lo, rectSize);
    if (!best.fits) {
        return best;
    }
    while (lo < hi) {
        // lo is a size known to fit and best is its layout. mid rounds up, so with 10 and 11 left
        // it tries 11; rounding down would pick 10 again and never end.
        int mid = lo + (hi - lo + 1) / 2;
        TextLayout l = LayoutAt(font, chars, s, mid, rectSize);
        if (l.fits) {
            lo = mid;
            best = std::move(l);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

IFontEngine& Text::FontEngine() const {
    if (auto* canvas = gameObject().GetComponentInParent<Canvas>()) {
        return canvas->Font();
    }
    static BoxFont standIn;
    return standIn;
}

const TextLayout& Text::Layout() {
    IFontEngine& font = FontEngine();
    auto* rt = GetRectTransform();
    Vector2 size = rt ? rt->Size() : Vector2{};
    // Version 0 means not laid out yet. Font, size and settings are compared with those of the
    // last layout, so a setting that == leaves out would not trigger a new one. Raising the
    // version tells Populate that its texture is out of date.
    if (layoutVersion_ == 0 || &font != laidFont_ || size != laidSize_ ||
        !(settings_ == laidSettings_)) {
        layout_ = LayoutText(font, settings_, size);
        laidFont_ = &font;
        laidSize_ = size;
        laidSettings_ = settings_;
        ++layoutVersion_;
    }
    return layout_;
}

// Measures at fontSize against an empty rectangle. Vertical overflow is needed for this:
// truncating to height 0 would keep no lines and give width 0.
float Text::PreferredWidth() {
    TextSettings s = settings_;
    s.bestFit = false;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(FontEngine(), s, {0, 0}).width;
}

// Wraps at the label's present width if wrapping is on, so that width must be set before the
// height is asked for.
float Text::PreferredHeight() {
    TextSettings s = settings_;
    s.bestFit = false;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    auto* rt = GetRectTransform();
    return LayoutText(FontEngine(), s, {rt ? rt->Size().x : 0.0f, 0}).height;
}

// Draws layout_ as it stands, so Layout must have run first. One pass places the glyph bitmaps and
// finds their common bounds, a second copies them into a texture of that size, limited to 4096
// pixels a side.
void Text::Rasterize(IFontEngine& font, float scale) {
    const TextLayout& l = layout_;
    struct Placed {
        const GlyphBitmap* bmp;
        int x, top;
        Color color;
    };
    std::vector<Placed> placed;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    Color base = GetColor();
    for (const TextGlyph& g : l.glyphs) {
        int px = Clamp(int(std::lround(float(g.size) * scale)));
        const GlyphBitmap* bmp = font.Glyph(g.cp, px, g.bold);
        if (!bmp || bmp->width <= 0 || bmp->height <= 0) {
            continue;
        }
        int gx = int(std::lround(g.x * scale)) + bmp->left;
        int gt = int(std::lround(g.baseline * scale)) + bmp->top;
        // Without colour tags the glyphs are white and the label's colour comes in when the quad
        // is drawn, so a colour change needs no new texture. With tags, the label's colour has to
        // be baked in beside the tagged ones; its alpha is still left to the quad.
        Color c = !l.anyColored ? Color::White()
                  : g.colored   ? g.color
                                : Color{base.r, base.g, base.b, 1};
        placed.push_back({bmp, gx, gt, c});
        x0 = std::min(x0, gx);
        x1 = std::max(x1, gx + bmp->width);
        y0 = std::min(y0, gt - bmp->height);
        y1 = std::max(y1, gt);
    }
    if (placed.empty()) {
        texture_.reset();
        return;
    }
    constexpr int kMax = 4096;
    int w = std::min(kMax, x1 - x0);
    int h = std::min(kMax, y1 - y0);
    auto tex = std::make_shared<UiTexture>();
    // The new object keeps the id and raises the version, so a holder of the previous texture
    // keeps its pixels unchanged.
    tex->id = texture_ ? texture_->id : SpriteLibrary::NextTextureId();
    tex->version = texture_ ? texture_->version + 1 : 1;
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (const Placed& p : placed) {
        for (int r = 0; r < p.bmp->height; ++r) {
            // Bitmap rows run from the top down, texture rows from the bottom up: with top 12 and
            // y0 = -3, row 0 lands in texture row 14.
            int ty = p.top - r - 1 - y0;  // rows bottom-up
            if (ty < 0 || ty >= h) {
                continue;
            }
            for (int col = 0; col < p.bmp->width; ++col) {
                int tx = p.x + col - x0;
                if (tx < 0 || tx >= w) {
                    continue;
                }
                uint8_t a = p.bmp->alpha[size_t(r) * size_t(p.bmp->width) + size_t(col)];
                if (a == 0) {
                    continue;
                }
                uint8_t* px = &tex->rgba[(size_t(ty) * size_t(w) + size_t(tx)) * 4];
                // Where glyph boxes overlap, the stronger coverage wins, so a faint edge does not
                // erase a neighbour's stroke.
                if (a >= px[3]) {
                    px[0] = uint8_t(std::lround(Mathf::Clamp01(p.color.r) * 255));
                    px[1] = uint8_t(std::lround(Mathf::Clamp01(p.color.g) * 255));
                    px[2] = uint8_t(std::lround(Mathf::Clamp01(p.color.b) * 255));
                    px[3] = uint8_t(std::lround(float(a) * Mathf::Clamp01(p.color.a)));
                }
            }
        }
    }
    texture_ = std::move(tex);
    texOrigin_ = {float(x0) / scale, float(y0) / scale};
    texSize_ = {float(w) / scale, float(h) / scale};
}

void Text::Populate(UiDrawContext& ctx, const RectTransform& rect, const Color& color) {
    if (settings_.text.empty()) {
        return;
    }
    const TextLayout& l = Layout();
    float scale = ctx.Scale();
    Color base = GetColor();
    // The label's colour is in the texture only when there are tags, so only then does a change of
    // it force a redraw. Alpha is left out of the comparison, since the quad applies it.
    bool colorKey = l.anyColored && !(rasterColor_ == Color{base.r, base.g, base.b, 1});
    if (rasterVersion_ != layoutVersion_ || rasterScale_ != scale || colorKey) {
        Rasterize(ctx.Font(), scale);
        rasterVersion_ = layoutVersion_;
        rasterScale_ = scale;
        rasterColor_ = {base.r, base.g, base.b, 1};
    }
    if (!texture_) {
        return;
    }
    Rect r = rect.LocalRect();
    float xa = r.x + texOrigin_.x, ya = r.y + texOrigin_.y;
    float xb = xa + texSize_.x, yb = ya + texSize_.y;
    Color vc = color;
    // The base colour is already in the pixels, so the quad takes its rgb from the tint alone and
    // just the alpha from color.
    if (l.anyColored) {
        Color tint = Tint();
        vc = {tint.r, tint.g, tint.b, color.a};
    }
    // Corners go bottom left, top left, top right, bottom right, and the texture coordinates
    // follow the same order; v = 0 is the bottom row.
    ctx.AddQuad(texture_,
                {rect.LocalToScreenPoint({xa, ya}), rect.LocalToScreenPoint({xa, yb}),
                 rect.LocalToScreenPoint({xb, yb}), rect.LocalToScreenPoint({xb, ya})},
                {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}, vc);
}

}  // namespace bh
