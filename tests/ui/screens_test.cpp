// The screen stack, the level-end routing, the second chance, the game over and the way on to
// the next level, in the game scene with its real window layouts.
#include <algorithm>

#include <gtest/gtest.h>

#include "data/bottles_settings.h"
#include "data/data_persistence_service.h"
#include "platform/recording_analytics.h"
#include "ui/GameOverUI.h"
#include "ui/MainMenuUI.h"
#include "ui/NicknamePopUp.h"
#include "ui/SecondChanceScreen.h"
#include "ui/screens_harness.h"
#include "ui/ui_kit.h"

namespace bh::test {
namespace {

// Plays short attempts in a fully built game scene and checks what a player would meet: the window
// on top of the stack, the label texts, the manager's state, and the logged events and ad
// requests. A typical path clicks Play on the main menu, ends the attempt by a finish or a fire
// grill, steps frames until an end window opens, and clicks on from there. Several inputs are
// statics of GameManager and GamePlayUI, so a test that loops over cases puts them back before the
// next pass. Paths are strings because clicks and label reads look elements up by path.
const std::string kGameOver = "UI/Screens/GameOverScreen/Content";
const std::string kSecondChance = "UI/Screens/SecondChanceScreen/Content";
const std::string kMenu = "UI/Screens/MainMenuScreen/Content";

using ScreenStack = ScreensHarness;

// Follows the stack entry by entry: menu; menu and shop; menu, shop, shop; menu and shop after
// Back; menu after the shop's own button; then nothing. Both IsShown and the stack size are
// checked, because a window can be hidden and still hold its place below the top.
TEST_F(ScreenStack, ShowHidesTheTopAndPushesBackPopsAndHideAllClears) {
    ASSERT_EQ(Screens().Stack().size(), 1u);
    WindowUI* menu = Screens().TopScreen();
    ASSERT_EQ(TopName(), "MainMenuScreen");
    EXPECT_TRUE(menu->IsShown());

    WindowUI* shop = UIManager::ShowScreen(EScreenType::ShopScreen);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(shop->IsShown());
    // A window already on the stack is appended again; Back hides it, drops its first entry
    // and shows it again as the new top.
    UIManager::ShowScreen(EScreenType::ShopScreen);
    ASSERT_EQ(Screens().Stack().size(), 3u);
    // Back takes off one entry of the repeated pair, so three become two and the shop still lies
    // over the menu.
    UIManager::GoBack();
    ASSERT_EQ(Screens().Stack().size(), 2u);
    EXPECT_EQ(Screens().TopScreen(), shop);
    EXPECT_TRUE(shop->IsShown());
    // The shop closes with its Back button.
    EXPECT_EQ(TextAt("UI/Screens/ShopScreen/Content/Panel/Heading"), "BOTTLE SHOP");
    ASSERT_TRUE(Click("UI/Screens/ShopScreen/Content/Panel/BackButton"));
    EXPECT_EQ(TopName(), "MainMenuScreen");
    EXPECT_TRUE(menu->IsShown());

    // Hiding everything removes the main menu too instead of keeping it as a root, so the stack
    // can really be empty and GoBack has to cope with that.
    UIManager::HideAllScreens();
    EXPECT_TRUE(Screens().Stack().empty());
    EXPECT_FALSE(menu->IsShown());
    UIManager::GoBack();  // nothing to go back to
    EXPECT_TRUE(Screens().Stack().empty());

    // A type without a window is an error and changes nothing.
    Log::SetStderrEnabled(false);
    EXPECT_EQ(UIManager::ShowScreen(EScreenType::QuestListScreen), nullptr);
    Log::SetStderrEnabled(true);
    EXPECT_TRUE(Screens().Stack().empty());
    // The log also holds what happened before the test body ran. Its first screen entry is
    // therefore the main menu opening with the scene, not the shop opened above.
    const auto shown = Events("screen");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front()["screen"], "MainMenuScreen");
    EXPECT_EQ(shown.front()["action"], "shown");
}

// The HUD is not a stack entry: during play the stack is empty while the HUD is shown. Showing the
// main menu hides the HUD by itself, as the test calls ShowScreen directly and changes no game
// state first.
TEST_F(ScreenStack, PlayEmptiesTheStackAndShowsTheHudWhichTheMainMenuHidesAgain) {
    ASSERT_TRUE(Click(kMenu + "/PlayButton"));
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GamePlay);
    EXPECT_TRUE(Screens().Stack().empty());
    ASSERT_NE(Screens().GetGamePlayHUD(), nullptr);
    EXPECT_TRUE(Screens().GetGamePlayHUD()->IsShown());
    EXPECT_EQ(TextAt("UI/Hud/Gameplay/Content/LevelNumber/Text"), "LEVEL 1");
    UIManager::ShowScreen(EScreenType::MainMenuScreen);
    EXPECT_FALSE(Screens().GetGamePlayHUD()->IsShown());
}

