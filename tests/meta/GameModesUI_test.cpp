#include "meta/GameModesUI.h"

#include <cmath>

#include <gtest/gtest.h>

#include "data/bottle_service.h"
#include "data/player_progress_service.h"
#include "meta/GameModeItem.h"
#include "meta/TowerJumpLevelItem.h"
#include "meta/meta_layouts.h"
#include "platform/tween.h"
#include "ui/MainMenuUI.h"
#include "ui/RateUsScreen.h"
#include "ui/screens_harness.h"

namespace bh {
namespace {

const std::string kMenu = "UI/Screens/MainMenuScreen/Content";
const std::string kPanel = kMenu + "/GameModesUI/Root";
const std::string kGameOver = "UI/Screens/GameOverScreen/Content";
constexpr int kLevels = 10;

// The game scene with a game-modes menu of ten tower levels over the test room (the scene's own
// menu has none: the test content holds no tower levels).
struct GameModesTest : test::ScreensHarness {
    GameModesTest() {
        prefs->SetInt("tower_jump_unlock", 15);
        prefs->SetInt("endless_unlock", 25);
        Transform* content = &engine.GetScene().Find(kMenu)->transform();
        engine.GetScene().Destroy(*engine.GetScene().Find(kMenu + "/GameModesUI"));
        Frames(1);
        std::vector<TowerJumpData> towers;
        for (int i = 0; i < kLevels; ++i) {
            towers.push_back({"t/level", 100 + i});
        }
        container.InstantiateWith(
            [&](Container& c, Transform* parent) -> GameObject& {
                return BuildGameModesScreen(c, parent, towers).gameObject();
            },
            content);
        // The menu takes the new panel as its game-modes screen (it lives as long as the menu).
        MainMenuUI::Instance()->Construct(container);
        Frames(61);  // the modes button waits for a second after the scene load
    }
    GameModesUI& Panel() { return *GameModesUI::Instance(); }
    TowerJumpLevelItem& Card(int level) { return *Panel().towerJumpLevels[size_t(level - 1)]; }
    GameModeItem& ModeCard(GameMode mode) {
        return *Panel().gamemodes[mode == GameMode::TowerJump ? 0 : 1];
    }
    void SetTotalProgress(int total) { Data().GetData().CurrentProgress[WorldType::House] = total; }
    void SetResults(std::vector<std::pair<int, int>> results) {
        auto& map = Data().TowerJumpMode().TowerJumpLevelResults();
        map.clear();
        for (auto [level, stars] : results) {
            map[level] = stars;
        }
    }
    void Open() {
        ASSERT_TRUE(Click(kMenu + "/GameModesButton"));
        Frames(2);
        ASSERT_TRUE(Active(kPanel));
    }
    void OpenList() {
        Open();
        Panel().OpenTowerJumpLevels();
        ASSERT_TRUE(Active(kPanel + "/TowerLevels"));
    }
    int LitStars(int level) {
        int lit = 0;
        for (const StarItem& s : Card(level).stars.stars) {
            lit += s.starImage->GetColor() == Color::White() ? 1 : 0;
        }
        return lit;
    }
};

TEST_F(GameModesTest, TheMenuButtonOpensThePanelAFrameLaterAndBackLeavesTheListThenCloses) {
    ASSERT_TRUE(Click(kMenu + "/GameModesButton"));
    EXPECT_FALSE(Active(kPanel));
    Frames(1);
    ASSERT_TRUE(Active(kPanel));
    EXPECT_TRUE(Active(kPanel + "/ModeList/Modes/TowerJump"));
    EXPECT_FALSE(Active(kMenu + "/SettingsButton"));
    Panel().OpenTowerJumpLevels();
    EXPECT_FALSE(Active(kPanel + "/ModeList"));
    ASSERT_TRUE(Click(kPanel + "/BackButton"));
    EXPECT_TRUE(Active(kPanel + "/ModeList/Modes/TowerJump"));
    EXPECT_FALSE(Active(kPanel + "/TowerLevels"));
    ASSERT_TRUE(Click(kPanel + "/BackButton"));
    Frames(1);
    EXPECT_FALSE(Active(kPanel));
    EXPECT_TRUE(Active(kMenu + "/SettingsButton"));
}

// The cards read their unlock level from the preferences; a card opens once the player's level
// (TotalProgress + 1) reaches it, at the next opening of the menu, and stays open.
TEST_F(GameModesTest, ModeCardsLockUntilThePlayersLevelReachesTheirUnlockLevel) {
    // The first opening checks the cards before their own start read the unlock level: a
    // configured level above the card's built-in one already holds then.
    prefs->SetInt("tower_jump_unlock", 40);
    SetTotalProgress(20);
    Open();
    EXPECT_FALSE(ModeCard(GameMode::TowerJump).IsUnlocked());
    EXPECT_EQ(TextAt(kPanel + "/ModeList/Modes/TowerJump/UnlockLevel"), "REACH LEVEL 40 TO UNLOCK");
    Panel().Toggle(false);
    Frames(1);
    prefs->SetInt("tower_jump_unlock", 15);
    struct Case {
        int total;
        bool tower, endless;
    } cases[] = {{0, false, false},
                 {13, false, false},
                 {14, true, false},
                 {23, true, false},
                 {24, true, true}};
    for (const Case& c : cases) {
        SetTotalProgress(c.total);
        Open();
        SCOPED_TRACE(c.total);
        EXPECT_EQ(ModeCard(GameMode::TowerJump).IsUnlocked(), c.tower);
        EXPECT_EQ(ModeCard(GameMode::Endless).IsUnlocked(), c.endless);
        EXPECT_EQ(Active(kPanel + "/ModeList/Modes/TowerJump/UnlockLevel"), !c.tower);
        EXPECT_EQ(Active(kPanel + "/ModeList/Modes/TowerJump/Lock"), !c.tower);
        EXPECT_EQ(Data().GameModesService().IsModeUnlocked(GameMode::TowerJump), c.tower);
        if (!c.tower) {
            EXPECT_EQ(TextAt(kPanel + "/ModeList/Modes/TowerJump/UnlockLevel"),
                      "REACH LEVEL 15 TO UNLOCK");
            // A locked card's play button does nothing.
            EXPECT_FALSE(Click(kPanel + "/ModeList/Modes/TowerJump/PlayButton"));
        }
        Panel().Toggle(false);
        Frames(1);
    }
    // Once unlocked, a mode stays unlocked even if the unlock level is raised later.
    prefs->SetInt("tower_jump_unlock", 40);
    Open();
    EXPECT_TRUE(ModeCard(GameMode::TowerJump).IsUnlocked());
}

TEST_F(GameModesTest, TheTowerCardOpensTheLevelListAndTheEndlessCardStartsARunOrAsksAName) {
    SetTotalProgress(30);
    Open();
    ASSERT_TRUE(Click(kPanel + "/ModeList/Modes/TowerJump/PlayButton"));
    EXPECT_TRUE(Panel().towerJumpLevelsOpened);
    EXPECT_TRUE(Active(kPanel + "/TowerLevels/Level10"));
    EXPECT_EQ(TextAt(kPanel + "/TowerLevels/Level1/LevelText"), "LEVEL 01");
    EXPECT_EQ(TextAt(kPanel + "/TowerLevels/Level10/LevelText"), "LEVEL 10");
    ASSERT_TRUE(Click(kPanel + "/BackButton"));

    // The first endless start without a stored name asks for one and keeps the menu.
    ASSERT_TRUE(Click(kPanel + "/ModeList/Modes/Endless/PlayButton"));
    EXPECT_TRUE(Active("NicknamePopUp/Root"));
    EXPECT_EQ(GameManager::CurrentGameMode(), GameMode::Normal);
    ASSERT_TRUE(Click("NicknamePopUp/Root/CancelButton"));
    prefs->SetString("nickname", "Pat");
    ASSERT_TRUE(Click(kPanel + "/ModeList/Modes/Endless/PlayButton"));
    EXPECT_EQ(GameManager::CurrentGameMode(), GameMode::Endless);
    Frames(1);
    EXPECT_FALSE(Active(kPanel));
}

// Card i is level i: its stars are the stored result, and it opens when level i - 1 has a star.
// The counter adds the stored results of the listed levels; a level without a result (a gap in
// the stored results) counts 0.
TEST_F(GameModesTest, TheLevelListShowsStarsLocksAndTheStarSumOverGaps) {
    SetResults({{1, 3}, {2, 0}, {4, 2}, {7, 1}});
    OpenList();
    struct Row {
        int level;
        bool unlocked;
        int stars;
    } rows[] = {{1, true, 3},  {2, true, 0},  {3, false, 0}, {4, false, 2}, {5, true, 0},
                {6, false, 0}, {7, false, 1}, {8, true, 0},  {9, false, 0}, {10, false, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(Card(r.level).isUnlocked, r.unlocked);
        EXPECT_EQ(Active(kPanel + "/TowerLevels/Level" + std::to_string(r.level) + "/Lock"),
                  !r.unlocked);
        EXPECT_EQ(LitStars(r.level), r.stars);
    }
    EXPECT_EQ(TextAt(kPanel + "/TowerTop/Stars/Count"), "6/30");
    // A result stored past the listed levels is not counted.
    SetResults({{1, 3}, {11, 3}});
    Panel().SetParametersForTowerJumpLevels();
    EXPECT_EQ(TextAt(kPanel + "/TowerTop/Stars/Count"), "3/30");
}

TEST_F(GameModesTest, ALockedLevelShakesTheLastOpenLevelAndAnOpenOneStartsItsTower) {
    SetResults({{1, 2}, {2, 0}});
    OpenList();
    Transform& play = *Card(2).playBtnRect;
    ASSERT_TRUE(Click(kPanel + "/TowerLevels/Level3/PlayButton"));
    Frames(5);
    auto tilt = [&play] {
        const float z = std::fmod(play.LocalEulerAngles().z + 540.0f, 360.0f) - 180.0f;
        return std::fabs(z);
    };
    EXPECT_GT(tilt(), 0.01f);
    EXPECT_EQ(GameManager::CurrentGameMode(), GameMode::Normal);
    Seconds(1.1);
    EXPECT_LT(tilt(), 1e-3f);

    ASSERT_TRUE(Click(kPanel + "/TowerLevels/Level2/PlayButton"));
    EXPECT_EQ(GameManager::CurrentGameMode(), GameMode::TowerJump);
    EXPECT_EQ(GameManager::TowerJumpLevelIndex, 2);
    EXPECT_EQ(GameManager::TowerJumpLevelId, 101);
    EXPECT_FALSE(Active(kMenu + "/ChallengesButton"));
    Frames(1);
    EXPECT_FALSE(Active(kPanel));
    EXPECT_FALSE(Panel().towerJumpLevelsOpened);
}

// A tower level won with three stars stores them; the game-over tap opens the level list with
// the card lit and the next level open, over the regular level.
TEST_F(GameModesTest, ATowerLevelWonWithThreeStarsLightsItsCardInTheListAfterTheGameOver) {
    SetResults({{1, 1}, {2, 1}});
    OpenList();
    ASSERT_TRUE(Click(kPanel + "/TowerLevels/Level3/PlayButton"));
    Frames(2);
    ASSERT_TRUE(Click(kMenu + "/PlayButton"));
    GameManager::TowerJumpStars = 3;
    Level().FinishLevel();
    Seconds(0.6);
    ASSERT_EQ(TopName(), "GameOverScreen");
    EXPECT_EQ(Data().TowerJumpMode().GetTowerJumpLevelResult(3), 3);
    ASSERT_TRUE(Click(kGameOver + "/TapArea"));
    Frames(3);
    ASSERT_EQ(TopName(), "MainMenuScreen");
    EXPECT_EQ(GameManager::CurrentGameMode(), GameMode::Normal);
    ASSERT_TRUE(Active(kPanel + "/TowerLevels"));
    EXPECT_EQ(LitStars(3), 3);
    EXPECT_TRUE(Card(4).isUnlocked);
    EXPECT_EQ(TextAt(kPanel + "/TowerTop/Stars/Count"), "5/30");
}

TEST_F(GameModesTest, AllStarsOfferTheRewardOnceAndBelowTheTotalTheBlockShowsWhatWaits) {
    std::vector<std::pair<int, int>> all;
    for (int i = 1; i <= kLevels; ++i) {
        all.push_back({i, i == kLevels ? 2 : 3});
    }
    SetResults(all);
    OpenList();
    const std::string reward = kPanel + "/TowerReward";
    EXPECT_TRUE(Active(reward + "/RewardInfo"));
    EXPECT_FALSE(Active(reward + "/RewardReady"));
    // The block keeps its face after the list was closed and opened again.
    ASSERT_TRUE(Click(kPanel + "/BackButton"));
    Panel().OpenTowerJumpLevels();
    EXPECT_TRUE(Active(reward + "/RewardInfo"));

    Data().TowerJumpMode().TowerJumpLevelResults()[kLevels] = 3;
    Panel().SetParametersForTowerJumpLevels();
    EXPECT_EQ(TextAt(kPanel + "/TowerTop/Stars/Count"), "30/30");
    EXPECT_FALSE(Active(reward + "/RewardInfo"));
    ASSERT_TRUE(Active(reward + "/RewardReady"));
    const int gems = Data().PlayerProgressService().Gems();
    ASSERT_TRUE(Click(reward + "/RewardReady/ClaimButton"));
    EXPECT_TRUE(Data().BottleService().IsBottleUnlocked(EBottleType::UniqueSkin1));
    EXPECT_EQ(Data().PlayerProgressService().Gems(), gems + 500);
    EXPECT_TRUE(Data().TowerJumpMode().TowerJumpRewardClaimed());
    EXPECT_TRUE(Active(kPanel + "/RewardWindow"));
    EXPECT_TRUE(Active(reward + "/RewardClaimed"));
    EXPECT_FALSE(Active(reward + "/RewardReady"));
    ASSERT_TRUE(Click(kPanel + "/RewardWindow/TapToContinue"));
    EXPECT_FALSE(Active(kPanel + "/RewardWindow"));
    // A second claim (the button is gone; its handler runs anyway) adds nothing.
    Panel().OnClaimRewardBtnClick();
    EXPECT_EQ(Data().PlayerProgressService().Gems(), gems + 500);
    EXPECT_FALSE(Active(kPanel + "/RewardWindow"));
}

TEST_F(GameModesTest, TheRewardBottleHidesWhileTheRateUsWindowIsUp) {
    OpenList();
    ASSERT_TRUE(Active(kPanel + "/TowerReward/RewardBottle"));
    RateUsScreen::StateChanged.Invoke(true);
    EXPECT_FALSE(Active(kPanel + "/TowerReward/RewardBottle"));
    RateUsScreen::StateChanged.Invoke(false);
    EXPECT_TRUE(Active(kPanel + "/TowerReward/RewardBottle"));
}

}  // namespace
}  // namespace bh
