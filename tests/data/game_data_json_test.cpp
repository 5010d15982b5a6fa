/*
 * Fixes the exact text form of the game record and the rules for reading it back. A record with
 * every member set is compared with a stored golden text, and the other tests each take one area:
 * number and date forms, escapes, enum keys, older member names and input that must fail. Both
 * WriteGameData and ReadGameData take a clock, because local times are written with a zone offset
 * and are converted to the reader's zone. Many tests search the written text itself, since a round
 * trip alone would not notice a changed format.
 */
#include "data/game_data_json.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data_test_support.h"

namespace bh {
namespace {

using test::ClockAt;
using test::Local;

// The two literals are joined at compile time, so BH_SOURCE_DIR has to be a string literal here.
const char* kFixture = BH_SOURCE_DIR "/tests/data/fixtures/game_data_full.json";

// Opened as binary so that line endings are not translated before the byte comparison. A file that
// cannot be opened gives an empty text, which then fails against the written record.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// frac counts ticks of 100 nanoseconds, so 5 stands for .0000005 and 5000000 for half a second.
DateTime LocalAt(int y, int mo, int d, int h, int mi, int s, int64_t frac = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s, DateTimeKind::Local, frac);
}

// Every member holds something other than its default.
GameDataDto FullRecord() {
    // A new member of the record needs a value here that differs from its default, a place in the
    // golden file and a higher member count in the tests below.
    GameDataDto d;
    d.CombinedAB = "shop_test:B";
    d.CurrentABGroup = "B";
    d.CurrentABTestName = "shop_test";
    d.SaveVersion = "1.7.2";
    d.Gems = 1234;
    d.RatedAlready = true;
    d.Rated5Stars = true;
    d.TargetDailyTime = LocalAt(2026, 7, 2, 0, 0, 0);
    d.TargetWeeklyTime = LocalAt(2026, 7, 6, 0, 0, 0);
    d.TargetWeeklyLeaderboardTime = LocalAt(2026, 7, 6, 0, 0, 0, 5);
    d.SecondDailyTasks = true;
    d.RateUsShown = 2;
    // The record mixes UTC, local and unspecified times, because each kind is written with a
    // different ending: Z, an offset, or nothing.
    d.LastTimeRateUsRequested = DateTime::FromParts(2026, 6, 30, 18, 4, 5, DateTimeKind::Utc);
    d.NotificationsAllowed = true;
    d.EndlessModePlayed = true;
    d.TowerJumpModePlayed = true;
    d.PlayerInFirstPlace = true;
    // The quotes, the tab and the nullopt bring escaping and a null text into the golden
    // comparison.
    d.DailyTasks = {{"jump", "Jump \"high\"", 10, 5}, {std::nullopt, "tab\there", 3, 1}};
    d.EndlessModeRecord = 143.2f;
    d.EndlessModeLastRecord = 0.1f;
    d.EndlessModeRecordEver = 5.0f;
    d.PlayerPositionWhenLeft = 7;
    d.LastPlayerPosition = -3;
    d.NewGameModeUnlocked = true;
    // Keys here are free text, so they carry a quote, a backslash and a letter outside ASCII.
    d.EndlessOpponents = {{"Ann", 12.5f}, {"Q\"uote\\d", 99.25f}, {"Zoë", 1e-3f}};
    d.EndlessOpponentResults1 = {{"Ann", 1.5f}};
    d.EndlessOpponentResults2 = {{"Bob", 2.0f}};
    d.EndlessOpponentResults3 = {{"Cid", 3.0f}};
    d.EndlessOpponentResults4 = {{"Dee", 4.0f}};
    d.EndlessOpponentResults5 = {{"Eve", 1.0f / 3}};
    d.NormalChallengesUnlockLevels = {10, 25};
    d.HardChallengesUnlockIds = {1, 5, 8};
    d.TowerJumpLevelResults = {{0, 3}, {4, 2}};
    d.TowerJumpUnlockShown = true;
    d.EndlessUnlockShown = true;
    d.TowerJumpDisableNotification = true;
    d.EndlessDisableNotification = true;
    d.TowerJumpTutorialPassed = true;
    d.TowerJumpSecondTutorialPassed = true;
    d.CurrentLevel = 3;
    d.LevelCount = 77;
    d.CurrentProgress = {{WorldType::House, 40},
                         {WorldType::Park, 12},
                         {WorldType::Multiplayer, 1},
                         {WorldType::NYC, 2},
                         {WorldType::Undefined, 0}};
    d.GamesPlayed = 300;
    // January lies outside summer time in Berlin, so this offset is +01:00 while the July dates
    // get +02:00.
    d.LastDailyActivity = LocalAt(2026, 1, 15, 8, 30, 0, 1234567);
    d.IsDailyUpdateNeeded = false;
    d.OfflineLevel = 4;
    d.LastMaxReward = 90;
    d.ChestKeysCollected = 2;
    d.PremiumMode = true;
    d.ReviewShowed = true;
    d.ConsentDialogShown = true;
    d.AnalyticsConsent = true;
    d.AdvertisingConsent = true;
    d.ReceivedLevelCompleteReward = true;
    d.OutsideBtnClicked = true;
    d.OutsideUnlockedShowed = true;
    d.ChallengesUnlocked = true;
    d.ChallengeHealth = 2;
    d.ChallengeHealthTimer = 187.75f;
    d.ChallengeHealthDateTime =
        DateTime::FromParts(2026, 7, 1, 9, 0, 1, DateTimeKind::Unspecified, 5000000);
    d.FirstLaunchWithChallenges = true;
    d.TowerJumpRewardClaimed = true;
    d.TestGroup = TestGroupDimension::Group16;
    d.SoundIsOn = false;
    d.VibroIsOn = false;
    d.CurrentBottle = EBottleType::QuestBottle3;
    d.ChallengesShown = {1, 2};
    // The last entry casts 99 to the enum; bottle types are written as numbers, so it must read
    // back as the same number.
    d.BottlesStates = {{EBottleType::BottleDefault, true, 0},
                       {EBottleType::Bottle5, false, 3},
                       {static_cast<EBottleType>(99), true, 1}};
    d.SavedDailyTasks = {"jump", "login"};
    d.SavedWeeklyTasks = {"jumpWeekly"};
    d.RewardedDailyTasks = {"login"};
    d.RewardedWeeklyTasks = {"getCrystals"};
    d.SendedDailyEvents = {"jump"};
    d.SendedWeeklyEvents = {"jump"};
    d.DailyTaskProgression = {{"jump", 4}, {"login", 1}};
    d.WeeklyTaskProgression = {{"jumpWeekly", 40}, {"getCrystals", 500}};
    d.ClaimedDailyChests = {{1, true}, {2, false}};
    d.ClaimedWeeklyChests = {{3, true}};
    d.DailyTaskNotifications = {101, 102};
    d.DailyTaskNotificationsIOS = {"ios-1"};
    d.ChallengeNotifications = {201};
    d.HealthRestoreNotificationId = 301;
    d.HealthRestoreNotificationIosId = "ios-h";
    d.SkipHealthRestoreNotification = true;
    d.UnfinishedChallengeNotificationId = 401;
    d.UnfinishedChallengeNotificationIosId = "ios-u";
    d.LeaderboardResetNotificationId = 501;
    d.LeaderboardResetNotificationIosId = "ios-l";
    d.Leaderboard12hNotificationId = 601;
    d.Leaderboard12hNotificationIosId = "ios-12";
    d.NotificationPermissionAsked = true;
    d.FirstWeeklyTasks = false;
    d.FirstTasksPopUpShow = true;
    d.DailyTasksRerolled = true;
    d.ChallengeTimeBestResults = {{7, 41.5f}, {2, 0.0f}};
    d.ChallengeJumpBestResults = {{7, 9}};
    d.FailedChallenges = {7, 2};
    d.RewardedChapters = {1};
    d.UnlockedChallenges = {1, 2, 7};
    d.UnfinishedChallenges = {1};
    d.NotifiedChallenges = {1, 2};
    d.UnlockedGameMods = {GameMode::Endless, GameMode::TowerJump};
    d.ScheduledNotificationList = {
        ScheduledNotification("Come back", LocalAt(2026, 7, 1, 20, 0, 0), 42, "1.2.0")};
    d.ModePlayed = {GameMode::TowerJump};
    d.ModeUnlockShown = {GameMode::Endless};
    d.ModeDisableNotification = {GameMode::Endless};
    d.AdsEnabled = false;
    d.FirstTime = {GameMode::Normal};
    d.IsProgressBottleUnlocked = true;
    d.IsChestBottleUnlocked = true;
    d.VipModeEnabled = true;
    d.LastDayLeaderboard = LocalAt(2026, 12, 25, 0, 0, 0);
    d.UnlockedBottles = {"Bottle5"};
    d.LastChangeSkinWeeklyRewardTime = LocalAt(2026, 7, 2, 0, 0, 0);
    d.LastStartInsideWeeklyRewardTime = LocalAt(2026, 7, 3, 0, 0, 0);
    d.LastStartOutsideWeeklyRewardTime = LocalAt(2026, 7, 4, 0, 0, 0);
    d.EndlessPlayed = true;
    d.HEA = true;
    return d;
}

class GameDataJsonTest : public ::testing::Test {
  protected:
    // The golden text depends on this zone, since the local times in it carry Berlin's offsets.
    TestClock clock = ClockAt("Europe/Berlin", Local(2026, 7, 1, 12, 0, 0));
};

TEST_F(GameDataJsonTest, FullRecordMatchesTheGoldenTextAndReadsBackByteForByte) {
    GameDataDto full = FullRecord();
    GameDataDto defaults;
    int differing = 0, total = 0;
    // Guard for the fixture itself: every member differs from its default.
    ForEachGameDataMember(full, [&](const char* name, const auto& member) {
        // Members can only be walked, not indexed, so the defaults are walked again for each
        // member and matched by position. For the third member total is 3, and the inner walk
        // picks the one it meets at i equal to 2.
        ++total;
        int i = 0;
        ForEachGameDataMember(defaults, [&](const char*, const auto& other) {
            if (i++ == total - 1) {
                // The inner lambda is instantiated for every pair of member types, so the
                // comparison must be compiled only where both types agree.
                if constexpr (std::is_same_v<std::decay_t<decltype(member)>,
                                             std::decay_t<decltype(other)>>) {
                    if (!(member == other)) {
                        ++differing;
                    } else {
                        ADD_FAILURE() << name << " holds its default in the fixture";
                    }
                }
            }
        });
    });
    // The first count catches a member added or removed without updating the fixture. The second
    // also drops when a pair could not be compared.
    EXPECT_EQ(total, 118);
    EXPECT_EQ(differing, 118);

    std::string text = WriteGameData(full, clock);
    std::string golden = ReadFile(kFixture);
    // The writer ends without a line break, so one at the end of the golden file is removed before
    // comparing.
    while (!golden.empty() && (golden.back() == '\n' || golden.back() == '\r')) {
        golden.pop_back();
    }
    EXPECT_EQ(text, golden);

    GameDataReadResult read = ReadGameData(golden, clock);
    // Fatal, because the lines below dereference the record, which is present only on this status.
    ASSERT_EQ(read.status, GameDataReadResult::Status::Record) << read.error;
    GameDataDto expected = full;
    expected.HEA.reset();  // never read back
    EXPECT_EQ(*read.record, expected);
    expected.HEA = true;
    // The golden text contains HEA as true, so the value is put back by hand before the record is
    // written a second time.
    read.record->HEA = true;
    EXPECT_EQ(WriteGameData(*read.record, clock), golden);
}

TEST_F(GameDataJsonTest, MembersAreWrittenInTheRecordOrderOnOneLine) {
    std::string text = WriteGameData(NewGameData(clock), clock);
    // A plain search for blanks is enough because no text in a new record contains one.
    EXPECT_EQ(text.find_first_of(" \n\r\t"), std::string::npos);
    // ordered_json keeps the order found in the text; the plain json type would sort the keys and
    // hide a wrong order.
    auto parsed = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [k, v] : parsed.items()) {
        keys.push_back(k);
    }
    // Fatal, as the checks below use fixed positions in the list.
    ASSERT_EQ(keys.size(), 118u);
    EXPECT_EQ(keys.front(), "CombinedAB");
    EXPECT_EQ(keys[4], "Gems");
    EXPECT_EQ(keys[41], "CurrentProgress");
    EXPECT_EQ(keys[116], "EndlessPlayed");
    EXPECT_EQ(keys.back(), "HEA");
}