TEST_F(ScreenStack, TheHudShowsTheLevelNumberInEveryModeUnlessAChallengeRuns) {
    ASSERT_TRUE(Click(kMenu + "/PlayButton"));
    GamePlayUI& hud = *Screens().GetGamePlayHUD();
    const std::string block = "UI/Hud/Gameplay/Content/LevelNumber";
    // One combination of mode and challenge with the expected visibility. The first three rows
    // vary the mode without a challenge, the last two keep Normal and vary the challenge, so the
    // challenge alone accounts for the hidden block.
    struct Row {
        GameMode mode;
        ChallengeType challenge;
        bool shown;
    } rows[] = {{GameMode::Normal, ChallengeType::None, true},
                {GameMode::TowerJump, ChallengeType::None, true},
                {GameMode::Endless, ChallengeType::None, true},
                {GameMode::Normal, ChallengeType::Time, false},
                {GameMode::Normal, ChallengeType::Jumps, false}};
    for (const Row& r : rows) {
        GameManager::SetCurrentGameMode(r.mode);
        GameManager::ChallengeType = r.challenge;
        // The HUD is asked to lay itself out again after both statics are set, so it sees the pair
        // of this row and not a mix with the row before.
        hud.SetChallengesUI();
        EXPECT_EQ(Active(block), r.shown) << int(r.mode) << " " << int(r.challenge);
    }
    // Mode and challenge are static and outlive the loop, so the test leaves them at their plain
    // values.
    GameManager::SetCurrentGameMode(GameMode::Normal);
    GameManager::ChallengeType = ChallengeType::None;
}

TEST_F(ScreenStack, MenuButtonsThatNeedConsentWaitForItOthersActAtOnce) {
    // The harness grants consent while it is set up, so it has to be withdrawn here to reach the
    // refusing path.
    Data().Consent().SetAnalyticsConsent(false);
    // Click reports true once a clickable button has had its handler called, whatever the handler
    // then does. A refusal therefore shows only in the state and the top window, which is why each
    // click here is followed by such a check.
    EXPECT_TRUE(Click(kMenu + "/PlayButton"));  // clickable, but refused
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
    EXPECT_TRUE(Click(kMenu + "/ShopButton"));
    EXPECT_EQ(TopName(), "MainMenuScreen");
    EXPECT_TRUE(Click(kMenu + "/SettingsButton"));
    EXPECT_FALSE(Active(kMenu + "/SettingsPanel"));
    // The VIP camera acts at once and is stored.
    ASSERT_TRUE(Click(kMenu + "/VipOffButton"));
    // Consent is still withdrawn at this point, so the stored flag and the swapped buttons show
    // that this toggle does not depend on it.
    EXPECT_TRUE(Data().InApp().VipModeEnabled());
    EXPECT_TRUE(Active(kMenu + "/VipOnButton"));
    EXPECT_FALSE(Active(kMenu + "/VipOffButton"));
    // With consent the settings open; sound is stored.
    Data().Consent().SetAnalyticsConsent(true);
    ASSERT_TRUE(Click(kMenu + "/SettingsButton"));
    // Half a second is 30 frames, stepped before anything inside the opened panel is looked up.
    Seconds(0.5);
    ASSERT_TRUE(Active(kMenu + "/SettingsPanel/SoundButton"));
    // The starting value is read and not assumed, so the checks below hold for either default. If
    // sound starts on, the first click gives sound_off and the second gives sound_on again.
    const bool sound = Data().GameSettingsService().SoundIsOn();
    ASSERT_TRUE(Click(kMenu + "/SettingsPanel/SoundButton"));
    EXPECT_NE(Data().GameSettingsService().SoundIsOn(), sound);
    // The icon shows the setting: the speaker with its waves, or crossed out.
    auto icon = [&] {
        return engine.GetScene()
            .Find(kMenu + "/SettingsPanel/SoundButton/Icon", true)
            ->GetComponent<Image>()
            ->SpriteName();
    };
    EXPECT_EQ(icon(), sound ? "icons/sound_off" : "icons/sound_on");
    // The button's face changes with the setting, both ways.
    auto face = [&] {
        return engine.GetScene()
            .Find(kMenu + "/SettingsPanel/SoundButton")
            ->GetComponent<Image>()
            ->GetColor();
    };
    // Taken after the first click, so it is the face of the flipped setting. The second click
    // returns to the starting value, and the face must then differ from this one and match the
    // palette colour for that value.
    const Color after = face();
    ASSERT_TRUE(Click(kMenu + "/SettingsPanel/SoundButton"));
    EXPECT_EQ(icon(), sound ? "icons/sound_on" : "icons/sound_off");
    EXPECT_FALSE(face() == after);
    EXPECT_EQ(face(), sound ? uikit::palette::kGreen : uikit::palette::kGrey);
}

