/*
 * Checks that the UTF-8 helpers count, cut and delete whole characters although the strings hold
 * bytes. The samples mix characters of one to four bytes, and malformed input shows how broken
 * bytes are counted and removed.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

TEST(Utf8, DecodesAndCountsCharactersNotBytes) {
    std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\xBE";  // a é € 🍾
    EXPECT_EQ(Utf8::Length(s), 4u);
    auto cps = Utf8::Decode(s);
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(cps[1], U'\u00E9');
    EXPECT_EQ(cps[3], U'\U0001F37E');
    EXPECT_EQ(Utf8::Encode(cps), s);
}

TEST(Utf8, PrefixCutsAtCharacterBoundaries) {
    std::string s = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\xBE!";
    struct Row {
        size_t chars;
        size_t bytes;
    };
    // The characters take 2, 3, 4 and 1 bytes, so the cuts fall at 2, 5, 9 and 10; asking for 9
    // characters gives the whole string.
    for (Row r : {Row{0, 0}, Row{1, 2}, Row{2, 5}, Row{3, 9}, Row{4, 10}, Row{9, 10}}) {
        EXPECT_EQ(Utf8::Prefix(s, r.chars).size(), r.bytes) << r.chars;
    }
}

TEST(Utf8, MalformedBytesDecodeOneAtATimeAndAreDroppedBySanitize) {
    // Stray continuation, truncated 3-byte sequence at the end, over-long '/', a surrogate.
    std::string bad = "x\x80y\xC0\xAFz\xED\xA0\x80w\xE2\x82";
    // The 4 letters and the 8 bad bytes count as one each.
    EXPECT_EQ(Utf8::Length(bad), 12u);
    EXPECT_EQ(Utf8::Sanitize(bad, false), "xyzw");
    // With false, tab, line break and DEL are dropped too; true keeps the line break.
    EXPECT_EQ(Utf8::Sanitize("a\tb\nc\x7F", false), "abc");
    EXPECT_EQ(Utf8::Sanitize("a\nb", true), "a\nb");
    EXPECT_EQ(Utf8::Sanitize("\xEF\xBF\xBD", false), "\xEF\xBF\xBD");  // a real U+FFFD stays
}

TEST(Utf8, PopBackRemovesOneWholeCharacter) {
    std::string s = "a\xF0\x9F\x8D\xBE\xC3\xA9";
    Utf8::PopBack(s);
    EXPECT_EQ(s, "a\xF0\x9F\x8D\xBE");
    Utf8::PopBack(s);
    EXPECT_EQ(s, "a");
    // A continuation byte without a lead byte must go alone and leave the letter before it.
    std::string stray = "a\x80";
    Utf8::PopBack(stray);
    EXPECT_EQ(stray, "a");
    std::string empty;
    Utf8::PopBack(empty);
    EXPECT_EQ(empty, "");
}

}  // namespace
}  // namespace bh
