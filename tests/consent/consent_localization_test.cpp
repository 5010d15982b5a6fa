/*
 * Checks how the consent texts are chosen and prepared: picking a language record for a locale,
 * trimming and breaking button texts, filling in the company name and laying out Hebrew and
 * Arabic. The localization tests build a UserConsentLocalization from made-up records, enable a
 * language and then read the texts, which come from the record that Enable selected. The device
 * locale test feeds a fake system bridge, and the asset tests at the end load the real resource
 * files.
 */
#include "consent/consent_localization.h"

#include <gtest/gtest.h>

#include "consent/user_consent_manager.h"
#include "consent/utf.h"
#include "platform/fake_os_bridge.h"
#include "platform/log_capture.h"
#include "platform/resources.h"

namespace bh {
namespace {

using test::FakeOsBridge;

// The spaces round the header and the accept text make trimming visible, and the placeholder
// appears twice so that replacing just the first would be noticed.
UserConsentLanguage Record(std::string iso, std::string terms = "Terms of Use") {
    UserConsentLanguage l;
    l.languageIso = std::move(iso);
    l.GDPRHeader = "  Header  ";
    l.GDPRDescription = "Text of <companyname>. By <companyname>.";
    l.GDPRAcceptButton = " Accept ";
    l.GDPRTermsButton = std::move(terms);
    l.GDPRPrivacyButton = "Privacy";
    return l;
}

// The order of records matters to the table: some rows put English second to show that the
// fallback does not depend on position.
struct LocaleCase {
    std::vector<std::string> records;
    std::string device;
    std::string chosen;
};

class LocaleChoiceTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleChoiceTest, ChoosesTheRecordForTheDeviceLocale) {
    test::LogCapture logs;
    std::vector<UserConsentLanguage> records;
    for (const auto& iso : GetParam().records) {
        records.push_back(Record(iso));
    }
    UserConsentLocalization loc(records);
    loc.Enable(GetParam().device);
    ASSERT_NE(loc.GetLocalization(), nullptr);
    EXPECT_EQ(loc.GetLocalization()->languageIso, GetParam().chosen) << GetParam().device;
    // GetCurrentLanguage gives back the locale asked for, while CurrentLanguage, used further
    // down, gives the code of the chosen record. For PT-br the first stays PT-br although the
    // record is pt-BR.
    EXPECT_EQ(loc.GetCurrentLanguage(), GetParam().device);
}

// An exact code wins, ignoring case. Failing that, a record of the same language with another
// region or none is taken, as pt-BR takes pt-PT and ar-EG takes ar. Failing that too, it is
// English, as for fr-FR.
INSTANTIATE_TEST_SUITE_P(
    Table, LocaleChoiceTest,
    ::testing::Values(LocaleCase{{"en-US", "pt-PT", "pt-BR"}, "pt-BR", "pt-BR"},
                      LocaleCase{{"en-US", "pt-PT"}, "pt-BR", "pt-PT"},
                      LocaleCase{{"en-US", "iw-IL"}, "iw-IL", "iw-IL"},
                      LocaleCase{{"en-US", "ar"}, "ar-EG", "ar"},
                      LocaleCase{{"en-US", "th"}, "th-TH", "th"},
                      LocaleCase{{"en-US", "hi"}, "hi-IN", "hi"},
                      LocaleCase{{"en-US", "pt-BR"}, "PT-br", "pt-BR"},
                      LocaleCase{{"en-US", "de-DE"}, "en-GB", "en-US"},
                      LocaleCase{{"de-DE", "en-US"}, "fr-FR", "en-US"},
                      LocaleCase{{"de-DE", "en-US"}, "", "en-US"}));

TEST(ConsentLocalizationTest, UnknownLanguageLogsAndFallsBackToEnglish) {
    test::LogCapture logs;
    UserConsentLocalization loc({Record("en-US")});
    loc.Enable("xx-YY");
    EXPECT_TRUE(logs.Contains(LogLevel::Error,
                              "[Quor User Consent Manager] Can't find language with iso xx-YY!"));
    EXPECT_EQ(loc.CurrentLanguage(), "en-US");
}

TEST(ConsentLocalizationTest, SetLanguageTakesTheRecordsOwnCode) {
    UserConsentLocalization loc({Record("en-US"), Record("pt-BR")});
    loc.Enable("en-US");
    // The match ignores case, but the record's spelling is what is kept.
    loc.SetLanguage("PT-BR");
    EXPECT_EQ(loc.CurrentLanguage(), "pt-BR");
}

TEST(ConsentLocalizationTest, LongButtonTextsBreakAtTheirLastSpace) {
    struct Row {
        std::string text;
        std::string expected;
    };
    // The rows lie on both sides of the limit. At 18 characters the last space is replaced by a
    // line break, so the length stays the same; a long text without a space has no place to break
    // and must come out whole.
    for (const Row& row : std::vector<Row>{
             {"Terms of the games", "Terms of the\ngames"},  // 18 characters
             {"Terms of the game", "Terms of the game"},     // 17: only trimmed
             {"  Terms  ", "Terms"},
             {"Termsofuseandprivacy", "Termsofuseandprivacy"},  // long, no space: unchanged
         }) {
        UserConsentLocalization loc({Record("en-US", row.text)});
        loc.Enable("en-US");
        EXPECT_EQ(loc.GetGDPRTermsButtonTextLocalized(), row.expected) << row.text;
    }
}

TEST(ConsentLocalizationTest, PlainTextsAreTrimmedAndNamed) {
    UserConsentLocalization loc({Record("en-US")});
    loc.Enable("en-US");
    EXPECT_EQ(loc.GetGDPRHeaderLocalized(), "Header");
    EXPECT_EQ(loc.GetAcceptText(), "Accept");
    EXPECT_EQ(loc.GetGDPRDescriptionLocalized("Hop"), "Text of Hop. By Hop.");
    // The Hebrew and Arabic tests expect the opposite.
    EXPECT_FALSE(loc.IsOverflowRequired());
}

TEST(ConsentLocalizationTest, HebrewUsesTheBuiltInReversedDescription) {
    UserConsentLocalization loc({Record("en-US"), Record("iw-IL")});
    loc.Enable("iw-IL");
    EXPECT_TRUE(loc.IsOverflowRequired());
    EXPECT_EQ(loc.GetAcceptText(), "tpeccA");  // reversed, then trimmed
    std::string d = loc.GetGDPRDescriptionLocalized("Hop Studio");
    // The name has to read normally from left to right inside the reversed text.
    EXPECT_NE(d.find("Hop Studio"), std::string::npos);
    // These words open the record's own description, which must not show through, although the
    // accept text still comes from the record.
    EXPECT_EQ(d.find("Text of"), std::string::npos);
    EXPECT_EQ(std::count(d.begin(), d.end(), '\n'), 3);
}

TEST(ConsentLocalizationTest, ArabicDescriptionIsShapedAndLinesReversedForAnyCompanyName) {
    UserConsentLanguage ar = Record("ar");
    ar.GDPRDescription = "\u0628\u0628 <companyname> \u0628\u0628";
    UserConsentLocalization loc({Record("en-US"), ar});
    loc.Enable("ar");
    // The name adds words between the two Arabic ones, making three in all for A and five for Hop
    // Studio Games, so the layout is tried on texts of different lengths.
    for (std::string name : {"", "A", "Hop Studio", "Hop Studio Games"}) {
        std::string d = loc.GetGDPRDescriptionLocalized(name);
        EXPECT_FALSE(d.empty());
        EXPECT_EQ(d.back(), '\n') << name;
    }
    EXPECT_TRUE(loc.IsOverflowRequired());
}

TEST(ConsentLocalizationTest, ArabicDescriptionBreaksBeforeTheShapedTah) {
    // Logical "bb bt bb": shaped and reversed, the tah stands in a presentation form at the left
    // edge of the middle word; the break before it ends the top line after the first two words.
    UserConsentLanguage ar = Record("ar");
    ar.GDPRDescription = "\u0628\u0628 \u0628\u0637 \u0628\u0628";
    UserConsentLocalization loc({Record("en-US"), ar});
    loc.Enable("ar");
    // Decoded to code points, because the searches below look for single characters and UTF-8
    // spreads each of these over several bytes.
    std::u32string d = ToU32(loc.GetGDPRDescriptionLocalized("Hop"));
    // One newline is the break and the other closes the bottom line.
    ASSERT_EQ(std::count(d.begin(), d.end(), U'\n'), 2);
    std::u32string top = d.substr(0, d.find(U'\n'));
    std::u32string bottom = d.substr(d.find(U'\n') + 1);
    // The four code points are the letter's forms for standing alone and at the end, start or
    // middle of a word; whichever the shaping picks is accepted.
    EXPECT_NE(top.find_first_of(U"\uFEC1\uFEC2\uFEC3\uFEC4"), std::u32string::npos);
    EXPECT_EQ(std::count(top.begin(), top.end(), U' '), 2);  // the break's space and the middle one
    EXPECT_EQ(bottom.find_first_of(U"\uFEC1\uFEC2\uFEC3\uFEC4"), std::u32string::npos);
}

TEST(ApiLevelTest, ReadsTheLevelOrNothing) {
    // The level is read after API-, in upper or lower case, and not from the release number: 13 is
    // passed over, and without digits after the mark there is no result.
    EXPECT_EQ(ParseApiLevel("Android OS 13 / API-33 (TQ3A)"), 33);
    EXPECT_EQ(ParseApiLevel("api-21"), 21);
    EXPECT_EQ(ParseApiLevel("Android OS 13 / API-x"), std::nullopt);
    EXPECT_EQ(ParseApiLevel("Android OS 13"), std::nullopt);
    EXPECT_EQ(ParseApiLevel(""), std::nullopt);
}

TEST(DeviceLocaleTest, ApiLevelChoosesTheLocaleSource) {
    test::LogCapture logs;
    FakeOsBridge os;
    // The two sources hold different locales, so the answer tells which one was read.
    os.defaultLocale = OsLocale{"pt", "PT"};
    os.configLocale = OsLocale{"iw", "IL"};
    os.description = "API-23";
    EXPECT_EQ(GetLanguageIso(os), "pt-PT");
    // The configuration's locale is used at 24 but not at 23; a description without a level also
    // leads to the default locale.
    os.description = "API-24";
    EXPECT_EQ(GetLanguageIso(os), "iw-IL");
    os.description = "no level here";
    EXPECT_EQ(GetLanguageIso(os), "pt-PT");
    os.defaultLocale.reset();
    EXPECT_EQ(GetLanguageIso(os), "");
}

TEST(ConsentAssetsTest, TheShippedRecordsLoad) {
    Resources resources(Resources::DefaultRoot());
    auto loc = UserConsentLocalization::Load(resources);
    ASSERT_TRUE(loc);
    for (const char* iso : {"en-US", "ar", "iw-IL", "hi", "th", "pt-PT", "pt-BR"}) {
        loc->Enable(iso);
        // Enable falls back when a record is missing, for instance from pt-BR to pt-PT, so only an
        // exact code proves that the record was shipped.
        EXPECT_EQ(loc->CurrentLanguage(), iso);
        EXPECT_FALSE(loc->GetGDPRHeaderLocalized().empty()) << iso;
    }
}

// The shipped Hindi table has all 170 rows, from the quotes to the two virama rows at its end
// (the sign before a space, then the bare sign).
TEST(ConsentAssetsTest, TheHindiConversionTableHasEveryRow) {
    Resources resources(Resources::DefaultRoot());
    auto json = resources.LoadJson(UserConsentManager::KrutiTableName);
    // Stops the test when the table or its rows are missing, since the next lines dereference
    // json.
    ASSERT_TRUE(json && json->contains("rows"));
    const auto& rows = (*json)["rows"];
    // The count also guards the indexing below, because operator[] on a const JSON array does no
    // range check.
    ASSERT_EQ(rows.size(), 170u);
    EXPECT_EQ(rows[0]["unicode"], "\u2018");
    EXPECT_EQ(rows[0]["font"], "^");
    EXPECT_EQ(rows[7]["unicode"], "}");
    EXPECT_EQ(rows[7]["font"], "\u00c0");
    // The last two keys differ only by a trailing space, and the longer one stands first. In a
    // search down the table the bare sign would otherwise match both, and the pair would not be
    // reached.
    EXPECT_EQ(rows[168]["unicode"], "\u094d ");
    EXPECT_EQ(rows[168]["font"], "~ ");
    EXPECT_EQ(rows[169]["unicode"], "\u094d");
    EXPECT_EQ(rows[169]["font"], "~");
}

}  // namespace
}  // namespace bh