TEST_F(ScreenStack, TheLeaderboardOpensOnlyOnceAnEndlessRunWasPlayed) {
    // The memory-backed preferences start without an endless run. The click itself is accepted,
    // and only the panel staying closed shows the refusal.
    ASSERT_TRUE(Click(kMenu + "/LeaderboardButton"));
    EXPECT_FALSE(Active(kMenu + "/LeaderboardPanel"));
}

// --- the level end ----------------------------------------------------------------------------

// The gems are paid in the finish frame, with the level's progress: a run that ends before the
// game-over window opens (a quit, a focus loss) keeps both in the saved record.
TEST_F(ScreensHarness, AWonLevelPaysItsGemsAtTheFinishAndTheGameOverOpensLater) {
    // No frame is stepped between the finish and the checks on the record, so a payment put off to
    // a later frame would fail here.
    PlayAndWin();
    ASSERT_EQ(Events("gems").size(), 1u);
    // The text is read straight from the preference store and parsed, which proves that the record
    // was written and not merely changed in memory.
    const std::string saved =
        prefs->GetString(DataPersistenceService::kRecordTypeName + std::string("_save_v001"));
    const auto record = nlohmann::json::parse(saved);
    EXPECT_EQ(record["Gems"], 75);
    EXPECT_EQ(record["CurrentProgress"]["House"], 1);
    // The window opens on the 30th frame after the finish, half a second at 60 frames per second.
    // After 29 frames the stack is still empty, and one more frame brings the game over.
    Frames(29);
    EXPECT_EQ(TopName(), "none");
    Frames(1);
    ASSERT_EQ(TopName(), "GameOverScreen");
    // Read again now that the window is open: there is still a single gems entry, from 0 to 75, so
    // opening the window displays the payment without making a second one.
    const auto gems = Events("gems");
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]["old"], 0);
    EXPECT_EQ(gems[0]["new"], 75);
    ASSERT_EQ(Events("reward").size(), 1u);
    EXPECT_EQ(Events("reward")[0]["gems"], 75);
    EXPECT_EQ(TextAt(kGameOver + "/Header"), "LEVEL COMPLETED!");
    EXPECT_EQ(TextAt(kGameOver + "/Earned/Value"), "+75");
    EXPECT_EQ(TextAt(kGameOver + "/TotalGems/Gems/Value"), "75");
    EXPECT_TRUE(GameManager::GameOverScreenEnabled);
}

// One attempt ends once: a limit failure, a later crash and a finish entry lead to one window,
// whether it is the second chance or the game over.
TEST_F(ScreensHarness, TheEndOfOneAttemptIsRoutedOnce) {
    // The first pass runs without a loaded ad and ends in the game over, the second with one and
    // ends in the second chance. Three endings follow each other in one frame in both passes, and
    // the first of them decides the window.
    for (bool reviveOffered : {false, true}) {
        SCOPED_TRACE(reviveOffered);
        ads.loaded = reviveOffered;
        ASSERT_TRUE(Click(kMenu + "/PlayButton"));
        // A checkpoint away from x = 0 is one of the conditions for the revive offer. Without it
        // the second pass would also end in the game over.
        game->World()->SetLastCheckpoint({2, 0, 0});
        Screens().LevelFinishShow();    // as a limit failure does
        ads.loaded = false;             // the offer is gone by the time the bottle crashes,
        Bottle().OnTouchedFireGrill();  // which enters GameFinish
        Level().FinishLevel();          // and it lies in the finish
        // A full second is twice the delay of the end window, so a second window queued by the
        // crash or the finish would have appeared by now and made the stack larger than one.
        Seconds(1);
        EXPECT_EQ(TopName(), reviveOffered ? "SecondChanceScreen" : "GameOverScreen");
        EXPECT_EQ(Screens().Stack().size(), 1u);
        EXPECT_EQ(Events("screen").back()["action"], "shown");
        if (reviveOffered) {
            // Declining shows the game over once; none was queued behind the second chance.
            Seconds(1);
            // The decline button appears one second after the second chance opens. That window
            // came up about half a second into the first wait, so the second wait is needed before
            // the button can be clicked.
            ASSERT_TRUE(Click(kSecondChance + "/NoThanksButton"));
            Seconds(2);
            // Two entries are right here: the second chance stays on the stack beneath the game
            // over. A third would mean that an earlier ending had been queued as well.
            EXPECT_EQ(Screens().Stack().size(), 2u);
            EXPECT_EQ(TopName(), "GameOverScreen");
        }
        // Restarting brings back the main menu, whose Play button begins the next pass. The flag
        // is cleared by hand because this route leaves out the tap on the game over, after which
        // it is normally down.
        Manager().LevelRestart();
        GameManager::GameOverScreenEnabled = false;
        Frames(2);
    }
}

