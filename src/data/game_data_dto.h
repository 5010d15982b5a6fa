// The save record: every piece of the player's lasting state in one plain structure, stored as
// one JSON text in the preference store (see game_data_json.h for the text form).
//
// Rules: one record exists per run, owned by the data-service facade; every facet service holds
// a reference to that instance, never a copy. The record has no behaviour besides its defaults.
// A default-constructed record has every default except LastDailyActivity, which NewGameData
// stamps with the device's local time. Members marked carried are read and written by nothing;
// they keep their default or the stored value and still travel in the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/bottle_types.h"
#include "data/date_time.h"
#include "data/game_types.h"
#include "data/ordered_map.h"

namespace bh {

class IClock;

// A text member that may be absent (null in the stored text).
using OptionalText = std::optional<std::string>;

// One skin's state, one per EBottleType in BottlesStates.
struct BottleStateData {
    // The entry names its own skin, so a reader can match on this field instead of relying on the
    // position in the list.
    EBottleType bottleType = EBottleType::BottleDefault;
    bool isUnlocked = false;
    int32_t adsShowed = 0;  // rewarded ads watched towards this skin

    friend bool operator==(const BottleStateData&, const BottleStateData&) = default;
};

// One task of a daily or weekly set as the tasks screen builds it from the task data.
struct TaskDetails {
    OptionalText taskType;         // the task kind, or the weekly counter key
    OptionalText taskDescription;  // the text shown
    int32_t count = 0;             // the target
    int32_t value = 0;             // the reward points shown

    // Compares all four members; an absent text and an empty text count as different.
    friend bool operator==(const TaskDetails&, const TaskDetails&) = default;
};

// One local notification scheduled in this run.
struct ScheduledNotification {
    DateTime dateTime;  // the fire time, local
    int32_t identifier = 0;
    OptionalText addedVersion;
    OptionalText title;

    // Has to be spelled out, because declaring the constructor below removes the implicit one, and
    // a list entry could then not be created empty and filled in afterwards.
    ScheduledNotification() = default;
    // The title comes first here although it is the last member. Title and version have the same
    // type, so swapping them would compile without a complaint.
    ScheduledNotification(OptionalText title_, DateTime dateTime_, int32_t identifier_,
                          OptionalText addedVersion_)
        : dateTime(dateTime_),
          identifier(identifier_),
          addedVersion(std::move(addedVersion_)),
          title(std::move(title_)) {}

    friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

// Members are declared in the order of the stored text.
struct GameDataDto {
    // These three start as the literal text "undefined", not as absent, so a test for a missing
    // value does not detect that they were never set.
    OptionalText CombinedAB = "undefined";
    OptionalText CurrentABGroup = "undefined";
    OptionalText CurrentABTestName = "undefined";
    // Starts absent, unlike the three texts above, so check that it holds a value before reading
    // it.
    OptionalText SaveVersion;
    int32_t Gems = 0;
    bool RatedAlready = false;
    bool Rated5Stars = false;
    // A default DateTime is 0001-01-01T00:00:00 of unspecified kind. Ordering looks at ticks only,
    // so an unset target sorts before any present-day time and reads as already passed.
    DateTime TargetDailyTime;
    DateTime TargetWeeklyTime;
    DateTime TargetWeeklyLeaderboardTime;
    bool SecondDailyTasks = false;
    int32_t RateUsShown = 0;
    DateTime LastTimeRateUsRequested;
    bool NotificationsAllowed = false;
    bool EndlessModePlayed = false;
    bool TowerJumpModePlayed = false;
    bool PlayerInFirstPlace = false;
    // Holds whole task entries with target and points, while SavedDailyTasks further down is a
    // list of plain texts. They are separate members, and changing one does not change the other.
    std::vector<TaskDetails> DailyTasks;
    // Starts at 0, and IsNewEndlessRecord asks for a strictly greater distance, so a first run of
    // distance 0 sets no record.
    float EndlessModeRecord = 0;
    // IsNewEndlessRecord writes the same distance here as in EndlessModeRecord. The two can drift
    // apart afterwards, since each also has its own setter.
    float EndlessModeLastRecord = 0;
    // IsNewEndlessRecord only ever raises this value; the plain setter stores whatever it is
    // given, lower values included.
    float EndlessModeRecordEver = 0;
    int32_t PlayerPositionWhenLeft = 0;
    int32_t LastPlayerPosition = 0;
    bool NewGameModeUnlocked = false;
    // EndlessMode hands this map out by reference, so callers may change it in place, and such a
    // change is stored with the next save of the record.
    OrderedMap<std::string, float> EndlessOpponents;
    // Five separate members rather than a list, each with its own name in the stored text. Code
    // that picks one by number has to map the number to a member itself.
    OrderedMap<std::string, float> EndlessOpponentResults1;
    OrderedMap<std::string, float> EndlessOpponentResults2;
    OrderedMap<std::string, float> EndlessOpponentResults3;
    OrderedMap<std::string, float> EndlessOpponentResults4;
    OrderedMap<std::string, float> EndlessOpponentResults5;
    // This list and the next are filled even in a new record, so an empty list is not the sign of
    // a fresh one.
    std::vector<int32_t> NormalChallengesUnlockLevels{20, 30, 45, 60};
    std::vector<int32_t> HardChallengesUnlockIds{2, 3, 4, 7};
    OrderedMap<int32_t, int32_t> TowerJumpLevelResults;
    bool TowerJumpUnlockShown = false;
    bool EndlessUnlockShown = false;
    bool TowerJumpDisableNotification = false;
    bool EndlessDisableNotification = false;
    bool TowerJumpTutorialPassed = false;
    bool TowerJumpSecondTutorialPassed = false;
    int32_t CurrentLevel = 0;
    int32_t LevelCount = 0;
    // Starts with no entries, so a world without stored progress is a missing key and not a zero.
    OrderedMap<WorldType, int32_t> CurrentProgress;
    int32_t GamesPlayed = 0;
    // The one member whose starting value depends on the clock. A record made without NewGameData
    // keeps 0001-01-01 here.
    DateTime LastDailyActivity;
    bool IsDailyUpdateNeeded = true;
    // Starts at 1, while CurrentLevel and LevelCount start at 0.
    int32_t OfflineLevel = 1;
    int32_t LastMaxReward = 0;
    int32_t ChestKeysCollected = 0;
    bool PremiumMode = false;
    bool ReviewShowed = false;
    bool ConsentDialogShown = false;
    bool AnalyticsConsent = false;
    bool AdvertisingConsent = false;
    bool ReceivedLevelCompleteReward = false;
    bool OutsideBtnClicked = false;
    bool OutsideUnlockedShowed = false;
    bool ChallengesUnlocked = false;
    int32_t ChallengeHealth = 5;
    float ChallengeHealthTimer = 0;
    DateTime ChallengeHealthDateTime;
    bool FirstLaunchWithChallenges = false;
    bool TowerJumpRewardClaimed = false;
    TestGroupDimension TestGroup = TestGroupDimension::NoGroup;
    bool SoundIsOn = true;
    bool VibroIsOn = true;
    EBottleType CurrentBottle = EBottleType::BottleDefault;
    std::vector<int32_t> ChallengesShown;
    // Empty in a new record, so one entry per skin holds only after the list has been filled. Code
    // that indexes it by skin must not run before that.
    std::vector<BottleStateData> BottlesStates;
    // Entries of this list and the five after it can themselves be absent, so test an entry before
    // using its text.
    std::vector<OptionalText> SavedDailyTasks;
    std::vector<OptionalText> SavedWeeklyTasks;
    std::vector<OptionalText> RewardedDailyTasks;
    std::vector<OptionalText> RewardedWeeklyTasks;
    std::vector<OptionalText> SendedDailyEvents;
    std::vector<OptionalText> SendedWeeklyEvents;
    OrderedMap<std::string, int32_t> DailyTaskProgression;
    OrderedMap<std::string, int32_t> WeeklyTaskProgression;
    // A chest can be missing from the map or present with false; code that only looks for the key
    // would treat the second case as claimed.
    OrderedMap<int32_t, bool> ClaimedDailyChests;
    OrderedMap<int32_t, bool> ClaimedWeeklyChests;
    std::vector<int32_t> DailyTaskNotifications;
    // The identifiers here are texts, whereas the list above holds integers, so the two cannot
    // share one member. The single notifications below repeat the split as an integer and a text
    // member each.
    std::vector<OptionalText> DailyTaskNotificationsIOS;
    std::vector<int32_t> ChallengeNotifications;
    // Starts at 0, so the number alone cannot tell "nothing scheduled" from an identifier of 0.
    // The text identifier below can be absent and does not have this problem.
    int32_t HealthRestoreNotificationId = 0;
    OptionalText HealthRestoreNotificationIosId;
    bool SkipHealthRestoreNotification = false;
    int32_t UnfinishedChallengeNotificationId = 0;
    OptionalText UnfinishedChallengeNotificationIosId;
    int32_t LeaderboardResetNotificationId = 0;
    OptionalText LeaderboardResetNotificationIosId;
    int32_t Leaderboard12hNotificationId = 0;
    OptionalText Leaderboard12hNotificationIosId;
    bool NotificationPermissionAsked = false;
    bool FirstWeeklyTasks = true;
    bool FirstTasksPopUpShow = false;
    bool DailyTasksRerolled = false;
    // Best times are fractional and best jumps below are whole numbers, hence two maps. A key
    // missing from either means no stored result, which differs from a stored 0.
    OrderedMap<int32_t, float> ChallengeTimeBestResults;
    OrderedMap<int32_t, int32_t> ChallengeJumpBestResults;
    std::vector<int32_t> FailedChallenges;
    std::vector<int32_t> RewardedChapters;
    std::vector<int32_t> UnlockedChallenges;
    std::vector<int32_t> UnfinishedChallenges;
    std::vector<int32_t> NotifiedChallenges;
    std::vector<GameMode> UnlockedGameMods;
    std::vector<ScheduledNotification> ScheduledNotificationList;
    std::vector<GameMode> ModePlayed;
    std::vector<GameMode> ModeUnlockShown;
    std::vector<GameMode> ModeDisableNotification;
    bool AdsEnabled = true;
    std::vector<GameMode> FirstTime;
    bool IsProgressBottleUnlocked = false;
    bool IsChestBottleUnlocked = false;
    bool VipModeEnabled = false;
    DateTime LastDayLeaderboard;
    // A list of texts kept beside the isUnlocked flags in BottlesStates. Nothing in the record
    // ties the two together, so code that unlocks a skin has to keep them in step itself.
    std::vector<OptionalText> UnlockedBottles;
    DateTime LastChangeSkinWeeklyRewardTime;
    DateTime LastStartInsideWeeklyRewardTime;
    DateTime LastStartOutsideWeeklyRewardTime;
    // A separate member from EndlessModePlayed above, with its own name in the text; the
    // EndlessMode facet reads and writes only the other one.
    bool EndlessPlayed = false;
    // Has three states: absent, false and true. Testing the optional itself only tells whether a
    // value is present, so a stored false passes that test.
    std::optional<bool> HEA;

