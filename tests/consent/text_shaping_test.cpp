#include "consent/text_shaping.h"

#include <gtest/gtest.h>

#include "consent/utf.h"

namespace bh {
namespace {

std::u32string Shape(const std::u32string& text) {
    return ToU32(ArabicFixer::Fix(ToU8(text)));
}

struct ArabicCase {
    const char* name;
    std::u32string input;
    std::u32string expected;  // visual order, left to right
};

class ArabicShapingTest : public ::testing::TestWithParam<ArabicCase> {};

TEST_P(ArabicShapingTest, ShapesIntoVisualOrder) {
    EXPECT_EQ(Shape(GetParam().input), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArabicShapingTest,
    ::testing::Values(
        // beh beh beh: initial, medial, final; shown right to left.
        ArabicCase{"joining", U"\u0628\u0628\u0628", U"\uFE90\uFE92\uFE91"},
        // A lone letter stays isolated.
        ArabicCase{"isolated", U"\u0628", U"\uFE8F"},
        // Lam + alef at the start of a word: one ligature, isolated.
        ArabicCase{"lam-alef alone", U"\u0644\u0627", U"\uFEFB"},
        // After a connecting letter the ligature takes its final form; the beh its initial.
        ArabicCase{"lam-alef final", U"\u0628\u0644\u0627", U"\uFEFC\uFE91"},
        // Lam + alef with madda, hamza above and below become their own ligatures.
        ArabicCase{"lam-alef madda", U"\u0644\u0622", U"\uFEF5"},
        ArabicCase{"lam-alef hamza above", U"\u0644\u0623", U"\uFEF7"},
        ArabicCase{"lam-alef hamza below", U"\u0644\u0625", U"\uFEF9"},
        // Reh does not connect forward: the letter after it starts again.
        ArabicCase{"non-joining reh", U"\u0628\u0631\u0628", U"\uFE8F\uFEAE\uFE91"},
        // Digits become Arabic-Indic and keep left-to-right order within their run.
        ArabicCase{"digits", U"\u0628 123", U"\u0661\u0662\u0663 \uFE8F"},
        // A Latin run with a digit, joined by the space between them.
        ArabicCase{"latin run", U"\u0645\u0631\u062D\u0628\u0627 abc 12",
                   U"abc \u0661\u0662 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // Diacritics are dropped by default.
        ArabicCase{"tashkeel dropped", U"\u0628\u064E\u0628", U"\uFE90\uFE91"},
        // U+0649 uses the Farsi yeh form.
        ArabicCase{"alef maksura", U"\u0649", U"\uFBFC"},
        // Lines keep their order; each is shaped on its own.
        ArabicCase{"two lines", U"\u0628\u0628\n\u0628", U"\uFE90\uFE91\n\uFE8F"},
        ArabicCase{"empty", U"", U""}),
    [](const ::testing::TestParamInfo<ArabicCase>& param) {
        std::string n = param.param.name;
        for (char& c : n) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return n;
    });

TEST(ArabicFixerTest, OptionsKeepDiacriticsAndLatinDigits) {
    std::u32string out = ToU32(ArabicFixer::Fix(ToU8(U"\u0628\u064E\u0628 12"), true, false));
    EXPECT_NE(out.find(U'\u064E'), std::u32string::npos);
    EXPECT_NE(out.find(U"12"), std::u32string::npos);
}

TEST(ArabicFixerTest, BracketsInsideRunsAreMirrored) {
    // "(12)" after an Arabic word: the run keeps its order and its brackets face the other way.
    std::u32string out = Shape(U"\u0628 (12)");
    EXPECT_EQ(out, U")\u0661\u0662( \uFE8F");
}

TEST(ArabicFixerTest, NonRtlModePassesLowerCaseWordsThrough) {
    std::u32string out = ToU32(ArabicFixer::Fix(ToU8(U"hello \u0628\u0628 world"), false));
    EXPECT_EQ(out, U"hello \uFE90\uFE91 world");
}

TEST(ArabicFixerTest, InvalidInputNeverReadsOutOfRange) {
    // Lone ligature parts, a trailing lam, only diacritics, stray bytes.
    for (std::string s : {std::string("\xD9\x84"), std::string("\xD9\x8E\xD9\x8E"),
                          std::string("\xFF\xFE"), std::string(" ( ) ")}) {
        EXPECT_NO_THROW(ArabicFixer::Fix(s));
        EXPECT_NO_THROW(ArabicFixer::Fix(s, true, false));
    }
}

TEST(TextRtlConverterTest, ReversesByCodePoint) {
    EXPECT_EQ(TextRtlConverter::SwitchRTL(""), "");
    EXPECT_EQ(TextRtlConverter::SwitchRTL("ab cd"), "dc ba");
    EXPECT_EQ(TextRtlConverter::SwitchRTL("\u05D0\u05D1 \u05D2"), "\u05D2 \u05D1\u05D0");
}

class KrutiTest : public ::testing::Test {
  protected:
    // A few rows as the display font's table writes them.
    UnicodeToKruti kruti{{{"\u0915", "d"},
                          {"\u0930", "j"},
                          {"\u092E", "e"},
                          {"\u094D", "~"},
                          {"\u093E", "k"},
                          {"\u0940", "h"},
                          {"(", "\u00BC"}}};
};

TEST_F(KrutiTest, VowelSignIGoesBeforeItsConsonant) {
    EXPECT_EQ(kruti.Convert("\u0915\u093F"), "fd");  // कि
}

TEST_F(KrutiTest, VowelSignIGoesBeforeAHalfConsonantCluster) {
    // क्मि: the sign goes before the whole cluster क्म.
    EXPECT_EQ(kruti.Convert("\u0915\u094D\u092E\u093F"), "fd~e");
}

TEST_F(KrutiTest, RephMovesAfterTheConsonantAndItsVowelSigns) {
    // र्की: reph, ka, long ii -> ka, ii, "Z".
    EXPECT_EQ(kruti.Convert("\u0930\u094D\u0915\u0940"), "dhZ");
}

TEST_F(KrutiTest, QuotesAlternateAndTableRowsApply) {
    EXPECT_EQ(kruti.Convert("'a' \"b\" ("), "^a* \u00DFb\u00DE \u00BC");
}

TEST_F(KrutiTest, SignsAtTheEdgesAreHandledWithoutReadingOutside) {
    EXPECT_EQ(kruti.Convert("\u093F"), "f");                // a vowel sign with no consonant
    EXPECT_EQ(kruti.Convert("\u0915\u0930\u094D"), "dj~");  // a reph at the very end stays
    EXPECT_EQ(kruti.Convert(""), "");
}

TEST_F(KrutiTest, NuktaLettersArePrecomposed) {
    UnicodeToKruti t{{{"\u0958", "d+"}}};
    EXPECT_EQ(t.Convert("\u0915\u093C"), "d+");
}

TEST(ThaiTextTest, InsertsBreaksBetweenThaiWordsOnly) {
    std::string text = "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22";  // "ภาษาไทย"
    std::u32string out = ToU32(ThaiText::InsertWordBreaks(text));
    EXPECT_EQ(out, U"\u0E20\u0E32\u0E29\u0E32\u200B\u0E44\u0E17\u0E22");
    EXPECT_EQ(ThaiText::InsertWordBreaks("plain words"), "plain words");
}

}  // namespace
}  // namespace bh