TEST_F(ScreensHarness, ARevivedAttemptCanEndAgainAndIsRoutedAgain) {
    ads.loaded = true;
    ASSERT_TRUE(Click(kMenu + "/PlayButton"));
    game->World()->SetLastCheckpoint({2, 0, 0});
    Bottle().OnTouchedFireGrill();
    Seconds(0.6);
    ASSERT_EQ(TopName(), "SecondChanceScreen");
    ASSERT_TRUE(Click(kSecondChance + "/SecondChance/ReviveButton"));
    // The reward callback runs inside FinishAd, so the manager is back in GamePlay and the stack
    // is empty before another frame is stepped.
    ads.FinishAd(true);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GamePlay);
    EXPECT_TRUE(Screens().Stack().empty());
    EXPECT_TRUE(Manager().ReviveUsed);
    Frames(2);
    Bottle().OnTouchedFireGrill();
    Seconds(0.6);
    // The one revive is used: this time the game over.
    EXPECT_EQ(TopName(), "GameOverScreen");
}

// Checks two clocks of the window: the delay before the decline button and the countdown that ends
// in the game over. Each is bracketed by a check shortly before and one shortly after, so that a
// frame of rounding does not matter.
TEST_F(ScreensHarness, TheSecondChanceCountsDownAndStandsStillWhileAnAdPlays) {
    ads.loaded = true;
    ASSERT_TRUE(Click(kMenu + "/PlayButton"));
    game->World()->SetLastCheckpoint({2, 0, 0});
    Bottle().OnTouchedFireGrill();
    Seconds(0.5);
    ASSERT_EQ(TopName(), "SecondChanceScreen");
    auto& screen = Window<SecondChanceScreen>(EScreenType::SecondChanceScreen);
    EXPECT_FALSE(Active(kSecondChance + "/NoThanksButton"));
    // 0.95 s is 57 frames and the 0.1 s after it another 6, so the button has to appear between
    // frames 57 and 63 of the wait.
    Seconds(0.95);
    EXPECT_FALSE(Active(kSecondChance + "/NoThanksButton"));
    Seconds(0.1);
    EXPECT_TRUE(Active(kSecondChance + "/NoThanksButton"));  // after 1 s
    // The revive tap starts an ad; thirty seconds of it cost nothing; it ends without reward.
    ASSERT_TRUE(Click(kSecondChance + "/SecondChance/ReviveButton"));
    // Taken once the ad is already playing. The 1800 frames that follow must leave it unchanged,
    // which also means that the rest of the countdown is still ahead when the ad ends.
    const float before = screen.SecondChanceCounter();
    Seconds(30);
    EXPECT_FLOAT_EQ(screen.SecondChanceCounter(), before);
    EXPECT_EQ(TopName(), "SecondChanceScreen");
    ads.FinishAd(false);
    // The wait follows from the remaining time and not from a fixed length. With 4 s left, for
    // instance, it would check at 3.9 s that the window still stands and at 4.1 s that the game
    // over has replaced it.
    Seconds(before - 0.1);
    EXPECT_EQ(TopName(), "SecondChanceScreen");
    Seconds(0.2);
    EXPECT_EQ(TopName(), "GameOverScreen");
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GameFinish);
}

