/*
 * Loads the consent texts for five locales and checks that each comes back in a form a
 * left-to-right renderer can draw as it stands: Arabic shaped, Hebrew reversed, Thai with word
 * breaks, and Finnish answered in English. Texts are decoded to UTF-32 first, so the checks see
 * code points, not UTF-8 bytes.
 */
#include "app/consent_layer_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "consent/utf.h"
#include "platform/resources.h"
#include "platform/ui_font.h"

namespace bh {
namespace {

// Both ends are included, so equal bounds look for a single code point.
bool Has(const std::u32string& s, char32_t lo, char32_t hi) {
    return std::any_of(s.begin(), s.end(), [&](char32_t c) { return c >= lo && c <= hi; });
}

TEST(ConsentLayerTextsTest, EachLanguageIsPreparedForTheLeftToRightRenderer) {
    Resources resources(Resources::DefaultRoot());
    // Only the addresses of these fonts are compared below, to see which one was chosen.
    BoxFont latin, thai;
    struct Row {
        const char* language;
        const char* country;
    };
    // "iw" is the older code for Hebrew, so both codes must give the same form.
    for (Row r :
         {Row{"ar", "EG"}, Row{"iw", "IL"}, Row{"he", "IL"}, Row{"th", "TH"}, Row{"fi", "FI"}}) {
        const std::string l = r.language;
        ConsentLayerTexts t =
            LoadConsentLayerTexts(resources, OsLocale{r.language, r.country}, &latin, &thai);
        std::u32string accept = ToU32(t.acceptText);
        std::u32string body = ToU32(t.body);
        // Ends the test on an empty text, because front() below would be undefined.
        ASSERT_FALSE(accept.empty()) << l;
        if (l == "ar") {
            // Shaped: presentation forms only, and the body keeps its lines, not wrapped.
            EXPECT_TRUE(Has(accept, 0xFE70, 0xFEFF));
            EXPECT_FALSE(Has(accept, 0x0600, 0x06FF));
            EXPECT_FALSE(Has(body, 0x0600, 0x06FF));
            EXPECT_GT(std::count(body.begin(), body.end(), U'\n'), 1);
            EXPECT_TRUE(t.rightToLeft);
            EXPECT_EQ(t.font, &latin);
        } else if (l == "iw" || l == "he") {
            // Reversed: the logical text ends with lamed, which now comes first.
            EXPECT_EQ(accept.front(), U'\u05DC') << l;
            EXPECT_TRUE(t.rightToLeft) << l;
        } else if (l == "th") {
            EXPECT_TRUE(Has(body, 0x200B, 0x200B));  // breaks between the words
            EXPECT_FALSE(t.rightToLeft);
            EXPECT_EQ(t.font, &thai);
        } else {
            EXPECT_EQ(t.acceptText, "Accept all");
            EXPECT_EQ(t.font, &latin);
        }
    }
}

}  // namespace
}  // namespace bh
