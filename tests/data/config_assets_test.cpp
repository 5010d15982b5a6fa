/*
 * Checks the shipped JSON settings against the readers that load them, then the readers against
 * bad input and the built-in defaults. Asset opens and parses a settings file, and LoadClean
 * passes the result to a type's FromJson and turns each reported error into a test failure. The
 * first two tests build on that pair and then look at facts the readers do not report, such as ids
 * and skin counts. The last two need no files: they use inline JSON and plain constructed values.
 */
#include "data/config_assets.h"

#include <fstream>

#include <gtest/gtest.h>

#include "data/bottles_settings.h"
#include "data/game_settings.h"

namespace bh {
namespace {

// BH_SOURCE_DIR must expand to a string from the build. A file that cannot be opened reads as
// empty input, so parse throws and the calling test fails instead of going on with an empty value.
nlohmann::json Asset(const std::string& name) {
    std::ifstream in(std::string(BH_SOURCE_DIR) + "/assets/settings/" + name + ".json");
    return nlohmann::json::parse(in);
}

// T needs a static FromJson taking the JSON, a name for messages and an error list. ADD_FAILURE
// does not stop the test, so all errors of one file show up in a single run and the value is still
// returned for further checks.
template <class T>
T LoadClean(const std::string& name) {
    std::vector<std::string> errors;
    T value = T::FromJson(Asset(name), name + ".json", errors);
    for (const auto& e : errors) {
        ADD_FAILURE() << e;
    }
    return value;
}

TEST(ConfigAssetsTest, ShippedAssetsValidate) {
    auto settings = LoadClean<GameSettings>("GameSettings");
    EXPECT_EQ(settings.outsideUnlockLevel, 15);
    auto configs = LoadClean<BottleConfigList>("BottleConfigList");
    for (GameMode m : {GameMode::Normal, GameMode::TowerJump, GameMode::Endless}) {
        // The lookup gives a pointer that is null when a mode has no entry, so the fatal ASSERT
        // must come before the two dereferences below.
        const BottleConfig* c = configs.ForMode(m);
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->firstKickPower, 0);
        EXPECT_GT(c->gravity, 0);  // the downward acceleration the bottle adds in the air
    }
    // Lower bounds let the task lists grow without touching this test, while the number of daily
    // chests is fixed at three.
    EXPECT_GE(LoadClean<DailyTaskDatas>("DailyTaskDatas").datas.size(), 3u);
    EXPECT_GE(LoadClean<WeeklyTaskDatas>("WeeklyTaskDatas").datas.size(), 4u);
    EXPECT_EQ(LoadClean<TaskChestsData>("TaskChests").dailyChests.size(), 3u);
    auto normal = LoadClean<ChallengesDataList>("NormalChallenges");
    auto hard = LoadClean<ChallengesDataList>("HardChallenges");
    std::vector<int> ids;
    // Ids are gathered in file order, normal chapters before hard ones. The comparison with 1 to 8
    // therefore catches a gap, a duplicate and a changed order alike.
    for (const auto* list : {&normal, &hard}) {
        for (const auto& chapter : list->challengeChapterDatas) {
            for (const auto& c : chapter.challenges) {
                ids.push_back(c.challengeId);
                // The flag is stored both on the challenge and on its chapter, and the two must
                // agree.
                EXPECT_EQ(c.hard, chapter.hardChapter);
            }
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    auto notifications = LoadClean<NotificationsSettings>("Notifications");
    for (const char* kind : {"daily_tasks", "new_tasks", "health_restore", "unfinished_challenge",
                             "leaderboard_reset", "leaderboard_12h"}) {
        // Find returns null for an unknown kind; stopping here keeps the next line from
        // dereferencing it.
        ASSERT_NE(notifications.Find(kind), nullptr) << kind;
        EXPECT_FALSE(notifications.Find(kind)->datas.empty()) << kind;
    }
    EXPECT_EQ(
        LoadClean<RewardMultiplierSettings>("RewardMultiplierSettings").rewardMultiplierData.size(),
        3u);
    auto levels = LoadClean<LevelsSettings>("LevelsSettings");
    EXPECT_EQ(levels.bossLevels.size(), 2u);
    EXPECT_FALSE(levels.towerJumpLevels.empty());
}

TEST(ConfigAssetsTest, CatalogueHoldsEverySkinOnce) {
    auto catalogue = LoadClean<BottlesSettings>("BottlesSettings");
    // One counter per skin value, shared by both lists, so a skin present in both the normal and
    // the premium list counts twice.
    std::vector<int> seen(kBottleTypeCount, 0);
    for (const auto* list : {&catalogue.bottleList, &catalogue.premiumBottleList}) {
        for (const auto& b : *list) {
            // The range checks are fatal because the value is used as an index into the counters
            // right after.
            ASSERT_GE(static_cast<int>(b.bottleType), 0);
            ASSERT_LT(static_cast<int>(b.bottleType), kBottleTypeCount);
            ++seen[static_cast<size_t>(b.bottleType)];
        }
    }
    // Each counter must be exactly 1: a 0 means a skin is missing, a 2 means it is listed twice.
    EXPECT_EQ(seen, std::vector<int>(kBottleTypeCount, 1));
    EXPECT_GE(catalogue.GetAllBottleForMoney().size(), 27u);
    for (const auto& b : catalogue.premiumBottleList) {
        EXPECT_EQ(b.groupType, EBottleGroupType::Premium);
    }
}

TEST(ConfigAssetsTest, BadFieldsAreNamedAndKeepTheirDefaults) {
    std::vector<std::string> errors;
    // Three fields are wrong in different ways: firstKickPower is a text, firstKickVector has two
    // numbers and gravity is absent. secondKickPower is good and must still arrive as 2.
    auto json = nlohmann::json::parse(R"({"configs":[{"gameMode":"Endless","firstKickPower":"x",
        "secondKickPower":2,"firstKickVector":[1,2],"secondKickVector":[0,1,0]}]})");
    auto list = BottleConfigList::FromJson(json, "settings/BottleConfigList.json", errors);
    ASSERT_EQ(list.configs.size(), 1u);
    EXPECT_EQ(list.configs[0].gameMode, GameMode::Endless);
    EXPECT_EQ(list.configs[0].firstKickPower, 0);
    EXPECT_EQ(list.configs[0].secondKickPower, 2);
    // The whole list is compared, so the wording, the order and the path with its array index are
    // all fixed. The path starts with the name given to FromJson.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "settings/BottleConfigList.json: field 'configs[0].firstKickPower' must "
                  "be a number",
                  "settings/BottleConfigList.json: field 'configs[0].firstKickVector' "
                  "must be three numbers [x, y, z]",
                  "settings/BottleConfigList.json: field 'configs[0].gravity' is missing"}));

    errors.clear();
    // A boolean does not pass as a number: outsideUnlockLevel keeps 15. The nine errors exceed the
    // single field given, so absent fields are reported too.
    auto settings = GameSettings::FromJson(nlohmann::json::parse(R"({"outsideUnlockLevel":true})"),
                                           "settings/GameSettings.json", errors);
    EXPECT_TRUE(settings.reviveEnabled);
    EXPECT_EQ(settings.outsideUnlockLevel, 15);
    EXPECT_EQ(errors.size(), 9u);
}