    // Covers a newly added member without further work. DateTime equality includes the kind, so
    // equal ticks with different kinds make two records unequal, and lists must match in order as
    // well as content.
    friend bool operator==(const GameDataDto&, const GameDataDto&) = default;
};

// A record with every default, LastDailyActivity taken from the clock's local time now.
GameDataDto NewGameData(const IClock& clock);

// Calls f(name, member) for every member in the order of the stored text. Works for const and
// non-const records.
template <class Dto, class F>
void ForEachGameDataMember(Dto& d, F&& f) {
    // A new member has to be added here as well as in the structure, at the same place; otherwise
    // it is never visited, although equality still compares it. The name is a separate literal, so
    // renaming a member does not change its stored name, while editing the literal does. f is used
    // as the same object throughout, so a visitor can keep state between calls, but its result is
    // ignored and it cannot stop the walk early.
    f("CombinedAB", d.CombinedAB);
    f("CurrentABGroup", d.CurrentABGroup);
    f("CurrentABTestName", d.CurrentABTestName);
    f("SaveVersion", d.SaveVersion);
    f("Gems", d.Gems);
    f("RatedAlready", d.RatedAlready);
    f("Rated5Stars", d.Rated5Stars);
    f("TargetDailyTime", d.TargetDailyTime);
    f("TargetWeeklyTime", d.TargetWeeklyTime);
    f("TargetWeeklyLeaderboardTime", d.TargetWeeklyLeaderboardTime);
    f("SecondDailyTasks", d.SecondDailyTasks);
    f("RateUsShown", d.RateUsShown);
    f("LastTimeRateUsRequested", d.LastTimeRateUsRequested);
    f("NotificationsAllowed", d.NotificationsAllowed);
    f("EndlessModePlayed", d.EndlessModePlayed);
    f("TowerJumpModePlayed", d.TowerJumpModePlayed);
    f("PlayerInFirstPlace", d.PlayerInFirstPlace);
    // Passed as one whole list. The fields of a TaskDetails are not visited here, so f has to
    // handle that type itself, as it does BottleStateData and ScheduledNotification.
    f("DailyTasks", d.DailyTasks);
    f("EndlessModeRecord", d.EndlessModeRecord);
    f("EndlessModeLastRecord", d.EndlessModeLastRecord);
    f("EndlessModeRecordEver", d.EndlessModeRecordEver);
    f("PlayerPositionWhenLeft", d.PlayerPositionWhenLeft);
    f("LastPlayerPosition", d.LastPlayerPosition);
    f("NewGameModeUnlocked", d.NewGameModeUnlocked);
    f("EndlessOpponents", d.EndlessOpponents);
    f("EndlessOpponentResults1", d.EndlessOpponentResults1);
    f("EndlessOpponentResults2", d.EndlessOpponentResults2);
    f("EndlessOpponentResults3", d.EndlessOpponentResults3);
    f("EndlessOpponentResults4", d.EndlessOpponentResults4);
    f("EndlessOpponentResults5", d.EndlessOpponentResults5);
    f("NormalChallengesUnlockLevels", d.NormalChallengesUnlockLevels);
    f("HardChallengesUnlockIds", d.HardChallengesUnlockIds);
    // Keys are integers here, texts in the maps above and WorldType in CurrentProgress, so f has
    // to cope with all three kinds of key.
    f("TowerJumpLevelResults", d.TowerJumpLevelResults);
    f("TowerJumpUnlockShown", d.TowerJumpUnlockShown);
    f("EndlessUnlockShown", d.EndlessUnlockShown);
    f("TowerJumpDisableNotification", d.TowerJumpDisableNotification);
    f("EndlessDisableNotification", d.EndlessDisableNotification);
    f("TowerJumpTutorialPassed", d.TowerJumpTutorialPassed);
    f("TowerJumpSecondTutorialPassed", d.TowerJumpSecondTutorialPassed);
    f("CurrentLevel", d.CurrentLevel);
    f("LevelCount", d.LevelCount);
    f("CurrentProgress", d.CurrentProgress);
    f("GamesPlayed", d.GamesPlayed);
    f("LastDailyActivity", d.LastDailyActivity);
    f("IsDailyUpdateNeeded", d.IsDailyUpdateNeeded);
    f("OfflineLevel", d.OfflineLevel);
    f("LastMaxReward", d.LastMaxReward);
    f("ChestKeysCollected", d.ChestKeysCollected);
    f("PremiumMode", d.PremiumMode);
    f("ReviewShowed", d.ReviewShowed);
    f("ConsentDialogShown", d.ConsentDialogShown);
    f("AnalyticsConsent", d.AnalyticsConsent);
    f("AdvertisingConsent", d.AdvertisingConsent);
    f("ReceivedLevelCompleteReward", d.ReceivedLevelCompleteReward);
    f("OutsideBtnClicked", d.OutsideBtnClicked);
    f("OutsideUnlockedShowed", d.OutsideUnlockedShowed);
    f("ChallengesUnlocked", d.ChallengesUnlocked);
    f("ChallengeHealth", d.ChallengeHealth);
    f("ChallengeHealthTimer", d.ChallengeHealthTimer);
    f("ChallengeHealthDateTime", d.ChallengeHealthDateTime);
    f("FirstLaunchWithChallenges", d.FirstLaunchWithChallenges);
    f("TowerJumpRewardClaimed", d.TowerJumpRewardClaimed);
    // Arrives as the enum type, not as a number, so f needs a case for enums; CurrentBottle and
    // the GameMode lists rely on the same.
    f("TestGroup", d.TestGroup);
    f("SoundIsOn", d.SoundIsOn);
    f("VibroIsOn", d.VibroIsOn);
    f("CurrentBottle", d.CurrentBottle);
    f("ChallengesShown", d.ChallengesShown);
    f("BottlesStates", d.BottlesStates);
    f("SavedDailyTasks", d.SavedDailyTasks);
    f("SavedWeeklyTasks", d.SavedWeeklyTasks);
    f("RewardedDailyTasks", d.RewardedDailyTasks);
    f("RewardedWeeklyTasks", d.RewardedWeeklyTasks);
    // The unusual spelling is part of the stored name. Correcting it would make the name differ
    // from the one in records already saved.
    f("SendedDailyEvents", d.SendedDailyEvents);
    f("SendedWeeklyEvents", d.SendedWeeklyEvents);
    f("DailyTaskProgression", d.DailyTaskProgression);
    f("WeeklyTaskProgression", d.WeeklyTaskProgression);
    f("ClaimedDailyChests", d.ClaimedDailyChests);
    f("ClaimedWeeklyChests", d.ClaimedWeeklyChests);
    f("DailyTaskNotifications", d.DailyTaskNotifications);
    f("DailyTaskNotificationsIOS", d.DailyTaskNotificationsIOS);
    f("ChallengeNotifications", d.ChallengeNotifications);
    f("HealthRestoreNotificationId", d.HealthRestoreNotificationId);
    f("HealthRestoreNotificationIosId", d.HealthRestoreNotificationIosId);
    f("SkipHealthRestoreNotification", d.SkipHealthRestoreNotification);
    f("UnfinishedChallengeNotificationId", d.UnfinishedChallengeNotificationId);
    f("UnfinishedChallengeNotificationIosId", d.UnfinishedChallengeNotificationIosId);
    f("LeaderboardResetNotificationId", d.LeaderboardResetNotificationId);
    f("LeaderboardResetNotificationIosId", d.LeaderboardResetNotificationIosId);
    f("Leaderboard12hNotificationId", d.Leaderboard12hNotificationId);
    f("Leaderboard12hNotificationIosId", d.Leaderboard12hNotificationIosId);
    f("NotificationPermissionAsked", d.NotificationPermissionAsked);
    f("FirstWeeklyTasks", d.FirstWeeklyTasks);
    f("FirstTasksPopUpShow", d.FirstTasksPopUpShow);
    f("DailyTasksRerolled", d.DailyTasksRerolled);
    f("ChallengeTimeBestResults", d.ChallengeTimeBestResults);
    f("ChallengeJumpBestResults", d.ChallengeJumpBestResults);
    f("FailedChallenges", d.FailedChallenges);
    f("RewardedChapters", d.RewardedChapters);
    f("UnlockedChallenges", d.UnlockedChallenges);
    f("UnfinishedChallenges", d.UnfinishedChallenges);
    f("NotifiedChallenges", d.NotifiedChallenges);
    f("UnlockedGameMods", d.UnlockedGameMods);
    f("ScheduledNotificationList", d.ScheduledNotificationList);
    f("ModePlayed", d.ModePlayed);
    f("ModeUnlockShown", d.ModeUnlockShown);
    f("ModeDisableNotification", d.ModeDisableNotification);
    f("AdsEnabled", d.AdsEnabled);
    f("FirstTime", d.FirstTime);
    f("IsProgressBottleUnlocked", d.IsProgressBottleUnlocked);
    f("IsChestBottleUnlocked", d.IsChestBottleUnlocked);
    f("VipModeEnabled", d.VipModeEnabled);
    f("LastDayLeaderboard", d.LastDayLeaderboard);
    f("UnlockedBottles", d.UnlockedBottles);
    f("LastChangeSkinWeeklyRewardTime", d.LastChangeSkinWeeklyRewardTime);
    f("LastStartInsideWeeklyRewardTime", d.LastStartInsideWeeklyRewardTime);
    f("LastStartOutsideWeeklyRewardTime", d.LastStartOutsideWeeklyRewardTime);
    f("EndlessPlayed", d.EndlessPlayed);
    // The only optional that is not a text, so f needs to handle an absent bool apart from
    // OptionalText.
    f("HEA", d.HEA);
}

}  // namespace bh