TEST_F(GameDataJsonTest, DefaultValueForms) {
    GameDataDto d;
    std::string text = WriteGameData(d, clock);
    // These are pieces of the text of a plainly constructed record, not one from NewGameData. The
    // brace after HEA's null shows that nothing follows it.
    for (const char* part :
         {"\"CombinedAB\":\"undefined\"", "\"SaveVersion\":null", "\"Gems\":0",
          "\"TargetDailyTime\":\"0001-01-01T00:00:00\"", "\"EndlessModeRecord\":0.0",
          "\"DailyTasks\":[]", "\"EndlessOpponents\":{}",
          "\"NormalChallengesUnlockLevels\":[20,30,45,60]", "\"HardChallengesUnlockIds\":[2,3,4,7]",
          "\"IsDailyUpdateNeeded\":true", "\"OfflineLevel\":1", "\"ChallengeHealth\":5",
          "\"SoundIsOn\":true", "\"FirstWeeklyTasks\":true", "\"AdsEnabled\":true",
          "\"HEA\":null}"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

TEST_F(GameDataJsonTest, FloatForms) {
    struct Row {
        float value;
        const char* text;
    };
    // Whole values keep a ".0". Seven digits are not enough for 1/3, since 0.3333333 reads back as
    // another float, so nine are written; 16777216 needs the longer form as well. JSON has no form
    // for infinity or NaN, and both become 0.0.
    const Row rows[] = {{0.0f, "0.0"},
                        {5.0f, "5.0"},
                        {143.2f, "143.2"},
                        {0.1f, "0.1"},
                        {-2.5f, "-2.5"},
                        {16777216.0f, "16777216.0"},
                        {1.0f / 3, "0.333333343"},
                        {std::numeric_limits<float>::infinity(), "0.0"},
                        {std::numeric_limits<float>::quiet_NaN(), "0.0"}};
    for (const auto& row : rows) {
        GameDataDto d;
        d.EndlessModeRecord = row.value;
        std::string text = WriteGameData(d, clock);
        // The comma closes the match: without it, 0.1 would also be found at the start of a longer
        // number such as 0.12.
        std::string expected = std::string("\"EndlessModeRecord\":") + row.text + ",";
        EXPECT_NE(text.find(expected), std::string::npos) << row.text;
        // Infinity and NaN are stored as 0.0 and cannot read back as themselves.
        if (std::isfinite(row.value)) {
            auto read = ReadGameData(text, clock);
            ASSERT_TRUE(read.record);
            EXPECT_EQ(read.record->EndlessModeRecord, row.value) << row.text;
        }
    }
}

// Whole numbers take a shorter way to their text than other floats; it must give the text the
// general form gives: 7 significant digits (9 when 7 do not read back), ".0" when neither a
// point nor an exponent was written.
TEST_F(GameDataJsonTest, WholeFloatsAreWrittenAsTheGeneralFormWritesThem) {
    // Builds the expected text by the general rule alone. For 10000001 seven digits give 1e+07,
    // which reads back as 10000000, so nine digits give 10000001 and ".0" is added. For 10000000
    // the short 1e+07 reads back exactly and stays, because it already has an exponent.
    auto reference = [](float f) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 7);
        float back = 0;
        std::from_chars(buf, r.ptr, back);
        if (back != f) {
            r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 9);
        }
        std::string text(buf, r.ptr);
        if (text.find_first_of(".e") == std::string::npos) {
            text += ".0";
        }
        return text;
    };
    // The values sit on both sides of the seven-digit limit, at 9999999 and 10000000, and include
    // negative zero, fractions and large numbers. 16777217 has no exact float and becomes
    // 16777216.
    std::vector<float> values = {-0.0f,       0.0f,        1.0f,        -1.0f,     9999999.0f,
                                 -9999999.0f, 10000000.0f, 10000001.0f, 123456.0f, -65536.0f,
                                 0.5f,        -0.5f,       1e-7f,       2.5e9f,    16777217.0f};
    // Adds 601 whole numbers from -9999300 to 9999300, all exact as floats and at most seven
    // digits long.
    for (int i = -300; i <= 300; ++i) {
        values.push_back(float(i) * 33331.0f);
    }
    for (float f : values) {
        GameDataDto d;
        d.EndlessModeRecord = f;
        const std::string text = WriteGameData(d, clock);
        const std::string expected = "\"EndlessModeRecord\":" + reference(f) + ",";
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

// The writer sizes its buffer ahead in chunks; a record longer than a chunk grows it and still
// writes every byte, escapes included.
TEST_F(GameDataJsonTest, ARecordLongerThanTheWritersChunkIsWrittenWhole) {
    GameDataDto d = FullRecord();
    std::string nickname(20000, 'n');
    // Since 97 leaves 1 when divided by 4, the index steps through all four characters in turn: a
    // quote at 0, a backslash at 97, a line break at 194 and a control character at 291.
    for (size_t i = 0; i < nickname.size(); i += 97) {
        nickname[i] = "\"\\\n\x01"[i % 4];
    }
    d.CombinedAB = nickname;
    for (int i = 0; i < 400; ++i) {
        // The added 0.25 is exact in a float, so these entries have a fraction and still compare
        // equal after reading.
        d.EndlessOpponents["opponent" + std::to_string(i)] = float(i) + 0.25f;
    }
    std::string out = "prefix:";
    // Appending has to leave what the string already holds, even when the buffer grows on the way.
    AppendGameData(out, d, clock);
    ASSERT_EQ(out.rfind("prefix:", 0), 0u);
    // Skips the seven characters of the prefix, leaving only the record's own text.
    const std::string text = out.substr(7);
    EXPECT_GT(text.size(), 20000u);
    GameDataReadResult read = ReadGameData(text, clock);
    ASSERT_EQ(read.status, GameDataReadResult::Status::Record) << read.error;
    EXPECT_EQ(read.record->CombinedAB, nickname);
    EXPECT_EQ(read.record->EndlessOpponents, d.EndlessOpponents);
}

TEST_F(GameDataJsonTest, HeaIsWrittenButNeverRead) {
    GameDataDto d;
    d.HEA = true;
    std::string text = WriteGameData(d, clock);
    EXPECT_NE(text.find("\"HEA\":true}"), std::string::npos);
    auto read = ReadGameData(text, clock);
    ASSERT_TRUE(read.record);
    EXPECT_FALSE(read.record->HEA.has_value());
    // Not even a value of the wrong kind matters.
    EXPECT_TRUE(ReadGameData(R"({"HEA":"yes"})", clock).record);
}

TEST_F(GameDataJsonTest, GameModeListsAndEnumsAreWrittenAsNumbers) {
    GameDataDto d;
    d.UnlockedGameMods = {GameMode::Endless};
    d.CurrentBottle = EBottleType::UniqueSkin2;
    std::string text = WriteGameData(d, clock);
    // The reader takes enum names as well as numbers, so a round trip could not tell which form
    // was written; the text itself is searched.
    EXPECT_NE(text.find("\"UnlockedGameMods\":[2]"), std::string::npos);
    EXPECT_NE(text.find("\"CurrentBottle\":68"), std::string::npos);
}

TEST_F(GameDataJsonTest, NicknameKeysWithQuotesAndBackslashesRoundTrip) {
    GameDataDto d;
    d.EndlessOpponents = {{"a\"b", 1.0f}, {"c\\d", 2.0f}, {"line\nbreak\x01", 3.0f}};
    std::string text = WriteGameData(d, clock);
    // The raw literals show the text as it stands in JSON: each quote and backslash inside a key
    // gets a backslash in front.
    EXPECT_NE(text.find(R"("a\"b":1.0)"), std::string::npos);
    EXPECT_NE(text.find(R"("c\\d":2.0)"), std::string::npos);
    EXPECT_NE(text.find(R"("line\nbreak\u0001":3.0)"), std::string::npos);
    auto read = ReadGameData(text, clock);
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(read.record->EndlessOpponents, d.EndlessOpponents);
}

TEST_F(GameDataJsonTest, MemberNamesMatchIgnoringCaseAndUnknownOnesAreSkipped) {
    // Names match as a whole apart from case, so Gems2 is unknown and its text value does no harm.
    // The unknown ReviveCount is passed over together with its nested object.
    auto read = ReadGameData(
        R"({"gems":7,"SOUNDISON":false,"TryCount":12,"ReviveCount":{"x":[1,2]},"Gems2":"x"})",
        clock);
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(read.record->Gems, 7);
    EXPECT_FALSE(read.record->SoundIsOn);
}

TEST_F(GameDataJsonTest, ListsAndMapsReplaceTheDefaultsAsAWhole) {
    auto missing = ReadGameData("{}", clock);
    ASSERT_TRUE(missing.record);
    // An absent member keeps its default list, unlike the empty list stored below, which counts as
    // a value and clears the default.
    EXPECT_EQ(missing.record->NormalChallengesUnlockLevels, (std::vector<int32_t>{20, 30, 45, 60}));

    // The stored list takes the place of the default 20, 30, 45, 60 and is not appended to it.
    auto stored = ReadGameData(R"({"NormalChallengesUnlockLevels":[10,25],
                                   "HardChallengesUnlockIds":[]})",
                               clock);
    ASSERT_TRUE(stored.record);
    EXPECT_EQ(stored.record->NormalChallengesUnlockLevels, (std::vector<int32_t>{10, 25}));
    EXPECT_TRUE(stored.record->HardChallengesUnlockIds.empty());

    // Reading the record's own text back again and again never grows the lists.
    GameDataDto d = *stored.record;
    for (int i = 0; i < 3; ++i) {
        // Dereferences the result directly, relying on the writer's own text being readable each
        // time.
        d = *ReadGameData(WriteGameData(d, clock), clock).record;
    }
    EXPECT_EQ(d.NormalChallengesUnlockLevels, (std::vector<int32_t>{10, 25}));

    // For lists and maps null means empty; a null date, by contrast, makes the whole read fail.
    auto nulls = ReadGameData(R"({"BottlesStates":null,"EndlessOpponents":null})", clock);
    ASSERT_TRUE(nulls.record);
    EXPECT_TRUE(nulls.record->BottlesStates.empty());
    EXPECT_TRUE(nulls.record->EndlessOpponents.empty());
}

TEST_F(GameDataJsonTest, WorldKeysAndEnumsAcceptNamesAndNumbers) {
    // Map keys in JSON are texts, so the number of a world arrives as "1" and means Park. Names
    // are matched without regard to case, and one list may mix names and numbers.
    auto read = ReadGameData(
        R"({"CurrentProgress":{"house":4,"1":2,"UNDEFINED":1},"CurrentBottle":"bottle5",
            "ModePlayed":["Endless",1],"TestGroup":15})",
        clock);
    ASSERT_TRUE(read.record) << read.error;
    const auto& p = read.record->CurrentProgress;
    EXPECT_EQ(p.Get(WorldType::House), 4);
    EXPECT_EQ(p.Get(WorldType::Park), 2);
    EXPECT_EQ(p.Get(WorldType::Undefined), 1);
    EXPECT_EQ(read.record->CurrentBottle, EBottleType::Bottle5);
    EXPECT_EQ(read.record->ModePlayed,
              (std::vector<GameMode>{GameMode::Endless, GameMode::TowerJump}));
    EXPECT_EQ(read.record->TestGroup, TestGroupDimension::Group15);

    GameDataDto d;
    // As a map key a world is written by its name, whereas enum values elsewhere in the record are
    // written as numbers.
    d.CurrentProgress = {{WorldType::Undefined, 3}};
    EXPECT_NE(WriteGameData(d, clock).find("\"CurrentProgress\":{\"Undefined\":3}"),
              std::string::npos);
}