TEST_F(ScreensHarness, NoAdNoNetworkOrNoCheckpointMeansTheGameOver) {
    // The first row meets all three conditions and gets the offer. Each later row takes away
    // exactly one of them, so a failing row names the condition that was ignored. A checkpoint at
    // x = 0 counts as none.
    struct Case {
        bool loaded, reachable;
        float checkpointX;
        const char* top;
    } cases[] = {{true, true, 2, "SecondChanceScreen"},
                 {false, true, 2, "GameOverScreen"},
                 {true, false, 2, "GameOverScreen"},
                 {true, true, 0, "GameOverScreen"}};
    for (const Case& c : cases) {
        // Ads and network are set before the attempt and the checkpoint after Play, so that all
        // three are in place when the grill ends the attempt and the window is chosen.
        ads.loaded = c.loaded;
        ads.reachable = c.reachable;
        ASSERT_TRUE(Click(kMenu + "/PlayButton"));
        game->World()->SetLastCheckpoint({c.checkpointX, 0, 0});
        Bottle().OnTouchedFireGrill();
        Seconds(0.6);
        EXPECT_EQ(TopName(), c.top) << c.loaded << c.reachable << c.checkpointX;
        // The window is left without a tap, so the restart and the cleared flag have to restore
        // the menu for the next row.
        Manager().LevelRestart();
        GameManager::GameOverScreenEnabled = false;
        Frames(2);
    }
}

// --- the game over and the way on -------------------------------------------------------------

TEST_F(ScreensHarness, ATapAfterALossRestartsTheLevelPreparedThreeTimesWithItsTriesCounted) {
    // The count stands at 1 before the first attempt. The three preparations after the tap each
    // add one, which gives the 4 checked below.
    ASSERT_EQ(Manager().TryCount, 1);
    PlayAndLose();
    Seconds(0.5);
    ASSERT_EQ(TopName(), "GameOverScreen");
    EXPECT_EQ(TextAt(kGameOver + "/Header"), "0% COMPLETED");
    EXPECT_FALSE(Active(kGameOver + "/Earned"));
    // Levels built earlier are in the same log, so the number is kept as a baseline and only the
    // difference is compared.
    const int builds = int(Events("level-built").size());
    ASSERT_TRUE(Click(kGameOver + "/TapArea"));
    // The tap prepares the level, the world switch a frame later prepares it again, and the
    // restart's main menu once more.
    Frames(2);
    EXPECT_EQ(int(Events("level-built").size()) - builds, 3);
    EXPECT_EQ(Manager().TryCount, 4);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
    EXPECT_EQ(TopName(), "MainMenuScreen");
    // The placement tells how the attempt ended: a loss asks with "fail_screen", a win with
    // "win_screen".
    EXPECT_EQ(ads.interstitials, std::vector<std::string>{"fail_screen"});
    EXPECT_FALSE(GameManager::GameOverScreenEnabled);
    EXPECT_EQ(TextAt(kMenu + "/Level"), "LEVEL 1");
}

TEST_F(ScreensHarness, TheGameOverHandsTheGameOnOncePerShow) {
    PlayAndWin();
    Seconds(0.5);
    ASSERT_EQ(TopName(), "GameOverScreen");
    ASSERT_TRUE(Click(kGameOver + "/TapArea"));
    // The continuation runs a frame after the request, so the window is still up and its tap area
    // still clickable. Passing on only once is therefore up to the window, not to the button.
    ASSERT_TRUE(Click(kGameOver + "/TapArea"));  // a second tap in the same frame
    Frames(3);
    EXPECT_EQ(ads.interstitials.size(), 1u);
    EXPECT_EQ(ads.interstitials[0], "win_screen");
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
    // A continuation that ran twice could pass a level too many; exactly one step leads from level
    // 1 to LEVEL 2.
    EXPECT_EQ(TextAt(kMenu + "/Level"), "LEVEL 2");
}

