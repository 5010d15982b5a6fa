/*
 * Drives the challenges screen inside a running menu scene, from the state of single cards to a
 * whole round of starting a level and coming back. A test usually writes progress and results into
 * the game data first, then Load hands the screen its two lists and builds the cards. After that
 * it acts by clicking scene paths or by calling the screen directly, and reads the outcome from
 * the widgets, the challenge service and the game state. The last test lets the autoplay bot
 * scroll the list by itself.
 */
#include "meta/ChallengesUI.h"

#include <gtest/gtest.h>

#include "app/autoplay/AutoplayChallenges.h"
#include "meta/Challenge.h"
#include "meta/ChallengeChapter.h"
#include "meta/ChapterReward.h"
#include "meta/DailyWeeklyRewardVFX.h"
#include "meta/RefillLivesPopUp.h"
#include "ui/screens_harness.h"

namespace bh {
namespace {

const std::string kMenu = "UI/Screens/MainMenuScreen/Content";
// Root is the part that opens and closes. The tests reach the ChallengesUI instance and its cards
// while Root is still inactive.
const std::string kScreen = kMenu + "/ChallengesUI/Root";
const std::string kGameOver = "UI/Screens/GameOverScreen/Content";

// Inside the fixture the name Data means the harness's accessor, which hides this function, so the
// lists are built outside it.
ChallengeData Data(int id, bool hard, ChallengeType type) {
    ChallengeData d;
    d.challengeId = id;
    d.hard = hard;
    d.type = type;
    d.roomPrefab = "t/level";
    d.levelTime = 40;
    d.levelJumps = 12;
    return d;
}

// Two chapters of two challenges per tab: normal 1-4, hard 5-8.
ChallengesDataList List(bool hard) {
    ChallengesDataList list;
    for (int chapter = 0; chapter < 2; ++chapter) {
        ChallengeChapterData c;
        c.hardChapter = hard;
        // Chapter ids run on across the tabs: 1 and 2 are normal, 3 and 4 hard.
        c.chapterId = (hard ? 3 : 1) + chapter;
        for (int i = 0; i < 2; ++i) {
            // Challenge ids have no gaps: the second card of the second hard chapter gets 5 + 1 *
            // 2 + 1 = 8.
            c.challenges.push_back(
                Data((hard ? 5 : 1) + chapter * 2 + i, hard, ChallengeType::Time));
        }
        list.challengeChapterDatas.push_back(c);
    }
    return list;
}

struct ChallengesScreenTest : test::ScreensHarness {
    // The lives' start-up credit has run before a test sets the lives.
    ChallengesScreenTest() { Frames(3); }
    ChallengesUI& Screen() { return *ChallengesUI::Instance(); }
    IChallengeService& Challenges() { return Data().ChallengeService(); }
    // The lists come in by value and are moved into the screen, so a test can change its own copy
    // first. Results and progress that should shape the cards are best set before this call, as
    // the cards are built here.
    void Load(ChallengesDataList normal = List(false), ChallengesDataList hard = List(true)) {
        Screen().normalChallengesList = std::move(normal);
        Screen().hardChallengesList = std::move(hard);
        Screen().LoadChallenges();
        Frames(1);
    }
    // The id must belong to a loaded card, because the result of the lookup is dereferenced as it
    // is.
    Challenge& Card(int id) { return *Screen().FindCard(id); }
    // Looks at the object's own flag and not at its parents, so a card can be checked while the
    // screen around it is closed. A null component counts as not shown.
    static bool Shown(const Component* c) { return c && c->gameObject().ActiveSelf(); }
    // Puts the whole total on House after clearing the other worlds, so that no earlier progress
    // counts as well. The level the player sees is one higher than the total.
    void SetProgress(int total) {
        auto& progress = Data().GetData().CurrentProgress;
        for (auto& [world, value] : progress) {
            value = 0;
        }
        progress[WorldType::House] = total;
    }
    void Best(int id, float time, int jumps) {
        Data().GetData().ChallengeTimeBestResults[id] = time;
        Data().GetData().ChallengeJumpBestResults[id] = jumps;
    }
};

TEST_F(ChallengesScreenTest, CardStatesFollowLevelsResultsAndUnlocks) {
    SetProgress(19);  // level 20 shown: normal 1 (unlock level 20) opens, normal 2 (30) does not
    // A time of 0 leaves the time out of the card's text, so only the jumps appear. The 75.25
    // seconds of the next line read 01:15:25, which is one minute, 15 seconds and 25 hundredths,
    // with the jumps after the slash.
    Best(2, 0, 12);
    Best(3, 75.25f, 12);
    // A failure keeps card 4 open at level 20 although it asks for level 60, but it does not count
    // as completing the challenge.
    Challenges().FailedChallenges().push_back(4);
    Challenges().UnlockedChallenges().push_back(8);  // unlocked by an ad earlier
    Load();
    struct Row {
        int id;
        bool open;
        bool start;
        bool restart;
        std::string reach;
        std::string best;
        bool failMark;
    };
    const Row rows[] = {
        {1, true, true, false, "Reach level 20", "", false},
        {2, true, false, true, "Reach level 30", "BEST JUMPS: 12", false},  // has a result
        {3, true, false, true, "Reach level 45", "BEST: 01:15:25/12", false},
        {4, true, true, false, "Reach level 60", "", true},        // failed only
        {5, true, true, false, "Complete normal 2", "", false},    // normal 2 has a result
        {6, true, true, false, "Complete normal 3", "", false},    // normal 3 has a result
        {7, false, false, false, "Complete normal 4", "", false},  // normal 4 only failed
        {8, true, true, false, "Complete hard 3", "", false},      // unlocked by ad
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        Challenge& c = Card(r.id);
        EXPECT_EQ(c.isUnlocked, r.open);
        EXPECT_EQ(Shown(c.startBtn), r.start);
        EXPECT_EQ(Shown(c.restartBtn), r.restart);
        EXPECT_EQ(Shown(c.reachLevelText), !r.open);
        EXPECT_EQ(Shown(c.unlockNowBtn), !r.open);
        // The text is filled in even on an open card, where it is hidden, so every row can compare
        // it.
        EXPECT_EQ(c.reachLevelText->GetText(), r.reach);
        if (!r.best.empty()) {
            EXPECT_EQ(c.bestResultText->GetText(), r.best);
            EXPECT_TRUE(Shown(c.bestResultText));
        }
        // The reward and the best result take turns: an open card shows its reward until it has a
        // result, and a failed try does not change that.
        EXPECT_EQ(Shown(c.challengeRewardText), r.open && r.best.empty());
        EXPECT_EQ(Shown(c.failImage), r.failMark);
    }
    EXPECT_EQ(Card(4).challengeRewardText->GetText(), "+100");
    EXPECT_EQ(Card(5).challengeRewardText->GetText(), "+150");
    // Numbering starts again in the hard tab: id 5 is its first card.
    EXPECT_EQ(Card(5).challengeIndexText->GetText(), "CHALLENGE #1");
    // Level 19 shown: the first normal card closes again at the next refresh only if nothing
    // else holds it open; it was unlocked by now, so it stays open.
    SetProgress(17);
    Screen().UpdateIsUnlocked();
    EXPECT_TRUE(Card(1).isUnlocked);
    // Normal 2's result opens hard 1 through the hard unlock table (defaults 2, 3, 4, 7).
    EXPECT_EQ(Challenges().GetHardChallengeUnlockLevel(5), 2);
}

TEST_F(ChallengesScreenTest, TheListsHaveTheirHeightsAndComingSoonEntries) {
    Load();

    // Two chapters and the coming soon entry make three rows of 750; with the 275 added the height
    // is 2525.
    EXPECT_FLOAT_EQ(Screen().normalScrollViewRect->SizeDelta().y, 3 * 750 + 275);
    EXPECT_EQ(Screen().chapterNormalComingSoonText->GetText(), "CHAPTER 3");
    // Sibling indexes start at 0, so 2 places the entry right after the two chapters.
    EXPECT_EQ(Screen().chapterNormalComingSoonTr->GetSiblingIndex(), 2);
    EXPECT_EQ(Screen().challengeChapters[1]->chapterIdText->GetText(), "CHAPTER 2");
    EXPECT_EQ(Screen().normalChallenges.size(), 4u);
    EXPECT_EQ(Screen().unlockLevel, 20);
}

TEST_F(ChallengesScreenTest, AChapterWithFewerChallengesHidesItsSpareCards) {
    ChallengesDataList normal = List(false);
    normal.challengeChapterDatas[1].challenges.pop_back();
    Load(normal);
    ChallengeChapter& chapter = *Screen().challengeChapters[1];
    // The chapter keeps both card objects and switches the spare one off, while Cards() gives just
    // those in use. The assertion also guards the indexing below.
    ASSERT_EQ(chapter.challenges.size(), 2u);
    EXPECT_TRUE(chapter.challenges[0]->gameObject().ActiveSelf());
    EXPECT_FALSE(chapter.challenges[1]->gameObject().ActiveSelf());
    EXPECT_EQ(chapter.Cards().size(), 1u);
    EXPECT_EQ(Screen().normalChallenges.size(), 3u);
}

TEST_F(ChallengesScreenTest, AClosedCardDoesNotStart) {
    Load();
    ASSERT_FALSE(Card(2).isUnlocked);
    EXPECT_FALSE(Shown(Card(2).startBtn));
    // Goes past the hidden button to show that TryStartLevel itself turns a closed card away,
    // before a life is taken.
    Screen().TryStartLevel(Card(2).challengeData, 2);
    EXPECT_EQ(Challenges().ChallengeHealth(), 5);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
}

TEST_F(ChallengesScreenTest, AStartedChallengeReturnsToTheScreenWithItsCardUpdated) {
    SetProgress(19);
    Load();
    ASSERT_TRUE(Click(kMenu + "/ChallengesButton"));
    ASSERT_TRUE(Active(kScreen));
    ASSERT_TRUE(Click(kScreen + "/NormalList/Chapters/Chapter1/Card1/StartButton"));
    // The life is taken when the challenge starts, not when it ends: 5 becomes 4 before anything
    // is played.
    EXPECT_EQ(Challenges().ChallengeHealth(), 4);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GamePlay);
    EXPECT_EQ(GameManager::ChallengeId, 1);
    EXPECT_FALSE(Active(kScreen));  // the menu, and the screen with it, is hidden in play

