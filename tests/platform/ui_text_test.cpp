#include "platform/ui_text.h"

#include <gtest/gtest.h>

#include "platform/sdl/ttf_font_engine.h"
#include "platform/ui_fixture.h"

namespace bh {
namespace {

std::string Glyphs(const TextLayout& l) {
    std::string s;
    for (const auto& g : l.glyphs) {
        s.push_back(g.cp < 128 ? char(g.cp) : '?');
    }
    return s;
}

TEST(TextLayout, WrapsAtSpacesAndInsideOverlongWords) {
    BoxFont font;  // 40 px: letters 22 wide, spaces 12
    TextSettings s;
    s.text = "aaa bbb cccccccccc";
    s.fontSize = 40;
    TextLayout l = Text::LayoutText(font, s, {160, 500});
    // "aaa bbb" is 144 wide and fits 160 (the space after it does not count); the ten c's
    // break after seven.
    ASSERT_EQ(l.lineWidths.size(), 3u);
    EXPECT_FLOAT_EQ(l.lineWidths[0], 144);
    EXPECT_FLOAT_EQ(l.lineWidths[1], 154);
    EXPECT_FLOAT_EQ(l.lineWidths[2], 66);
    EXPECT_EQ(Glyphs(l), "aaabbbcccccccccc");
    EXPECT_FALSE(l.fits);  // a word had to be broken
    EXPECT_TRUE(Text::LayoutText(font, s, {250, 500}).fits);

    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    l = Text::LayoutText(font, s, {160, 500});
    EXPECT_EQ(l.lineWidths.size(), 1u);

    // Truncate drops the lines that do not fit completely (46 units a line).
    s.horizontalOverflow = HorizontalWrapMode::Wrap;
    l = Text::LayoutText(font, s, {160, 100});
    EXPECT_EQ(l.lineWidths.size(), 2u);
    EXPECT_FALSE(l.fits);
}

TEST(TextLayout, BestFitShrinksLinesKeptWholeToTheWidth) {
    // Text already broken into lines (right-to-left text in visual order) is not wrapped; best
    // fit picks a size at which its widest line fits, and at the smallest size it runs over.
    BoxFont font;
    TextSettings s;
    s.text = "aaaaaaaaaa\nbbb";
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 80;
    TextLayout l = Text::LayoutText(font, s, {200, 500});
    EXPECT_TRUE(l.fits);
    EXPECT_LE(l.width, 200);
    EXPECT_LT(l.fontSize, 80);
    EXPECT_EQ(l.lineWidths.size(), 2u);
    TextLayout narrow = Text::LayoutText(font, s, {20, 500});
    EXPECT_EQ(narrow.fontSize, 10);
    EXPECT_FALSE(narrow.fits);
    EXPECT_GT(narrow.width, 20);
}

// Settings labels such as "SOUND ON" in a narrow button: best fit shrinks until every word is
// whole instead of breaking one ("SOUN D"); a word too wide even at the smallest size is broken.
TEST(TextLayout, BestFitShrinksUntilNoWordIsBroken) {
    BoxFont font;  // letters are 0.55 of the size wide
    TextSettings s;
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 60;
    struct Row {
        const char* text;
        Vector2 rect;
        std::vector<std::string> lines;  // the glyphs of each line, spaces dropped
    } rows[] = {
        {"SOUND ON", {150, 200}, {"SOUND", "ON"}},
        {"GDPR", {110, 200}, {"GDPR"}},
        {"RATE US", {120, 200}, {"RATE", "US"}},
        {"WWWWWWWWWWWWWWWWWWWW", {60, 200}, {"WWWWWWWWWW", "WWWWWWWWWW"}},
    };
    for (const Row& r : rows) {
        s.text = r.text;
        TextLayout l = Text::LayoutText(font, s, r.rect);
        // Glyphs of one line share a baseline.
        std::vector<std::string> got;
        for (size_t g = 0; g < l.glyphs.size(); ++g) {
            if (g == 0 || l.glyphs[g].baseline != l.glyphs[g - 1].baseline) {
                got.emplace_back();
            }
            got.back().push_back(char(l.glyphs[g].cp));
        }
        EXPECT_EQ(got, r.lines) << r.text << " at " << l.fontSize;
    }
}

// Visual-order right-to-left text "ccc bbb aaa" is read aaa, bbb, ccc: wrapped from the right,
// the top line is "bbb aaa" and "ccc" goes below; a line that fits is drawn as it came.
TEST(TextLayout, RightToLeftTextWrapsFromTheRight) {
    BoxFont font;  // 40 px: letters 22 wide, spaces 12
    TextSettings s;
    s.text = "ccc bbb aaa";
    s.fontSize = 40;
    s.rightToLeft = true;
    auto lines = [&](Vector2 rect) {
        TextLayout l = Text::LayoutText(font, s, rect);
        std::vector<std::string> out;
        for (size_t g = 0; g < l.glyphs.size(); ++g) {
            if (g == 0 || l.glyphs[g].baseline != l.glyphs[g - 1].baseline) {
                out.emplace_back();
            }
            out.back().push_back(char(l.glyphs[g].cp));
        }
        return out;
    };
    EXPECT_EQ(lines({150, 500}), (std::vector<std::string>{"bbbaaa", "ccc"}));
    EXPECT_EQ(lines({1000, 500}), (std::vector<std::string>{"cccbbbaaa"}));
    // Glyphs of a line run left to right on screen.
    TextLayout l = Text::LayoutText(font, s, {150, 500});
    EXPECT_LT(l.glyphs[0].x, l.glyphs[3].x);
    EXPECT_EQ(JoinRightToLeftLines("bbb aaa\nccc\n"), "ccc bbb aaa");
}

TEST(TextLayout, RichTextStylesRunsAndLeavesUnknownTagsLiteral) {
    BoxFont font;
    TextSettings s;
    s.text = "<b>B</b><color=#ff0000>R</color><size=20>s</size><i>x</i></b>";
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayout l = Text::LayoutText(font, s, {1000, 100});
    EXPECT_EQ(Glyphs(l), "BRs<i>x</i></b>");
    ASSERT_GE(l.glyphs.size(), 3u);
    EXPECT_TRUE(l.glyphs[0].bold);
    EXPECT_FALSE(l.glyphs[1].bold);
    EXPECT_TRUE(l.glyphs[1].colored);
    EXPECT_EQ(l.glyphs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(l.glyphs[2].size, 20);
    EXPECT_TRUE(l.anyColored);
    s.richText = false;
    EXPECT_EQ(Glyphs(Text::LayoutText(font, s, {1000, 100})).substr(0, 3), "<b>");

    // Colours by name, as the game's texts write them; an unknown name stays literal.
    s.richText = true;
    s.text = "<color=white>W</color><color=teal>T</color>";
    l = Text::LayoutText(font, s, {1000, 100});
    EXPECT_EQ(Glyphs(l), "W<color=teal>T</color>");
    EXPECT_TRUE(l.glyphs[0].colored);
    EXPECT_EQ(l.glyphs[0].color, (Color{1, 1, 1, 1}));
}

TEST(TextLayout, BestFitIsTheLargestFittingSizeAndDeterministic) {
    auto ttf = TtfFontEngine::Open();
    BoxFont box;
    for (IFontEngine* font :
         {static_cast<IFontEngine*>(&box), static_cast<IFontEngine*>(ttf.get())}) {
        if (!font) {
            continue;  // no font file on this machine
        }
        TextSettings s;
        s.text = "Tap to kick the bottle \xC3\xA9\xE2\x82\xAC!";
        s.bestFit = true;
        s.minSize = 10;
        s.maxSize = 120;
        s.fontSize = 120;
        Vector2 rect{500, 160};
        TextLayout l = Text::LayoutText(*font, s, rect);
        ASSERT_TRUE(l.fits);
        EXPECT_LT(l.fontSize, 120);
        TextSettings bigger = s;
        bigger.bestFit = false;
        bigger.fontSize = l.fontSize + 1;
        EXPECT_FALSE(Text::LayoutText(*font, bigger, rect).fits);
        // Same input, same layout.
        TextLayout again = Text::LayoutText(*font, s, rect);
        ASSERT_EQ(again.glyphs.size(), l.glyphs.size());
        for (size_t i = 0; i < l.glyphs.size(); ++i) {
            EXPECT_EQ(again.glyphs[i].x, l.glyphs[i].x);
            EXPECT_EQ(again.glyphs[i].baseline, l.glyphs[i].baseline);
        }
        // Nothing fits: the minimum size.
        EXPECT_EQ(Text::LayoutText(*font, s, {5, 5}).fontSize, 10);
    }
}

class TextDraw : public test::UiFixture {};

TEST_F(TextDraw, RasterIsCachedUntilAnInputChangesAndLayoutIgnoresScreenSize) {
    auto ttf = TtfFontEngine::Open();
    if (ttf) {
        canvas->SetFont(ttf.get());
    }
    Text& t = Box("Label", nullptr, {0, 0}, {600, 200}).AddComponent<Text>();
    t.SetText("Level 12");
    t.SetAlignment(TextAnchor::MiddleCenter);
    canvas->BuildDrawList(540, 960);
    auto tex = t.Texture();
    ASSERT_TRUE(tex);
    auto firstGlyphs = t.Layout().glyphs;
    canvas->BuildDrawList(540, 960);
    EXPECT_EQ(t.Texture(), tex);  // nothing changed: same raster
    SetScreen(1080, 1920);
    canvas->BuildDrawList(1080, 1920);
    ASSERT_TRUE(t.Texture());
    EXPECT_EQ(t.Texture()->id, tex->id);
    EXPECT_GT(t.Texture()->version, tex->version);  // re-drawn for the new scale
    EXPECT_GT(t.Texture()->width, tex->width);
    ASSERT_EQ(t.Layout().glyphs.size(), firstGlyphs.size());
    EXPECT_EQ(t.Layout().glyphs[0].x, firstGlyphs[0].x);
    t.SetText("Level 13");
    uint64_t v = t.Texture()->version;
    canvas->BuildDrawList(1080, 1920);
    EXPECT_GT(t.Texture()->version, v);
}

}  // namespace
}  // namespace bh