TEST_F(ScreensHarness, APopupTakesOnlyItsOwnButtons) {
    PlayAndWin();
    Seconds(0.5);
    auto& over = Window<GameOverUI>(EScreenType::GameOverScreen);
    // The second argument picks the mode the popup announces: false gives the tower jump, true the
    // endless mode. The popup is opened directly, so the test need not play up to an unlock.
    over.ToggleGameModeUnlocked(true, false);
    ASSERT_TRUE(Active(kGameOver + "/GameModeUnlocked"));
    EXPECT_EQ(TextAt(kGameOver + "/GameModeUnlocked/Card/Title"), "TOWER JUMP UNLOCKED!");
    // The popup's background is the screen behind it for a tap: nothing goes on.
    ASSERT_TRUE(Click(kGameOver + "/TapArea"));
    Frames(2);
    EXPECT_TRUE(ads.interstitials.empty());
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GameFinish);
    // Its later button appears after 3 s and goes on once.
    EXPECT_FALSE(Active(kGameOver + "/GameModeUnlocked/Card/MaybeLaterButton"));
    Seconds(3);
    // Both buttons lead on from the popup and are clicked in one frame. The single interstitial
    // below shows that they share the once-per-show rule of the tap area.
    ASSERT_TRUE(Click(kGameOver + "/GameModeUnlocked/Card/MaybeLaterButton"));
    ASSERT_TRUE(Click(kGameOver + "/GameModeUnlocked/Card/BackButton"));
    Frames(2);
    EXPECT_EQ(ads.interstitials.size(), 1u);
    EXPECT_TRUE(Data().GameModesService().NewGameModeUnlocked());
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
}

TEST_F(ScreensHarness, TheEndlessPopupsPlayAsksForANameFirstAndTheAcceptedNameStartsTheRun) {
    PlayAndWin();
    Seconds(0.5);
    auto& over = Window<GameOverUI>(EScreenType::GameOverScreen);
    over.ToggleGameModeUnlocked(true, true);
    ASSERT_TRUE(Click(kGameOver + "/GameModeUnlocked/Card/PlayButton"));
    NicknamePopUp* popup = NicknamePopUp::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShown());
    // The frames give a wrongly scheduled start the chance to run. The state and mode below show
    // that asking for the name starts nothing yet.
    Frames(2);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GameFinish);
    EXPECT_NE(GameManager::CurrentGameMode(), GameMode::Endless);
    // Cancel leaves the mode popup as it was; a second Play asks again.
    ASSERT_TRUE(Click("NicknamePopUp/Root/CancelButton"));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(Active(kGameOver + "/GameModeUnlocked"));
    ASSERT_TRUE(Click(kGameOver + "/GameModeUnlocked/Card/PlayButton"));
    ASSERT_TRUE(popup->IsShown());
    popup->nicknameInputField.Get()->SetText("Hopper");
    Frames(1);
    // The handler is called directly through the popup's field, which bypasses the clickable check
    // that Click makes.
    popup->okBtn.Get()->OnClick();
    Frames(2);
    EXPECT_EQ(GameManager::CurrentGameMode(), GameMode::Endless);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
    // The accepted name has to reach the preference store, not just the running game.
    EXPECT_EQ(prefs->GetString("nickname", ""), "Hopper");
}

TEST_F(ScreensHarness, TheChallengePopupFallbackAfterAWinGoesToTheNextLevel) {
    PlayAndWin();
    Seconds(0.5);
    auto& over = Window<GameOverUI>(EScreenType::GameOverScreen);
    // With an empty list the popup finds nothing to show for the level passed in. It must then go
    // on by itself, or the player would be left without a way forward.
    over.challengeDatas.clear();  // no challenge unlocks at this level
    Log::SetStderrEnabled(false);
    over.ToggleChallengeUnlocked(true, 2);
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(Active(kGameOver + "/ChallengeUnlocked"));
    ASSERT_EQ(ads.interstitials.size(), 1u);
    // Checked before a frame is stepped: the interstitial has been requested, its continuation has
    // not run yet, and the win still stands.
    EXPECT_TRUE(Level().IsWon());
    Frames(2);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
    // The finish has already counted the level. A total of 1 and a single progress entry show that
    // the fallback goes on without counting it again.
    EXPECT_EQ(Data().PlayerProgressService().TotalProgress(), 1);
    EXPECT_EQ(Events("progress").size(), 1u);
}

