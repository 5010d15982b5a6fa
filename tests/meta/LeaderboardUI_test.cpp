/*
 * Checks the weekly endless leaderboard: its pure week, reward and text functions first, then the
 * live panel in the menu scene under a clock the tests set by hand. The fixture forces one reset
 * so that a test starts with a board of invented rivals. A test then moves the clock, runs a frame
 * so that the panel notices the change, and reads rows, gems and texts. Runs enter through the
 * record in the endless data, and opening the panel ranks the player again. The reset pays the
 * rank stored from the finished week, clears the record and sets the next Friday noon as target.
 */
#include "meta/LeaderboardUI.h"

#include <gtest/gtest.h>

#include "data/bottles_settings.h"
#include "data/config_assets.h"
#include "data/data_seams.h"
#include "data/leaderboard_service.h"
#include "meta/LeaderboardPlayer.h"
#include "meta/LeaderboardReward.h"
#include "ui/screens_harness.h"

namespace bh {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;

const std::string kMenu = "UI/Screens/MainMenuScreen/Content";
// Built from kMenu, which has to stay defined above it: namespace-scope strings in one file are
// initialized in the order of their definitions.
const std::string kBoard = kMenu + "/LeaderboardUI/Root";
const std::string kGameOver = "UI/Screens/GameOverScreen/Content";

// A text that does not parse marks the test as failed but still returns a time. ASSERT_TRUE cannot
// be used here because it needs a function returning void.
LocalTime At(const char* iso) {
    LocalTime t;
    EXPECT_TRUE(ParseLocalIso(iso, t)) << iso;
    return t;
}

// Stands in for the platform's notifications and keeps the time of each reset reminder in call
// order. The 12-hour reminder is accepted and ignored, so no test sees it.
class FakeNotes final : public ILeaderboardNotifications {
  public:
    std::vector<DateTime> resets;
    void PrepareLeaderboard12hNotification(const std::string&) override {}
    void PrepareLeaderboardResetNotification(const DateTime& time, const std::string&) override {
        resets.push_back(time);
    }
};

// The order in the constructor matters: names, skins and the notification sink have to be in place
// before the frame that resets the board, since that reset draws its opponents from the names.
struct LeaderboardTest : test::ScreensHarness {
    LeaderboardTest() {
        // Three currency skins and one unique skin. The reward draw passes over the first two
        // currency skins, which leaves Bottle2 as its single candidate and makes a random pick
        // predictable.
        bottles.bottleList = {
            {EBottleType::BottleDefault, "", EBottleGroupType::ForCurrency, "", false},
            {EBottleType::Bottle1, "", EBottleGroupType::ForCurrency, "", false},
            {EBottleType::Bottle2, "", EBottleGroupType::ForCurrency, "", false},
            {EBottleType::UniqueSkin2, "", EBottleGroupType::UniqueSkins, "", false},
        };
        // Twelve names are two more than the ten opponents a reset places on the board.
        for (int i = 0; i < 12; ++i) {
            names.push_back("rival" + std::to_string(i));
        }
        Board().bottlesSettings = &bottles;
        Board().playerNicknames = names;
        container.BindInstance<ILeaderboardNotifications>(notes);
        prefs->SetString(LeaderboardService::kNicknameKey, "me");
        Data().GameModesService().SetModePlayed(GameMode::Endless);
        Data().EndlessMode().SetEndlessModePlayed(true);
        // Monday, the first week of June; the first frame resets the board.
        clock.SetLocal(At("2026-06-01T10:00:00"));
        // The minimum time as target makes the reset overdue whatever the clock says, so the next
        // frame performs it. Other tests use the same step to force another reset.
        Data().LeaderboardService().SetTargetWeeklyLeaderboardTime(DateTime::MinValue());
        Frames(1);
        // The first opening of a process grows a few rows; tests start after it.
        Board().Toggle(true);
        Board().Toggle(false);
    }