    Screens().ToggleChallengeTimer(true, false);  // as the first kick does
    // Gives the timer something to measure, since a result with time 0 would show its jumps only.
    Seconds(1.5);
    Level().FinishLevel();
    Seconds(1.5);
    ASSERT_EQ(TopName(), "GameOverScreen");
    ASSERT_TRUE(Click(kGameOver + "/TapArea"));
    Seconds(1);
    ASSERT_EQ(Manager().CurrentState(), GameManager::State::MainMenu) << TopName();
    EXPECT_TRUE(Active(kScreen));
    EXPECT_TRUE(Card(1).hasBestResult);
    EXPECT_TRUE(Shown(Card(1).restartBtn));
    EXPECT_FALSE(Shown(Card(1).startBtn));
    // Only the beginning is compared, because the exact time depends on the frames run. Searching
    // backwards from position 0 can match at the very start and nowhere else.
    EXPECT_EQ(Card(1).bestResultText->GetText().rfind("BEST: 00:0", 0), 0u)
        << Card(1).bestResultText->GetText();
}

TEST_F(ChallengesScreenTest, EveryStartCostsALifeAndNoLifeOpensTheRefillPopup) {
    SetProgress(19);
    // With a single life the first start succeeds and uses it up, and the second one meets a count
    // of 0.
    Challenges().SetChallengeHealth(1);
    Load();
    Screen().TryStartLevel(Card(1).challengeData, 1);
    EXPECT_EQ(Challenges().ChallengeHealth(), 0);
    // Leaves the running level first. Otherwise the state would still be GamePlay and the check
    // below could not tell that the second start was refused.
    Manager().LevelRestart();
    Frames(2);
    Screen().TryStartLevel(Card(1).challengeData, 1);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);
    EXPECT_TRUE(RefillLivesPopUp::Instance()->IsShown());
    EXPECT_EQ(Challenges().ChallengeHealth(), 0);
    // The start buttons are greyed while no life is left.
    EXPECT_EQ(Card(1).startBtn->gameObject().GetComponent<Image>()->GetColor(),
              Card(1).nonInteractableBtnColor);