TEST_F(ScreensHarness, TheSkipOfferAfterThreeFailuresPassesTheLevelWithoutGems) {
    for (int i = 0; i < 3; ++i) {
        PlayAndLose();
        Seconds(0.5);
        ASSERT_EQ(TopName(), "GameOverScreen");
        // The first two losses are tapped away and make the two interstitials counted below. The
        // third is left open, since it is the one that carries the offer.
        if (i < 2) {
            EXPECT_FALSE(Active(kGameOver + "/Skip"));
            ASSERT_TRUE(Click(kGameOver + "/TapArea"));
            Frames(2);
        }
    }
    ASSERT_TRUE(Active(kGameOver + "/Skip"));
    EXPECT_FALSE(Active(kGameOver + "/TapToContinue"));
    ASSERT_TRUE(Click(kGameOver + "/TapArea"));  // taps are ignored while the offer is up
    EXPECT_TRUE(ads.interstitials.size() == 2u);
    RecordingAnalyticsSdk analytics;
    // Bound just before the skip, so the recorder sees the event of the button without the play
    // that led up to it.
    container.BindInstance<IAnalyticsSdk>(analytics);
    ASSERT_TRUE(Click(kGameOver + "/Skip/SkipButton"));
    Frames(2);
    // "level_number" is the world's level counter as an integer, after the A/B label.
    auto skip = std::find_if(analytics.events.begin(), analytics.events.end(),
                             [](const auto& e) { return e.first == "skip_used"; });
    ASSERT_NE(skip, analytics.events.end());
    ASSERT_EQ(skip->second.size(), 2u);
    EXPECT_EQ(skip->second[0].name, "ab_group");
    EXPECT_EQ(skip->second[1].name, "level_number");
    // The expected value is built as a parameter itself, so the comparison covers the type as well
    // as the number: a 64-bit integer 0, for the level that the menu calls LEVEL 1.
    EXPECT_EQ(skip->second[1].value, (AnalyticsParam{"", int64_t(0)}.value));
    // Skipping clears the failure count and raises the progress like a win, but the gems stay at
    // 0.
    EXPECT_EQ(GameManager::failCount, 0);
    EXPECT_EQ(Data().PlayerProgressService().TotalProgress(), 1);
    EXPECT_EQ(Data().PlayerProgressService().Gems(), 0);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
    EXPECT_EQ(TextAt(kMenu + "/Level"), "LEVEL 2");
}

TEST_F(ScreensHarness, TheChallengePopupShowsTheBottlesThePoolHas) {
    // A pool with a single bottle, fewer than the popup has places for. The window is given a
    // pointer to it, so it has to live as long as the popup draws from it.
    BottlesSettings one;
    BottleData b;
    b.bottleType = EBottleType::Bottle2;
    b.groupType = EBottleGroupType::ForCurrency;
    one.bottleList = {b};
    PlayAndWin();
    Seconds(0.5);
    auto& over = Window<GameOverUI>(EScreenType::GameOverScreen);
    over.bottlesSettings = &one;
    ChallengeData challenge;
    challenge.challengeId = 1;
    over.challengeDatas = {challenge};
    // The unlock level is asked from the service, so the popup is opened for exactly the level at
    // which challenge 1 unlocks, whatever that level is.
    const int level = Data().ChallengeService().GetNormalChallengeUnlockLevel(1);
    over.ToggleChallengeUnlocked(true, level);
    ASSERT_TRUE(Active(kGameOver + "/ChallengeUnlocked"));
    // The one bottle is drawn once and not repeated to fill the card: the first place shows its
    // name, the second stays hidden.
    EXPECT_EQ(over.DrawnBottles().size(), 1u);
    EXPECT_TRUE(Active(kGameOver + "/ChallengeUnlocked/Card/Bottle1/Name"));
    EXPECT_FALSE(Active(kGameOver + "/ChallengeUnlocked/Card/Bottle2/Name"));
    EXPECT_EQ(TextAt(kGameOver + "/ChallengeUnlocked/Card/Number"), "CHALLENGE #01");
}