    LeaderboardUI& Board() { return *LeaderboardUI::Instance(); }
    IEndlessMode& Endless() { return Data().EndlessMode(); }
    int Gems() { return Data().PlayerProgressService().Gems(); }
    // The opponents' distances, best first.
    std::vector<float> Distances() {
        std::vector<float> d;
        for (const auto& [name, distance] : Endless().EndlessOpponents()) {
            d.push_back(distance);
        }
        // Sorting through reverse iterators puts the largest distance at index 0, so index 9 is
        // the last of ten opponents. The player is not in this list.
        std::sort(d.rbegin(), d.rend());
        return d;
    }
    // A week's record as an endless run sets it.
    void Record(float d) {
        // Called for its effect, the stored record; the result is dropped. The panel has to be
        // opened afterwards because that is when the new record gets its rank.
        Endless().IsNewEndlessRecord(d);
        Board().Toggle(true);
    }
    int PlayerRows() {
        int n = 0;
        // Rows are reused and some may be hidden, so a row counts when it is both active and
        // marked as the player's. A result above 1 would mean the player is listed twice.
        for (LeaderboardPlayer* row : Board().players) {
            n += row->gameObject().ActiveSelf() && row->IsPlayer;
        }
        return n;
    }
    DateTime Target() { return Data().LeaderboardService().TargetWeeklyLeaderboardTime(); }

    // The panel keeps a pointer to this object, so it is a member of the fixture and not a local
    // of the constructor.
    BottlesSettings bottles;
    std::vector<std::string> names;
    FakeNotes notes;
};

TEST(LeaderboardWeek, TheResetComesOnFridayAtNoon) {
    struct Row {
        const char* now;
        const char* next;
    };
    const Row rows[] = {
        {"2026-06-03T09:00:00", "2026-06-05T12:00:00"},  // Wednesday
        {"2026-06-05T11:59:00", "2026-06-05T12:00:00"},  // Friday before noon
        {"2026-06-05T12:00:00", "2026-06-05T12:00:00"},  // noon itself is not past noon
        {"2026-06-05T12:01:00", "2026-06-12T12:00:00"},  // Friday after noon: next week
        {"2026-06-06T00:30:00", "2026-06-12T12:00:00"},  // Saturday
        {"2026-06-07T23:59:00", "2026-06-12T12:00:00"},  // Sunday
        {"2026-06-08T00:00:00", "2026-06-12T12:00:00"},  // Monday
        {"2026-06-04T12:00:00", "2026-06-05T12:00:00"},  // Thursday
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.now);
        EXPECT_EQ(FormatLocalIso(LeaderboardUI::NextResetAfter(At(r.now))), r.next);
    }
}

TEST(LeaderboardWeek, TenOpponentsFallByATenthFromTheTop) {
    const auto d = LeaderboardUI::ResetDistances(146.0f);
    // Each value is nine tenths of the one before with the fraction cut, and the cut value feeds
    // the next step: 146 gives 131.4, so 131, then 117.9, so 117. Without the cut in between, the
    // third value would be 118.
    const std::array<float, 10> expected{146, 131, 117, 105, 94, 84, 75, 67, 60, 54};
    EXPECT_EQ(d, expected);
}

TEST(LeaderboardWeek, RewardsByRankAndTheCountdownText) {
    // Position 0 is a player who is off the board and still gets 50 gems. Places 4 to 7 share 300
    // and 8 to 10 share 200; -1 marks a position without a reward.
    const std::pair<int, int> gems[] = {{0, 50},  {1, 500}, {2, 500},  {3, 400}, {4, 300},
                                        {7, 300}, {8, 200}, {10, 200}, {11, -1}, {-1, -1}};
    for (auto [position, expected] : gems) {
        EXPECT_EQ(LeaderboardUI::RewardGems(position), expected) << position;
    }
    // With whole days left the text stops at the hours, so the 7 minutes vanish. Below one day it
    // goes down to seconds, and a time already past shows zeros, not negative numbers.
    EXPECT_EQ(LeaderboardUI::FormatTimeLeft(days(2) + hours(5) + minutes(7)),
              "Reward & reset - 2d 5 h");
    EXPECT_EQ(LeaderboardUI::FormatTimeLeft(hours(5) + minutes(7) + std::chrono::seconds(9)),
              "Reward & reset - 5h 7m 9s");
    EXPECT_EQ(LeaderboardUI::FormatTimeLeft(-minutes(1)), "Reward & reset - 0h 0m 0s");
}