    // One life is put back so that the count can show a difference: an ordinary start would take
    // it from 1 to 0, an infinite one leaves it at 1.
    RefillLivesPopUp::Instance()->HealthCount(+1);
    GameManager::InfiniteChallengeHealth = true;
    Screen().TryStartLevel(Card(1).challengeData, 1);
    EXPECT_EQ(Challenges().ChallengeHealth(), 1);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::GamePlay);
}

TEST_F(ChallengesScreenTest, AChapterPrizeIsPaidOnceAndSaved) {
    // The prize needs a result on both cards of the chapter. The second chapter has none, so its
    // button stays off.
    Best(1, 30, 5);
    Best(2, 31, 6);
    Load();
    Screen().Toggle(true);
    ChallengeChapter& chapter = *Screen().challengeChapters[0];
    ASSERT_TRUE(chapter.chapterPrizeBtn->Interactable());
    EXPECT_FALSE(Screen().challengeChapters[1]->chapterPrizeBtn->Interactable());
    const int gems = Data().PlayerProgressService().Gems();
    chapter.chapterPrizeBtn->OnClick();
    // Without a currency skin left to win, every prize pays the chapter's gems.
    EXPECT_EQ(Data().PlayerProgressService().Gems(), gems + 200);
    EXPECT_TRUE(Screen().chapterReward->IsShown());
    EXPECT_EQ(Screen().chapterReward->gemRewardText->GetText(), "+200");
    EXPECT_FALSE(Shown(chapter.chapterPrizeBtn));
    EXPECT_TRUE(chapter.prizeGrantedBtnObj->ActiveSelf());
    // The button is hidden by now, so its handler is called directly: a repeated call must not pay
    // the 200 again.
    chapter.OnChapterCompleteBtnClicked();
    EXPECT_EQ(Data().PlayerProgressService().Gems(), gems + 200);
    // Loads the save instead of reading the live data, which shows that the prize and the gems
    // have already been written.
    const GameDataDto stored = Data().PersistenceService().Load();
    EXPECT_EQ(stored.RewardedChapters, std::vector<int32_t>{1});
    EXPECT_EQ(stored.Gems, gems + 200);
    Seconds(2);  // the gems fly in
    EXPECT_FALSE(Screen().flyingsGems->active);
}