// The texts of the end screens for the ways an attempt ends, in every mode.
TEST_F(ScreensHarness, EndScreenTextsPerModeAndWayOfEnding) {
    // `end` plays an attempt to its end from the main menu. The other fields are what the game
    // over must then show. Some rows set statics after the attempt has ended, which works because
    // the window opens, and reads them, half a second later.
    struct Case {
        const char* name;
        std::function<void(ScreensHarness&)> end;
        const char* header;
        const char* failReason;  // nullptr: none shown
        const char* earned;      // nullptr: the gems block is hidden
    } cases[] = {
        {"regular win", [](ScreensHarness& h) { h.PlayAndWin(); }, "LEVEL COMPLETED!", nullptr,
         "+75"},
        {"regular loss at 100 %",
         [](ScreensHarness& h) {
             h.PlayAndLose();
             // Overwrites the progress of the loss before the window reads it. A failed attempt
             // must not claim completion, so 100 is shown as 99%.
             GamePlayUI::LevelProgressWhenFailed = 100;
         },
         "99% COMPLETED", nullptr, nullptr},
        {"challenge lost by a fall",
         [](ScreensHarness& h) {
             h.PlayAndLose();
             GameManager::ChallengeType = ChallengeType::Time;
             // The time flag alone must not bring up a reason: the bottle was lost by a fall, so
             // the label stays hidden although the flag is set.
             GameManager::FailReasonTime = true;  // stale from an earlier attempt
         },
         "0% COMPLETED", nullptr, nullptr},
        {"challenge out of time",
         [](ScreensHarness& h) {
             ASSERT_TRUE(h.Click(kMenu + "/PlayButton"));
             GameManager::ChallengeType = ChallengeType::Time;
             // Shorter than one frame of 1/60 s, about 0.017 s, so the two frames stepped below
             // are enough to run out of time.
             GameManager::ChallengeTime = 0.01f;
             GamePlayUI::ToggleChallengeTimerAction.Invoke(true, false);
             h.Frames(2);
         },
         "0% COMPLETED", "OUT OF TIME", nullptr},
        {"challenge out of jumps",
         [](ScreensHarness& h) {
             ASSERT_TRUE(h.Click(kMenu + "/PlayButton"));
             GameManager::ChallengeType = ChallengeType::Jumps;
             // No jumps are left when the next one is reported, so that report itself ends the
             // attempt.
             GameManager::ChallengeJumps = 0;
             GamePlayUI::ChallengeJump.Invoke();
         },
         "0% COMPLETED", "NO JUMPS LEFT", nullptr},
        {"tower jump won with two stars",
         [](ScreensHarness& h) {
             ASSERT_TRUE(h.Click(kMenu + "/PlayButton"));
             GameManager::SetCurrentGameMode(GameMode::TowerJump);
             // Mode and stars are set after Play and before the finish, because the finish pays
             // the gems: two stars give 65 here.
             GameManager::TowerJumpStars = 2;
             h.Level().FinishLevel();
         },
         "LEVEL COMPLETED!", nullptr, "+65"},
        {"endless run: the first distance is a record",
         [](ScreensHarness& h) {
             // The scene is prepared for the endless mode before Play is clicked. The bottle is
             // lost at once, so the distance earns +0, yet a first run still counts as a record.
             h.Manager().PrepareSceneForEndless();
             h.PlayAndLose();
         },
         "NEW RECORD!", nullptr, "+0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.end(*this);
        Seconds(0.6);
        // A failed ASSERT inside a row's function leaves only that function. This check stops the
        // test when a row did not reach its end window, before labels are read from the wrong
        // screen.
        ASSERT_EQ(TopName(), "GameOverScreen");
        EXPECT_EQ(TextAt(kGameOver + "/Header"), c.header);
        if (c.failReason) {
            EXPECT_EQ(TextAt(kGameOver + "/FailReason"), c.failReason);
        } else {
            EXPECT_FALSE(Active(kGameOver + "/FailReason"));
        }
        if (c.earned) {
            EXPECT_EQ(TextAt(kGameOver + "/Earned/Value"), c.earned);
        } else {
            EXPECT_FALSE(Active(kGameOver + "/Earned"));
        }
        // The statics and the stack are put back by hand, since these endings are not tapped away.
        // The next row then starts from the main menu in Normal mode without a challenge.
        GameManager::ChallengeType = ChallengeType::None;
        GameManager::SetCurrentGameMode(GameMode::Normal);
        GameManager::GameOverScreenEnabled = false;
        UIManager::HideAllScreens();
        Manager().GoMainMenu();
        Frames(2);
    }
    // The endless run showed its distance and its best.
    EXPECT_TRUE(Data().EndlessMode().EndlessModePlayed());
}

TEST_F(ScreensHarness, FiveLevelsInARowRaiseTheLevelNumberAndTheGems) {
    for (int i = 0; i < 5; ++i) {
        PlayAndWin();
        Seconds(0.5);
        ASSERT_EQ(TopName(), "GameOverScreen");
        ASSERT_TRUE(Click(kGameOver + "/TapArea"));
        Frames(2);
        ASSERT_EQ(TopName(), "MainMenuScreen");
        // The first pass, i = 0, must lead to LEVEL 2 and the last, i = 4, to LEVEL 6.
        EXPECT_EQ(TextAt(kMenu + "/Level"), "LEVEL " + std::to_string(i + 2));
    }
    // Four wins at 75 and one at 150 make 450. The menu label is compared with the stored sum, so
    // display and record cannot drift apart.
    EXPECT_EQ(Data().PlayerProgressService().Gems(), 4 * 75 + 150);  // the fifth pays 150
    EXPECT_EQ(TextAt(kMenu + "/Gems/Value"), std::to_string(Data().PlayerProgressService().Gems()));
}

}  // namespace
}  // namespace bh::test
