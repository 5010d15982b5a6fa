// The editor-filled data assets: task pools, chests, challenge chapters, boss and tower-jump
// levels, kick parameters per mode, notification texts and reward multipliers. Each type has its
// fields in the asset's order with its creation defaults, and FromJson, which validates through
// AssetReader (errors name the file and the field; defaults stay where a field is bad).
//
// Rules: room templates are referenced by template name. LoadConfigAsset loads one asset by name
// from the assets folder and logs its errors; a missing asset gives the defaults.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/asset_reader.h"
#include "data/bottle_types.h"
#include "data/game_types.h"
#include "platform/math.h"

namespace bh {

class Resources;

struct DailyTaskData {
    std::string taskDescription;
    std::string taskType;  // the task kind key
    int count = 0;
    int value = 0;
};

struct DailyTaskDatas {
    int dailyTasksCount = 0;
    std::vector<DailyTaskData> datas;
    static DailyTaskDatas FromJson(const nlohmann::json& j, const std::string& file,
                                   std::vector<std::string>& errors);
};

struct WeeklyTaskData {
    std::string taskDescription;
    std::string taskType;  // the weekly counter key
    int count = 0;
    int value = 0;
};

struct WeeklyTaskDatas {
    int weeklyTasksCount = 0;
    std::vector<WeeklyTaskData> datas;
    static WeeklyTaskDatas FromJson(const nlohmann::json& j, const std::string& file,
                                    std::vector<std::string>& errors);
};

struct DailyChestData {
    int chestId = 0;
    int reward = 0;         // gems
    float unlockValue = 0;  // bar fill at which the chest opens
};

// The chests of the daily and weekly bars (one asset holds both lists).
struct TaskChestsData {
    std::vector<DailyChestData> dailyChests;
    std::vector<DailyChestData> weeklyChests;
    static TaskChestsData FromJson(const nlohmann::json& j, const std::string& file,
                                   std::vector<std::string>& errors);
};

struct ChallengeData {
    bool hard = false;
    int challengeId = 1;
    int unlockLevel = 0;
    bool completeHardLevelToUnlock = false;
    ChallengeType type = ChallengeType::None;
    std::string roomPrefab;
    float levelTime = 0;  // seconds
    int levelJumps = 0;
};

struct ChallengeChapterData {
    std::vector<ChallengeData> challenges;
    EBottleType skinReward = EBottleType::BottleDefault;
    bool hardChapter = false;
    int chapterId = 0;
};

struct ChallengesDataList {
    std::vector<ChallengeChapterData> challengeChapterDatas;
    int challengesReward = 0;  // read by nothing
    static ChallengesDataList FromJson(const nlohmann::json& j, const std::string& file,
                                       std::vector<std::string>& errors);
};

struct ChallengeRewardData {
    int normalChallengeReward = 0;
    int hardChallengeReward = 0;
    float secondTimeRewardCoef = 0;
    float secondTimeBetterRewardCoef = 0;
    float chapterRewardCoef = 0;
};

struct BossLevelData {
    std::string roomPrefab;
    BossLevelType bossLevelType = BossLevelType::None;
    float levelTime = 0;
    int levelJumps = 0;
};

struct TowerJumpData {
    std::string roomPrefab;
    int levelId = 0;
};

struct GameModeData {
    GameMode gameMode = GameMode::Normal;
};

struct BottleConfig {
    GameMode gameMode = GameMode::Normal;
    float firstKickPower = 0;
    float secondKickPower = 0;
    Vector3 firstKickVector;
    Vector3 secondKickVector;
    float gravity = 0;
};

struct BottleConfigList {
    std::vector<BottleConfig> configs;
    // The first config of the mode, or null.
    const BottleConfig* ForMode(GameMode mode) const;
    static BottleConfigList FromJson(const nlohmann::json& j, const std::string& file,
                                     std::vector<std::string>& errors);
};

struct NotificationData {
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
};

struct NotificationListData {
    std::string addedVersion = "1.0.0";
    std::vector<NotificationData> datas;
};

// One list per notification kind, by kind name ("daily_tasks", "unfinished_challenge", ...).
struct NotificationsSettings {
    std::vector<std::pair<std::string, NotificationListData>> kinds;
    const NotificationListData* Find(const std::string& kind) const;
    static NotificationsSettings FromJson(const nlohmann::json& j, const std::string& file,
                                          std::vector<std::string>& errors);
};

// The weekly leaderboard's pool of opponent nicknames ("playerNicknames"): at least ten distinct,
// non-empty names. Entries that are not such names are reported and left out.
struct LeaderboardSettings {
    static constexpr size_t kMinNicknames = 10;
    std::vector<std::string> playerNicknames;
    static LeaderboardSettings FromJson(const nlohmann::json& j, const std::string& file,
                                        std::vector<std::string>& errors);
};

enum class RewardMultiplierType : int32_t { X2 = 0, X3 = 1, X5 = 2 };
inline constexpr EnumName kRewardMultiplierTypeNames[] = {{"X2", 0}, {"X3", 1}, {"X5", 2}};

struct RewardMultiplierData {
    RewardMultiplierType rewardType = RewardMultiplierType::X2;
    std::string btnLabel;
    Color btnColor = Color::White();
    Color btnBackColor = Color::White();
};

struct RewardMultiplierSettings {
    std::vector<RewardMultiplierData> rewardMultiplierData;
    static RewardMultiplierSettings FromJson(const nlohmann::json& j, const std::string& file,
                                             std::vector<std::string>& errors);
};

struct RewardMultilpier {
    // reward x 2, 3 or 5; any other type leaves the reward unchanged.
    static int GetMultipliedReward(RewardMultiplierType type, int reward);
};

struct LevelSkipConfig {
    std::vector<int> certainLevelSkip;
    int skipLevelAfter = 0;
};

// The challenge levels, boss levels and tower-jump levels in one asset.
struct LevelsSettings {
    ChallengeRewardData challengeRewardData;
    std::vector<BossLevelData> bossLevels;
    std::vector<TowerJumpData> towerJumpLevels;
    std::vector<GameModeData> gameModes;
    static LevelsSettings FromJson(const nlohmann::json& j, const std::string& file,
                                   std::vector<std::string>& errors);
};

namespace Data::Analytics {
struct ABData {
    static constexpr const char* ActionAdd = "add";
    static constexpr const char* ActionRemove = "remove";
    std::string Action;
    std::string CombinedAB;
    std::string ToString() const { return "Action: " + Action + " CombinedAB: " + CombinedAB; }
};
}  // namespace Data::Analytics

// Loads T::FromJson from the asset name (no extension), logging every error.
template <class T>
T LoadConfigAsset(const Resources& resources, const std::string& name) {
    std::vector<std::string> errors;
    T value{};
    if (auto json = AssetReader::LoadAsset(resources, name, errors)) {
        value = T::FromJson(*json, name + ".json", errors);
    }
    LogAssetErrors(errors);
    return value;
}

}  // namespace bh