TEST(ConfigAssetsTest, DefaultsAndMultipliedReward) {
    GameSettings s;
    for (bool on :
         {s.reviveEnabled, s.levelOverRewardEnabled, s.bannerEnabled, s.interstitialEnabled,
          s.rewardedEnabled, s.vipReminderEnabled, s.noAdsEnabled, s.vipModeEnabled}) {
        EXPECT_TRUE(on);
    }
    EXPECT_EQ(s.outsideUnlockLevel, 15);
    s.SetVipModeEnabled(false);
    EXPECT_FALSE(s.vipReminderEnabled);
    EXPECT_TRUE(s.vipModeEnabled);
    EXPECT_EQ(ChallengeData{}.challengeId, 1);
    EXPECT_EQ(NotificationListData{}.addedVersion, "1.0.0");
    EXPECT_EQ(RewardMultilpier::GetMultipliedReward(RewardMultiplierType::X5, 40), 200);
    EXPECT_EQ(RewardMultilpier::GetMultipliedReward(RewardMultiplierType::X2, 40), 80);
    // 7 is cast in as a value the reward rule does not multiply by: 40 comes back as 40, not 280.
    EXPECT_EQ(RewardMultilpier::GetMultipliedReward(static_cast<RewardMultiplierType>(7), 40), 40);
}

}  // namespace
}  // namespace bh