TEST_F(LeaderboardTest, TheResetInEveryZoneTargetsFridayNoonLocalAndReschedulesItsReminder) {
    Data().GameModesService().UnlockGameMod(GameMode::Endless);  // scheduled at the unlock
    // The list holds just the reminder from the unlock: the fixture's own reset added none while
    // the mode was still locked.
    ASSERT_EQ(notes.resets.size(), 1u);
    // The zones include offsets that are not whole hours, as in Kolkata and Chatham. In Berlin the
    // week to the reset is an hour short, so adding a fixed number of hours would miss local noon.
    for (const char* zone :
         {"UTC", "America/New_York", "Asia/Kolkata", "Pacific/Chatham", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        clock.SetZone(zone);
        // Saturday before the spring change of the clocks in Berlin.
        clock.SetLocal(At("2027-03-27T10:00:00"));
        Data().LeaderboardService().SetTargetWeeklyLeaderboardTime(DateTime::MinValue());
        notes.resets.clear();
        Frames(1);
        EXPECT_EQ(FormatLocalIso(Target().AsLocalTime()), "2027-04-02T12:00:00");
        ASSERT_EQ(notes.resets.size(), 1u);
        EXPECT_EQ(notes.resets[0], Target());
        EXPECT_GT(Target(), DateTime::LocalNow(clock));
        // Before the reset time nothing happens again.
        clock.SetLocal(At("2027-04-02T12:00:00"));
        // The clock stands exactly on the target. A reset needs a time later than noon, so this
        // frame must not add a second reminder.
        Frames(1);
        EXPECT_EQ(notes.resets.size(), 1u);
    }
}

TEST_F(LeaderboardTest, StartChecksTheWeekBeforeItSchedulesTheReminder) {
    Data().GameModesService().UnlockGameMod(GameMode::Endless);
    notes.resets.clear();
    // A save whose reset time passed while the game was closed.
    Data().LeaderboardService().SetTargetWeeklyLeaderboardTime(
        DateTime::FromLocal(At("2026-05-29T12:00:00")));
    // Start runs again by hand on the outdated target. Scheduling before the week check would
    // leave a reminder for 29 May in the list, which the loop below would catch.
    Board().Start();
    ASSERT_FALSE(notes.resets.empty());
    for (const DateTime& t : notes.resets) {
        EXPECT_EQ(FormatLocalIso(t.AsLocalTime()), "2026-06-05T12:00:00");
    }
}

TEST_F(LeaderboardTest, AWeekOnTheClock) {
    // Monday: a fresh board of ten, the player not on it.
    ASSERT_EQ(Distances().size(), 10u);
    const float top = Distances()[0];
    EXPECT_GE(top, 144.6f);
    EXPECT_LE(top, 147.5f);
    Board().Toggle(true);
    EXPECT_EQ(Board().playerPosition, 0);
    // Off the board the bar shows 11 without a dot; a real rank has one, as in "10." below.
    EXPECT_EQ(TextAt(kBoard + "/PlayerBar/Number"), "11");
    EXPECT_EQ(Endless().PlayerPositionWhenLeft(), 0);

    // A first run just above the last opponent enters the board at rank 10.
    Record(Distances()[9] + 0.5f);
    EXPECT_EQ(Board().playerPosition, 10);
    EXPECT_EQ(TextAt(kBoard + "/PlayerBar/Number"), "10.");
    EXPECT_EQ(Endless().PlayerPositionWhenLeft(), 10);
    EXPECT_EQ(PlayerRows(), 1);

    // Losses grow the rows above the player; the opponent pushed off the board by the player
    // does not grow, so the player keeps the place for the week. Each kind of growth stops at
    // its daily cap.
    const std::vector<float> before = Distances();
    for (int i = 0; i < 400; ++i) {
        Board().Update8And10Position();
    }
    ILeaderboardService& board = Data().LeaderboardService();
    float grownToday = 0;
    // The number 3 selects the daily table that Update8And10Position fills. The cap is tested
    // before a step, so a row just under 143 may still take one of up to 10, hence the wider
    // bound.
    for (const auto& [name, distance] : Endless().EndlessOpponents()) {
        const float today = board.PlayerResultToday(3, name);
        EXPECT_LT(today, 143 + 10.0001f) << name;
        grownToday += today;
    }
    // Shows that the calls really grew something; with no growth at all the upper bound above
    // would hold as well.
    EXPECT_GT(grownToday, 143);
    EXPECT_EQ(Distances()[9], before[9]);
    EXPECT_GT(Distances()[8], before[8]);
    Board().Toggle(true);
    EXPECT_EQ(Board().playerPosition, 10);
    // Rows are remembered by name because growth can change their order. The distances are later
    // compared for exact equality, as a capped row must not be touched at all.
    std::map<std::string, float> atCap;
    for (const auto& [name, distance] : Endless().EndlessOpponents()) {
        if (board.PlayerResultToday(3, name) >= 143) {
            atCap[name] = distance;
        }
    }
    ASSERT_FALSE(atCap.empty());
    for (int i = 0; i < 40; ++i) {
        Board().Update8And10Position();
    }
    for (const auto& [name, distance] : atCap) {
        EXPECT_EQ(Endless().EndlessOpponents().Get(name, 0.0f), distance) << name;
    }
    // Tuesday: the caps start again.
    clock.SetLocal(At("2026-06-02T09:00:00"));
    Frames(1);
    for (int i = 0; i < 40; ++i) {
        Board().Update8And10Position();
    }
    // One changed row is enough, so the check does not depend on which rows the calls pick.
    bool grewAgain = false;
    for (const auto& [name, distance] : atCap) {
        grewAgain = grewAgain || Endless().EndlessOpponents().Get(name, 0.0f) != distance;
    }
    EXPECT_TRUE(grewAgain);

    // Wednesday: a better run takes the lead; the second row is held at 98 % of it.
    clock.SetLocal(At("2026-06-03T18:00:00"));
    Frames(1);
    Record(1000);
    EXPECT_EQ(Board().playerPosition, 1);
    EXPECT_EQ(Board().players[0]->GetNickname(), "me");
    EXPECT_FLOAT_EQ(Board().players[1]->GetDistance(), 980);
    // The 980 is also written to the stored opponent, not just shown in the row: 1000 times 0.98.
    EXPECT_FLOAT_EQ(Distances()[0], 980);
    EXPECT_EQ(Endless().PlayerPositionWhenLeft(), 1);

    // Friday 12:00 passes: first place pays 500 gems and the unique bottle, once.
    const int gems = Gems();
    Board().Toggle(false);
    // One second past noon, because noon itself does not yet trigger the reset.
    clock.SetLocal(At("2026-06-05T12:00:01"));
    Frames(1);
    EXPECT_EQ(Gems(), gems + 500);
    EXPECT_TRUE(Data().BottleService().IsBottleUnlocked(EBottleType::UniqueSkin2));
    // The new week starts without the player.
    EXPECT_EQ(Endless().EndlessModeRecord(), 0);
    EXPECT_EQ(Endless().PlayerPositionWhenLeft(), 0);
    EXPECT_EQ(Board().playerPosition, 0);
    EXPECT_EQ(FormatLocalIso(Target().AsLocalTime()), "2026-06-12T12:00:00");
    Board().Toggle(true);
    EXPECT_TRUE(Active(kBoard + "/Reward"));
    EXPECT_EQ(TextAt(kBoard + "/Reward/Card/Place/Position"), "1.");
    EXPECT_EQ(TextAt(kBoard + "/Reward/Card/Gems"), "+500");
    EXPECT_TRUE(Active(kBoard + "/Reward/Card/Bottle/Bottle"));
    EXPECT_TRUE(Click(kBoard + "/Reward/Card/TapToContinueButton"));
    EXPECT_FALSE(Active(kBoard + "/Reward"));
    Frames(5);
    EXPECT_EQ(Gems(), gems + 500);
    auto rewards = Events("reward");
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards.back()["kind"], "leaderboard");
    EXPECT_EQ(rewards.back()["bottle"], "UniqueSkin2");

    // A week without an endless distance pays nothing.
    clock.SetLocal(At("2026-06-12T13:00:00"));
    Frames(1);
    // The payout above cleared the record, so this week has no distance. Such a week does not even
    // earn the 50 gems of a player who ran but stayed off the board.
    EXPECT_EQ(Gems(), gems + 500);
}