TEST_F(GameDataJsonTest, WrongKindsAndMalformedTextFailTheWholeRead) {
    // Nothing is converted to fit. 1.5 is not cut to 1, 3000000000 is above the 32-bit limit of
    // 2147483647, 1 is not taken as true, and 1e300 lies far beyond the largest float, about
    // 3.4e38. Unknown enum names fail even though unknown member names are skipped. The last text
    // lacks its closing brace, so the good Gems before it does not count either.
    const char* bad[] = {
        "not json",
        "[1,2]",
        "5",
        R"({"Gems":"many"})",
        R"({"Gems":1.5})",
        R"({"Gems":3000000000})",
        R"({"SoundIsOn":1})",
        R"({"SaveVersion":5})",
        R"({"TargetDailyTime":"yesterday"})",
        R"({"TargetDailyTime":null})",
        R"({"NormalChallengesUnlockLevels":{"a":1}})",
        R"({"ChallengeJumpBestResults":{"seven":1}})",
        R"({"CurrentProgress":{"Mars":1}})",
        R"({"CurrentBottle":"NoSuchBottle"})",
        R"({"BottlesStates":[null]})",
        R"({"EndlessModeRecord":1e300})",
        R"({"Gems":1)",
    };
    for (const char* text : bad) {
        auto read = ReadGameData(text, clock);
        EXPECT_EQ(read.status, GameDataReadResult::Status::Failed) << text;
        // A failed read gives no half-filled record, so members read before the bad one cannot be
        // used by mistake.
        EXPECT_FALSE(read.record) << text;
        EXPECT_FALSE(read.error.empty()) << text;
    }
    // The message names the member, which makes a bad stored text traceable.
    auto named = ReadGameData(R"({"Gems":"many"})", clock);
    EXPECT_NE(named.error.find("Gems"), std::string::npos) << named.error;
}

