/*
 * Runs loading and saving of the game record over an in-memory preference store. The tests cover
 * which of two keys is read, what counts as nothing stored, and what becomes of text that cannot
 * be read. The fixture collects error-level log messages, so a test can check both the returned
 * record and whether a problem was reported. Saves go to the record's own key, and the write
 * counter shows when the store was touched.
 */
#include "data/data_persistence_service.h"

#include <gtest/gtest.h>

#include "data/game_data_json.h"
#include "data_test_support.h"
#include "platform/log.h"

namespace bh {
namespace {

using test::ClockAt;
using test::Local;
using test::MapPreferenceStore;

constexpr const char* kKey = "GameDataService.GameDataDto_save_v001";
constexpr const char* kOldKey = "GameData_save_v001";

class DataPersistenceServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to put the previous sink back; otherwise
        // a later log call would reach a destroyed error list.
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) {
                errors.emplace_back(m);
            }
        });
    }
    void TearDown() override { Log::SetSink(previousSink_); }

    MapPreferenceStore prefs;
    TestClock clock = ClockAt("Europe/Berlin", Local(2026, 7, 1, 12));
    // Built from prefs and clock, so it must stay declared after them: members are initialised in
    // declaration order.
    DataPersistenceService service{prefs, clock, "001"};
    std::vector<std::string> errors;

  private:
    Log::Sink previousSink_;
};

TEST_F(DataPersistenceServiceTest, KeyIsTheRecordNameAndVersion) {
    EXPECT_EQ(service.Key(), kKey);
    EXPECT_EQ(DataPersistenceService(prefs, clock, "002").Key(),
              "GameDataService.GameDataDto_save_v002");
}

TEST_F(DataPersistenceServiceTest, NothingStoredGivesDefaultsAndTheFirstSaveWritesOnlyTheKey) {
    GameDataDto loaded = service.Load();
    EXPECT_EQ(loaded, NewGameData(clock));
    EXPECT_EQ(prefs.writes, 0);
    service.Save(loaded);
    // A single entry shows that a first save creates neither an older key nor a copy of unreadable
    // text.
    EXPECT_EQ(prefs.strings.size(), 1u);
    EXPECT_EQ(prefs.strings.at(kKey), WriteGameData(loaded, clock));
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataPersistenceServiceTest, EmptyOrNullTextGivesAFreshRecordWithoutAnError) {
    for (const char* text : {"", "null"}) {
        prefs.strings[kKey] = text;
        EXPECT_EQ(service.Load(), NewGameData(clock)) << text;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataPersistenceServiceTest, OlderKeyIsReadAndLeftInPlace) {
    prefs.strings[kOldKey] = R"({"gems":55,"saveVersion":"1.6.0"})";
    GameDataDto loaded = service.Load();
    EXPECT_EQ(loaded.Gems, 55);
    EXPECT_EQ(prefs.writes, 0);
    // The save goes to the record's key and leaves the older text as it was, so both keys exist
    // from here on.
    service.Save(loaded);
    EXPECT_EQ(prefs.strings.at(kOldKey), R"({"gems":55,"saveVersion":"1.6.0"})");
    // From now on the record's key wins.
    prefs.strings[kOldKey] = R"({"gems":1})";
    EXPECT_EQ(service.Load().Gems, 55);
}

TEST_F(DataPersistenceServiceTest, WithBothKeysOnlyTheRecordKeyIsRead) {
    prefs.strings[kOldKey] = R"({"Gems":1})";
    prefs.strings[kKey] = R"({"Gems":2})";
    EXPECT_EQ(service.Load().Gems, 2);
}

// The record's key holding no text (a number, or an empty text) never hides a record stored as
// text under the older key, and a key that is not a text is reported.
TEST_F(DataPersistenceServiceTest, ARecordKeyWithoutTextFallsBackToTheOlderKeysText) {
    prefs.strings[kOldKey] = R"({"gems":55})";
    prefs.ints[kKey] = 7;
    EXPECT_EQ(service.Load().Gems, 55);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is not a text"), std::string::npos) << errors[0];

    prefs.ints.clear();
    prefs.strings[kKey] = "";
    errors.clear();
    EXPECT_EQ(service.Load().Gems, 55);
    EXPECT_TRUE(errors.empty());

    // Nothing readable anywhere: a fresh record.
    prefs.strings.clear();
    prefs.floats[kKey] = 1.5f;
    EXPECT_EQ(service.Load(), NewGameData(clock));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(DataPersistenceServiceTest, UnreadableTextIsLoggedAndKeptBesideTheFreshRecord) {
    prefs.strings[kKey] = "{not json";
    GameDataDto loaded = service.Load();
    EXPECT_EQ(loaded, NewGameData(clock));
    ASSERT_FALSE(errors.empty());
    // The message has to name the key, so that a log shows which stored value was bad.
    EXPECT_NE(errors[0].find(kKey), std::string::npos);
    EXPECT_EQ(prefs.writes, 0);  // loading writes nothing
    EXPECT_EQ(prefs.strings.at(kKey), "{not json");

    service.Save(loaded);
    // The first save replaces the record's key, so the bad text must survive under the suffixed
    // key or it would be lost.
    EXPECT_EQ(prefs.strings.at(std::string(kKey) + "_unreadable"), "{not json");
    EXPECT_EQ(prefs.strings.at(kKey), WriteGameData(loaded, clock));
    int writes = prefs.writes;
    // One more write, not two: the copy is not made again on later saves.
    service.Save(loaded);
    EXPECT_EQ(prefs.writes, writes + 1);  // kept once
}

TEST_F(DataPersistenceServiceTest, AValueOfTheWrongKindFailsTheWholeRecord) {
    prefs.strings[kKey] = R"({"Gems":12,"SoundIsOn":"loud"})";
    // One bad member discards the good ones as well: Gems is a valid 12 in the text but comes back
    // as 0.
    EXPECT_EQ(service.Load().Gems, 0);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(DataPersistenceServiceTest, SelfCheckPasses) {
    EXPECT_TRUE(service.CheckLegacyIntegration());
}

}  // namespace
}  // namespace bh