TEST_F(LeaderboardTest, TheRewardPanelShowsTheRankPaid) {
    Board().Toggle(true);
    struct Row {
        int position;
        const char* text;
        int gems;
        bool medal;
    };
    const Row rows[] = {
        {0, "11.", 50, false}, {3, "3.", 400, true}, {6, "6.", 300, false}, {9, "9.", 200, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.position);
        // Set again in every round, since paying the reward clears the last record. The panel cuts
        // the fraction, so 77.9 appears as 77m.
        Endless().SetEndlessModeLastRecord(77.9f);
        Endless().SetPlayerPositionWhenLeft(r.position);
        const int gems = Gems();
        Board().PrepareEndlessReward();
        EXPECT_EQ(Gems(), gems + r.gems);
        EXPECT_EQ(TextAt(kBoard + "/Reward/Card/Place/Position"), r.text);
        EXPECT_EQ(TextAt(kBoard + "/Reward/Card/Place/Distance"), "77m");
        EXPECT_EQ(TextAt(kBoard + "/Reward/Card/Place/Nickname"), "me");
        EXPECT_EQ(TextAt(kBoard + "/Reward/Card/Gems"), "+" + std::to_string(r.gems));
        EXPECT_EQ(Active(kBoard + "/Reward/Card/Place/Medal"), r.medal);
        EXPECT_EQ(Endless().EndlessModeLastRecord(), 0);
        EXPECT_EQ(Board().leaderboardReward->BottleModel(), nullptr);
        // Closes the panel so that the next row starts from a closed one.
        Board().OnTapToContinueClick();
    }
    // First place with the unique bottle already owned: a random gem skin other than the first
    // two; none left: gems only.
    Data().BottleService().SetIsUnlockedBottle(EBottleType::UniqueSkin2, true, "", "");
    Endless().SetPlayerPositionWhenLeft(1);
    Board().PrepareEndlessReward();
    ASSERT_NE(Board().bottleData, nullptr);
    // UniqueSkin2 is owned and the first two skins are passed over, so the draw can give nothing
    // but Bottle2. The next call then finds no skin left.
    EXPECT_EQ(Board().bottleData->bottleType, EBottleType::Bottle2);
    EXPECT_TRUE(Data().BottleService().IsBottleUnlocked(EBottleType::Bottle2));
    Board().PrepareEndlessReward();
    EXPECT_EQ(Board().bottleData, nullptr);
    EXPECT_EQ(Board().leaderboardReward->BottleModel(), nullptr);
}