TEST_F(GameDataJsonTest, NullTextIsNoRecordAndPartialTextsKeepDefaults) {
    // A JSON null is valid text without a record, so it has its own status apart from Failed and
    // callers can start afresh without reporting an error.
    EXPECT_EQ(ReadGameData("null", clock).status, GameDataReadResult::Status::Null);
    auto partial = ReadGameData(R"({"Gems":3})", clock);
    ASSERT_TRUE(partial.record);
    // Members absent from the text take the values of a new record for this clock, not those of a
    // plainly constructed one.
    GameDataDto expected = NewGameData(clock);
    expected.Gems = 3;
    EXPECT_EQ(*partial.record, expected);
}

TEST_F(GameDataJsonTest, OlderRecordNamesCarryOverAndTheLaterDailyListWins) {
    // The older names differ mostly in case and are found by the matching that ignores it.
    // dailyTasks and DailyTasks therefore name the same member, and the one that comes later in
    // the text replaces the first instead of adding to it.
    auto read = ReadGameData(
        R"({"saveVersion":"1.5.0","rateUsShown":1,"vibroIsOn":false,
            "bottlesStates":[{"bottletype":3,"IsUnlocked":true,"adsShowed":2}],
            "dailyTaskProgression":{"jump":3},"claimedDailyChests":{"2":true},
            "challengeTimeBestResults":{"4":12.5},"EndlessPlayed":true,
            "IsProgressBottleUnloked":true,"LevelProgressWhenLeft":0.5,"CurrentWorld":1,
            "dailyTasks":[{"taskType":"a","taskDescription":"x","count":1,"value":1}],
            "DailyTasks":[{"taskType":"b","taskDescription":"y","count":2,"value":3}]})",
        clock);
    ASSERT_TRUE(read.record) << read.error;
    const auto& d = *read.record;
    EXPECT_EQ(d.SaveVersion, "1.5.0");
    EXPECT_EQ(d.RateUsShown, 1);
    EXPECT_FALSE(d.VibroIsOn);
    ASSERT_EQ(d.BottlesStates.size(), 1u);
    EXPECT_EQ(d.BottlesStates[0], (BottleStateData{EBottleType::Bottle3, true, 2}));
    EXPECT_EQ(d.DailyTaskProgression.Get("jump"), 3);
    // The stored key is the text "2", which is turned into the number 2 for this map.
    EXPECT_TRUE(d.ClaimedDailyChests.Get(2));
    EXPECT_EQ(d.ChallengeTimeBestResults.Get(4), 12.5f);
    EXPECT_TRUE(d.EndlessPlayed);
    // The name in the text lacks a letter, so it is skipped as unknown and the member keeps its
    // default, although the stored value is true.
    EXPECT_FALSE(d.IsProgressBottleUnlocked);
    // One entry, not two, shows that the lists were not merged; fatal because the first entry is
    // read next.
    ASSERT_EQ(d.DailyTasks.size(), 1u);
    EXPECT_EQ(d.DailyTasks[0].taskType, "b");
}

