/*
 * Checks how names are compared with a list of forbidden words and how that list is read. The text
 * is split into lines, each line becomes an entry, and a name is rejected when it equals an entry
 * after trimming, as typed or in one letter case throughout. CheckForProfanity returns true for an
 * acceptable name.
 */
#include "ui/profanity_filter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log_capture.h"
#include "platform/resources.h"

namespace bh {
namespace {

struct NameCase {
    const char* name;
    bool accepted;
};

TEST(ProfanityFilterTest, MatchesWholeEntriesInTheirCaseForms) {
    // "badword" in lower case, "LOUD" in upper case, "MixEd" in mixed case, "müll" non-ASCII.
    ProfanityFilter filter(ProfanityFilter::SplitLines("badword\nLOUD\r\nMixEd\nmüll"));
    // An entry in mixed case matches only its own spelling: neither "mixed" nor "MIXED" equals
    // "MixEd". Blank names pass here because this text has no final line break and so no empty
    // entry.
    for (NameCase c : {NameCase{"badword", false}, NameCase{"BadWord", false},
                       NameCase{"BADWORD", false}, NameCase{"loud", false}, NameCase{"Loud", false},
                       NameCase{"MixEd", false}, NameCase{"mixed", true}, NameCase{"MIXED", true},
                       NameCase{"  badword  ", false}, NameCase{"mybadword", true},
                       NameCase{"MÜLL", false}, NameCase{"Player", true}, NameCase{"   ", true}}) {
        EXPECT_EQ(filter.CheckForProfanity(c.name), c.accepted) << c.name;
    }
}

TEST(ProfanityFilterLinesTest, FinalLineBreakGivesAnEmptyEntryThatRejectsBlankNames) {
    // Both kinds of line break separate entries, and no carriage return stays on "a".
    EXPECT_EQ(ProfanityFilter::SplitLines("a\r\nb\n"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(ProfanityFilter::SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    ProfanityFilter filter(ProfanityFilter::SplitLines("a\n"));
    // The spaces are trimmed away, and the empty rest equals the empty entry.
    EXPECT_FALSE(filter.CheckForProfanity("   "));
    EXPECT_TRUE(filter.CheckForProfanity(" x "));
}

TEST(ProfanityFilterLinesTest, TheShippedListLoadsAndAMissingOneAcceptsEveryName) {
    ProfanityFilter shipped = ProfanityFilter::Load(Resources(Resources::DefaultRoot()));
    EXPECT_GT(shipped.Size(), 27u);
    EXPECT_FALSE(shipped.CheckForProfanity("Merde"));
    EXPECT_TRUE(shipped.CheckForProfanity("Bottle"));

    // The capture has to exist before Load runs, or the error would be missed.
    test::LogCapture logs;
    auto empty = std::filesystem::temp_directory_path() / "bh_no_word_list";
    std::filesystem::create_directories(empty);
    ProfanityFilter none = ProfanityFilter::Load(Resources(empty.string()));
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_TRUE(none.CheckForProfanity("anything"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "27LanguagesProfanityList"));
}

}  // namespace
}  // namespace bh