TEST_F(ChallengesScreenTest, TheUnlockNowAdOpensACardWhenItGrantsItsReward) {
    Challenges().SetChallengesUnlocked(true);
    Load();
    Screen().Toggle(true);
    // The buttons notice a loaded or missing ad only as time runs, so each change of this flag is
    // followed by 0.6 seconds before a button is read.
    ads.loaded = true;
    Seconds(0.6);
    Challenge& card = Card(2);
    ASSERT_TRUE(card.unlockNowBtn->Interactable());
    card.unlockNowBtn->OnClick();
    // The ad ends without its reward: the card stays closed, and its button can start another ad
    // straight away.
    ads.FinishAd(false);
    EXPECT_FALSE(card.isUnlocked);
    card.unlockNowBtn->OnClick();
    ads.FinishAd(true);
    EXPECT_TRUE(card.isUnlocked);
    EXPECT_TRUE(Shown(card.startBtn));
    EXPECT_TRUE(Challenges().IsChallengeUnlocked(2));
    ads.loaded = false;
    Seconds(0.6);
    // Card 2 is open by now, so a card that is still closed has to show the button going off.
    EXPECT_FALSE(Card(3).unlockNowBtn->Interactable());
}

TEST_F(ChallengesScreenTest, TabsSwitchAndTheScreenStaysShutBelowItsLevel) {
    Load();
    // The click itself succeeds below the level: the button takes it and answers with the hint
    // instead of opening the screen.
    ASSERT_TRUE(Click(kMenu + "/ChallengesButton"));
    EXPECT_FALSE(Active(kScreen));  // level 1 of 20
    EXPECT_EQ(TextAt(kMenu + "/Hint"), "Reach level 20 to unlock");
    SetProgress(19);
    game->World()->SetCurrentWorldProgressLevel(19);
    ASSERT_TRUE(Click(kMenu + "/ChallengesButton"));
    ASSERT_TRUE(Active(kScreen + "/NormalList"));
    ASSERT_TRUE(Click(kScreen + "/HardTab"));
    EXPECT_TRUE(Active(kScreen + "/HardList"));
    EXPECT_FALSE(Active(kScreen + "/NormalList"));
    EXPECT_FALSE(Screen().normalChallengesTabOpened);
    ASSERT_TRUE(Click(kScreen + "/BackButton"));
    EXPECT_FALSE(Active(kScreen));
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// Four chapters of two cards: the last chapter lies below the list's view, and the bot drags it
// into view before it starts a challenge there.
TEST_F(ChallengesScreenTest, TheChapterListScrollsAndTheBotDragsEachCardIntoView) {
    ChallengesDataList normal;
    for (int chapter = 0; chapter < 4; ++chapter) {
        ChallengeChapterData c;
        c.chapterId = chapter + 1;
        for (int i = 0; i < 2; ++i) {
            ChallengeData d;
            // The last card, in chapter index 3 with i = 1, gets 3 * 2 + 1 + 1 = 8.
            d.challengeId = chapter * 2 + i + 1;
            d.type = ChallengeType::Time;
            d.roomPrefab = "t/level";
            d.levelTime = 40;
            c.challenges.push_back(d);
        }
        normal.challengeChapterDatas.push_back(c);
    }
    SetProgress(200);
    // Results on 1 to 7 leave card 8 as the only one without, which makes it the challenge the bot
    // is expected to start. Adding it to the unlocked ones below keeps it open whatever it asks
    // for.
    for (int id = 1; id <= 7; ++id) {
        Best(id, 30, 5);
    }
    Challenges().UnlockedChallenges().push_back(8);
    Load(normal, ChallengesDataList{});
    ASSERT_TRUE(Click(kMenu + "/ChallengesButton"));
    Frames(2);
    GameObject* listObject = engine.GetScene().Find(kScreen + "/NormalList");
    ASSERT_NE(listObject, nullptr);
    ScrollRect& list = *listObject->GetComponent<ScrollRect>();
    // Four chapters and the coming soon entry give 5 * 750 + 275 = 4025; less 1450, that leaves
    // 2575 to scroll.
    EXPECT_FLOAT_EQ(list.ScrollSize(), 5 * 750 + 275 - 1450);
    Challenge& last = Card(8);
    // Compares upper and lower edges only, as the list scrolls vertically, and wants the card
    // wholly inside the view. Both rectangles are read again at each call, so the answer follows
    // the drag.
    auto inView = [&] {
        const Rect v = listObject->GetComponent<RectTransform>()->ScreenRect();
        const Rect r = last.GetComponent<RectTransform>()->ScreenRect();
        return r.YMin() >= v.YMin() && r.YMax() <= v.YMax();
    };
    ASSERT_FALSE(inView());
    // A tap on the start button out of view reaches nothing.
    const Vector2 hidden = last.startBtn->GetComponent<RectTransform>()->ScreenRect().Center();
    EventSystem& events = *engine.GetScene().Find("UI")->GetComponent<EventSystem>();
    events.Tap(hidden);
    EXPECT_EQ(Manager().CurrentState(), GameManager::State::MainMenu);

    GameObject& botObject = engine.GetScene().CreateGameObject("Bot");
    botObject.SetActive(false);  // its handlers are driven by hand below
    AutoplayDeps deps;
    // The bot taps paths through the same Click as the tests do.
    deps.click = [this](const std::string& path) { return Click(path); };
    AutoplayBot& bot = botObject.AddComponent<AutoplayBot>(deps);
    bot.Construct(container);
    AutoplayChallengesHandler handler;
    bool sawInView = false;
    // Runs at most 1800 frames and stops once the game leaves the menu, so a bot that starts
    // nothing fails the checks below instead of looping forever.
    for (int i = 0; i < 60 * 30 && Manager().CurrentState() == GameManager::State::MainMenu; ++i) {
        // Taken before the bot acts, so after the loop it tells where the card was just before the
        // step that left the menu.
        sawInView = inView();
        handler.Handle(bot);
        Frames(1);
    }
    EXPECT_EQ(GameManager::ChallengeId, 8);
    EXPECT_TRUE(sawInView) << "started only once the card was in view";
    EXPECT_GT(list.ScrollPosition(), 0);
}

}  // namespace
}  // namespace bh