// Every part of a written date at its edges: the first and last day, fractions down to one tick,
// offsets west of UTC and offsets with minutes.
TEST(GameDataJsonZoneTest, DatesAreWrittenWithEveryPartPadded) {
    // Trailing zeros of the fraction are dropped: 1200000 ticks are .1200000 seconds and are
    // written as .12, while a zero fraction leaves out the point too. The two St. John's rows
    // differ by an hour because one date is in winter and the other in summer.
    const struct {
        const char* zone;
        DateTime value;
        const char* text;
    } rows[] = {
        {"UTC", DateTime::FromParts(1, 1, 1, 0, 0, 0, DateTimeKind::Unspecified),
         "0001-01-01T00:00:00"},
        {"UTC", DateTime::FromParts(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc, 9'999'999),
         "9999-12-31T23:59:59.9999999Z"},
        {"UTC", DateTime::FromParts(2026, 2, 3, 4, 5, 6, DateTimeKind::Utc, 1),
         "2026-02-03T04:05:06.0000001Z"},
        {"UTC", DateTime::FromParts(2026, 2, 3, 4, 5, 6, DateTimeKind::Unspecified, 1'200'000),
         "2026-02-03T04:05:06.12"},
        {"America/St_Johns", DateTime::FromParts(2026, 1, 10, 9, 0, 0, DateTimeKind::Local),
         "2026-01-10T09:00:00-03:30"},
        {"America/St_Johns", DateTime::FromParts(2026, 7, 10, 9, 0, 0, DateTimeKind::Local),
         "2026-07-10T09:00:00-02:30"},
        {"Asia/Kathmandu", DateTime::FromParts(2026, 7, 10, 23, 59, 59, DateTimeKind::Local),
         "2026-07-10T23:59:59+05:45"},
        {"Pacific/Kiritimati", DateTime::FromParts(2026, 7, 10, 0, 0, 0, DateTimeKind::Local),
         "2026-07-10T00:00:00+14:00"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        // The clock supplies only the zone. The offset follows from the written date, which is why
        // a clock left at its default instant still gives both -03:30 and -02:30.
        TestClock clock({}, r.zone);
        EXPECT_EQ(FormatDateTime(r.value, clock), r.text);
    }
}

TEST(GameDataJsonZoneTest, LocalTimesKeepTheirInstantAcrossZones) {
    // Zones named Etc/GMT count the other way round: a minus sign means ahead of UTC.
    TestClock east = ClockAt("Etc/GMT-3", Local(2026, 3, 1, 12));  // +03:00
    TestClock west = ClockAt("Etc/GMT-1", Local(2026, 3, 1, 12));  // +01:00
    GameDataDto d;
    d.TargetDailyTime = DateTime::FromLocal(Local(2026, 3, 1, 14, 5, 9));
    d.LastTimeRateUsRequested = DateTime::FromParts(2024, 3, 1, 14, 5, 9, DateTimeKind::Utc);
    d.ChallengeHealthDateTime =
        DateTime::FromParts(2024, 3, 1, 14, 5, 9, DateTimeKind::Unspecified);
    std::string text = WriteGameData(d, east);
    EXPECT_NE(text.find("\"TargetDailyTime\":\"2026-03-01T14:05:09+03:00\""), std::string::npos);
    EXPECT_NE(text.find("\"LastTimeRateUsRequested\":\"2024-03-01T14:05:09Z\""), std::string::npos);
    EXPECT_NE(text.find("\"ChallengeHealthDateTime\":\"2024-03-01T14:05:09\""), std::string::npos);

    auto read = ReadGameData(text, west);
    ASSERT_TRUE(read.record);
    // 14:05:09 at +03:00 is 11:05:09 in UTC, which a clock at +01:00 shows as 12:05:09.
    EXPECT_EQ(read.record->TargetDailyTime,
              DateTime::FromLocal(Local(2026, 3, 1, 12, 5, 9)));  // two hours earlier
    // UTC and unspecified times carry no offset of the writer's zone, so they come back unchanged
    // in any other zone.
    EXPECT_EQ(read.record->LastTimeRateUsRequested, d.LastTimeRateUsRequested);
    EXPECT_EQ(read.record->ChallengeHealthDateTime, d.ChallengeHealthDateTime);
}

}  // namespace
}  // namespace bh