TEST_F(LeaderboardTest, ATieListsThePlayerOnceAboveTheOpponentAndWritesNoGhost) {
    // Index 4 is the fifth best opponent. An equal distance ranks the player fifth and moves that
    // opponent to the sixth row, whose distance is shown without its fraction.
    const float tied = Distances()[4];
    Record(tied);
    EXPECT_EQ(Board().playerPosition, 5);
    EXPECT_EQ(PlayerRows(), 1);
    EXPECT_EQ(Board().players[4]->GetNickname(), "me");
    EXPECT_FLOAT_EQ(Board().players[5]->GetDistance(), std::trunc(tied));
    EXPECT_NE(Board().players[5]->GetNickname(), "me");
    // Growth of every kind never writes the player into the opponents.
    Endless().SetEndlessModeRecordEver(tied);
    for (int i = 0; i < 20; ++i) {
        Board().Update3RandomPositions();
        Board().Update2And3Position();
        Board().Update8And10Position();
        Board().Update5And10Position();
        Board().Update5And9Position();
    }
    EXPECT_EQ(Endless().EndlessOpponents().size(), 10u);
    EXPECT_FALSE(Endless().EndlessOpponents().contains("me"));
    // Growing opponents may overtake the player and push them off the board, so either no row or
    // exactly one is right, depending on the position.
    EXPECT_EQ(PlayerRows(), Board().playerPosition == 0 ? 0 : 1);
    EXPECT_FLOAT_EQ(Endless().EndlessModeRecord(), tied);
}

TEST_F(LeaderboardTest, GrowthAlternatesAndStopsAtTheDailyCap) {
    // Nothing while no endless distance above 1 metre exists.
    const std::vector<float> start = Distances();
    // Four calls are an even number, so the every-second-call rhythm is in the same phase
    // afterwards whether or not these calls were counted.
    for (int i = 0; i < 4; ++i) {
        Board().Update2And3Position();
    }
    EXPECT_EQ(Distances(), start);
    // Then every second call acts: three calls act once.
    Endless().SetEndlessModeRecordEver(50);
    Board().Update2And3Position();
    EXPECT_EQ(Distances(), start);
    Board().Update2And3Position();
    const std::vector<float> once = Distances();
    EXPECT_NE(once, start);
    Board().Update2And3Position();
    EXPECT_EQ(Distances(), once);

    // The cap of the first opening's growth: 70 % today grows once more, 71 % does not.
    ILeaderboardService& board = Data().LeaderboardService();
    board.PlayerResultToday(1, std::string("today"));  // the day's tables are open
    Data().GetData().EndlessOpponentResults1.clear();  // without the first opening's growth
    std::map<std::string, float> capped;
    for (int rank = 4; rank <= 8; ++rank) {
        // Ranks count from 1 and rows from 0, so ranks 4 to 8 are rows 3 to 7. The table was
        // emptied above, so each of them now reads 71, past the cap.
        LeaderboardPlayer* row = Board().players[size_t(rank - 1)];
        board.UpdatePlayerResultToday(1, row->GetNickname(), 71);
        capped[row->GetNickname()] = Endless().EndlessOpponents().Get(row->GetNickname(), 0.0f);
    }
    // The name is copied before the growth, because the row may show another opponent afterwards.
    const std::string open = Board().players[2]->GetNickname();
    board.UpdatePlayerResultToday(1, open, 70);
    for (int i = 0; i < 10; ++i) {
        Board().Update3RandomPositions();
    }
    const float grown = board.PlayerResultToday(1, open);
    EXPECT_GT(grown, 70);
    // One step of at most 7 takes 70 over the cap, and the remaining calls must add nothing more.
    EXPECT_LE(grown, 77.0001f);
    for (const auto& [name, distance] : capped) {
        EXPECT_EQ(Endless().EndlessOpponents().Get(name, 0.0f), distance) << name;
        EXPECT_FLOAT_EQ(board.PlayerResultToday(1, name), 71) << name;
    }
}

TEST_F(LeaderboardTest, FewerThanTenNamesFillTheTopRowsOnly) {
    Board().playerNicknames = {"a", "b", "c"};
    Data().LeaderboardService().SetTargetWeeklyLeaderboardTime(DateTime::MinValue());
    Frames(1);
    EXPECT_EQ(Endless().EndlessOpponents().size(), 3u);
    Record(500);
    EXPECT_EQ(Board().playerPosition, 1);
    for (size_t r = 0; r < Board().players.size(); ++r) {
        // Three opponents and the player fill rows 0 to 3; the rest stay hidden.
        EXPECT_EQ(Board().players[r]->gameObject().ActiveSelf(), r < 4) << r;
    }
    EXPECT_EQ(Board().players[0]->GetNickname(), "me");
    EXPECT_EQ(Board().players[3]->GetCurrentPosition(), 4);
}

TEST_F(LeaderboardTest, ARunThatEndsOverTheResetCountsForTheNewWeekOnce) {
    Record(90);
    Board().Toggle(false);
    const int rank = Endless().PlayerPositionWhenLeft();
    // A rank of 0 would pay the 50 gems of a player off the board, and the test would not show
    // that the old week's place was paid.
    ASSERT_GT(rank, 0);
    // A run of 120 m ends on Friday morning; the player continues after noon.
    clock.SetLocal(At("2026-06-05T11:55:00"));
    Frames(1);
    // Has to come before the record is raised, so that the first argument is still the old 90 m.
    Board().EndlessRunFinished(Endless().EndlessModeRecord(), 120);
    Endless().IsNewEndlessRecord(120);
    const int gems = Gems();
    clock.SetLocal(At("2026-06-05T12:05:00"));
    // No frame runs after the clock passes noon, so this call itself has to do the overdue reset.
    // It pays the rank reached with 90 m and carries the 120 m into the new week.
    Board().OpenAfterEndlessRun();
    EXPECT_EQ(Gems(), gems + LeaderboardUI::RewardGems(rank));
    EXPECT_FALSE(Board().FinishedEndless);
    EXPECT_FLOAT_EQ(Endless().EndlessModeRecord(), 120);
    EXPECT_EQ(TextAt(kBoard + "/PlayerBar/WeekDistance"), "120 m");
    Board().OnTapToContinueClick();
    Board().Toggle(false);
    Frames(1);
    EXPECT_EQ(Gems(), gems + LeaderboardUI::RewardGems(rank)) << "paid once";
    // A run on Monday, continued at once, is used: the next reset does not count it again.
    clock.SetLocal(At("2026-06-08T09:00:00"));
    Frames(1);
    Board().EndlessRunFinished(Endless().EndlessModeRecord(), 130);
    Endless().IsNewEndlessRecord(130);
    Board().OpenAfterEndlessRun();
    Board().Toggle(false);
    clock.SetLocal(At("2026-06-12T12:05:00"));
    Frames(1);
    // Were the 130 m run still held as finished, this reset would carry it over and the record
    // would read 130.
    EXPECT_EQ(Endless().EndlessModeRecord(), 0);
}

TEST_F(LeaderboardTest, AnEndlessRunFeedsTheBoardAndTheContinueTapOpensIt) {
    Manager().PrepareSceneForEndless();
    PlayAndLose();
    Seconds(0.6);
    ASSERT_EQ(TopName(), "GameOverScreen");
    // The flag stays set from the end of the run until the continue tap opens the board, which
    // uses it up.
    EXPECT_TRUE(Board().FinishedEndless);
    ASSERT_TRUE(Click(kGameOver + "/TapArea"));
    Frames(3);
    EXPECT_TRUE(Board().IsOpen());
    EXPECT_FALSE(Board().FinishedEndless);
    EXPECT_TRUE(Active(kBoard + "/BackButton"));
    ASSERT_TRUE(Click(kBoard + "/BackButton"));
    EXPECT_FALSE(Board().IsOpen());
    // The menu's button opens it once an endless run was played.
    ASSERT_TRUE(Click(kMenu + "/LeaderboardButton"));
    EXPECT_TRUE(Board().IsOpen());
    EXPECT_FALSE(Active(kMenu + "/LeaderboardPanel"));
}

TEST_F(LeaderboardTest, TheNicknameAssetNamesItsBadEntries) {
    std::vector<std::string> errors;
    const auto s = LeaderboardSettings::FromJson(
        nlohmann::json::parse(R"({"playerNicknames": ["ok", 3, "", "ok", "fine"]})"),
        "Leaderboard.json", errors);
    EXPECT_EQ(s.playerNicknames, (std::vector<std::string>{"ok", "fine"}));
    // Entries 1, 2 and 3 are a number, an empty text and a repeat. Each gets its own message, and
    // the fourth is about the two names left.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "Leaderboard.json: field 'playerNicknames[1]' must be a non-empty name");
    EXPECT_EQ(errors[2], "Leaderboard.json: field 'playerNicknames[3]' repeats the name 'ok'");
    EXPECT_EQ(errors[3],
              "Leaderboard.json: field 'playerNicknames' holds 2 names; the board "
              "needs 10");
    errors.clear();
    LeaderboardSettings::FromJson(nlohmann::json::parse(R"({"playerNicknames": "x"})"), "L.json",
                                  errors);
    // A value that is not a list gives this one message, without a second one about too few names.
    EXPECT_EQ(
        errors,
        (std::vector<std::string>{"L.json: field 'playerNicknames' must be a list of names"}));
}

}  // namespace
}  // namespace bh
