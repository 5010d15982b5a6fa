#include "meta/meta_layouts.h"

#include "meta/Challenge.h"
#include "meta/ChallengeChapter.h"
#include "meta/ChallengesUI.h"
#include "meta/ChapterReward.h"
#include "meta/DailyWeeklyRewardVFX.h"
#include "meta/RefillLivesPopUp.h"
#include "platform/container.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

using namespace uikit;
namespace pal = uikit::palette;

constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kTopRight{1, 1};

}  // namespace

RefillLivesPopUp& BuildRefillLivesPopUp(Container& c, Transform* parent) {
    Scene& scene = c.GetScene();
    GameObject& self = Fill(scene, "RefillLivesPopUp", parent);
    RefillLivesPopUp& popup = self.AddComponent<RefillLivesPopUp>();
    c.BindInstance<IChallengeLives>(popup);

    GameObject& root = Fill(scene, "Root", &self.transform());
    popup.refillLivesPopUp = &root;
    popup.refillLivesBackgroundImage = &AddImage(root, pal::kDim, "White", true);

    GameObject& panel = Box(scene, "Panel", &root.transform(), kCentre, {0, 0}, {880, 980});
    AddImage(panel, pal::kPanel, "RoundedRect", true);
    popup.refillLivesMainBackground = &panel.transform();
    Transform* p = &panel.transform();
    Label(scene, "Title", p, kTop, {0, -110}, {820, 120}, "MORE LIVES", 88, pal::kGold);

    GameObject& heart = Box(scene, "Heart", p, kCentre, {0, 190}, {320, 300});
    popup.heartImage = &AddImage(heart, pal::kRed, "Heart");
    popup.healthCountText =
        &Label(scene, "Count", &heart.transform(), kCentre, {0, 10}, {260, 160}, "05", 110);
    popup.healthTimerText = &Label(scene, "Timer", p, kCentre, {0, -70}, {600, 80}, "FULL", 60);
    popup.refillLivesTimer =
        &Label(scene, "NextLife", p, kCentre, {0, -150}, {700, 70}, "FULL", 48, pal::kShadowText);

    Button& ad = MakeButton(scene, "AdButton", p, kBottom, {0, 235}, {640, 160}, "  +1 LIFE  (AD)",
                            pal::kGreen, 60);
    popup.refillLivesAdBtn = &ad;
    GameObject& adHeart =
        Box(scene, "Heart", &ad.gameObject().transform(), {0, 0.5f}, {80, 0}, {90, 84});
    popup.buttonHeartImage = &AddImage(adHeart, pal::kRed, "Heart");
    Button& back =
        MakeButton(scene, "BackButton", p, kBottom, {0, 85}, {420, 110}, "BACK", pal::kGrey, 52);
    popup.refillLivesBackBtn = &back;
    Button& close =
        MakeButton(scene, "CloseButton", p, kTopRight, {-70, -70}, {100, 100}, "X", pal::kRed, 52);
    Handle<RefillLivesPopUp> h(&popup);
    close.onClick.AddForever([h] {
        if (RefillLivesPopUp* r = h.Get()) {
            r->ToggleRefillLivesPopUp(false);
        }
    });
    root.SetActive(false);
    return popup;
}

}  // namespace bh

namespace bh {

namespace {

using namespace uikit;
namespace pal = uikit::palette;

constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTopC{0.5f, 1};
constexpr Vector2 kMid{0.5f, 0.5f};
constexpr Vector2 kBottomC{0.5f, 0};
constexpr Vector2 kTopR{1, 1};

// A chapter and the gap to the next one make one chapter height of the list.
constexpr float kChapterBoxHeight = 700;

Challenge& BuildCard(Scene& scene, Transform* parent, const char* name, float x) {
    GameObject& card = Box(scene, name, parent, kTopC, {x, -390}, {470, 500});
    AddImage(card, Color{0.18f, 0.21f, 0.34f, 1}, "RoundedRect");
    Challenge& c = card.AddComponent<Challenge>();
    Transform* t = &card.transform();
    c.challengeIndexText =
        &Label(scene, "Index", t, kTopC, {0, -50}, {440, 70}, "CHALLENGE #1", 46, pal::kGold);
    GameObject& fail = Box(scene, "FailMark", t, kTopR, {-45, -45}, {60, 60});
    c.failImage = &AddImage(fail, pal::kRed, "Circle");
    Label(scene, "X", &fail.transform(), kMid, {0, 0}, {60, 60}, "X", 40);
    fail.SetActive(false);
    c.bestResultText =
        &Label(scene, "BestResult", t, kMid, {0, 40}, {440, 70}, "BEST: 00:00:00", 40);
    c.challengeRewardText =
        &Label(scene, "Reward", t, kMid, {0, 40}, {440, 80}, "+100", 60, pal::kGem);
    c.reachLevelText = &Label(scene, "ReachLevel", t, kMid, {0, 60}, {440, 110}, "Reach level 20",
                              44, pal::kShadowText);
    c.startBtn = &MakeButton(scene, "StartButton", t, kBottomC, {0, 85}, {360, 130}, "PLAY",
                             c.defaultStartBtnColor, 56);
    c.restartBtn = &MakeButton(scene, "RestartButton", t, kBottomC, {0, 85}, {360, 130}, "REPLAY",
                               c.defaultRestartBtnColor, 56);
    c.unlockNowBtn = &MakeButton(scene, "UnlockNowButton", t, kBottomC, {0, 85}, {400, 130},
                                 "UNLOCK (AD)", pal::kOrange, 46);
    return c;
}

GameObject& BuildChapter(Container& c, Transform* parent) {
    Scene& scene = c.GetScene();
    GameObject& root = Box(scene, "Chapter", parent, kTopC, {0, 0}, {1020, kChapterBoxHeight});
    AddImage(root, pal::kPanel, "RoundedRect");
    ChallengeChapter& chapter = root.AddComponent<ChallengeChapter>();
    Transform* t = &root.transform();
    chapter.chapterIdText = &Label(scene, "ChapterId", t, kTopLeft, {230, -55}, {420, 80},
                                   "CHAPTER 1", 56, pal::kGold, TextAnchor::MiddleLeft);
    Button& prize = MakeButton(scene, "PrizeButton", t, kTopR, {-150, -55}, {250, 90}, "PRIZE",
                               pal::kOrange, 44);
    chapter.chapterPrizeBtn = &prize;
    GameObject& marker = Badge(scene, "Marker", &prize.gameObject().transform());
    marker.SetActive(true);
    chapter.markerImage = marker.GetComponent<Image>();
    chapter.markerRect = &marker.transform();
    GameObject& granted = Box(scene, "PrizeGranted", t, kTopR, {-150, -55}, {250, 90});
    AddImage(granted, pal::kGrey, "RoundedRect");
    Label(scene, "Text", &granted.transform(), kMid, {0, 0}, {240, 80}, "CLAIMED", 40);
    granted.SetActive(false);
    chapter.prizeGrantedBtnObj = &granted;
    chapter.challenges.push_back(&BuildCard(scene, t, "Card1", -250));
    chapter.challenges.push_back(&BuildCard(scene, t, "Card2", 250));
    return root;
}

// One tab's list: a viewport that scrolls with drags, and in it the chapters' parent (the
// scrolled content, whose height the screen sets) with the coming-soon entry after the chapters.
GameObject& BuildList(Scene& scene, Transform* parent, const char* name, RectTransform*& scroll,
                      Transform*& chapters, Transform*& comingSoon, Text*& comingSoonText) {
    GameObject& list = Box(scene, name, parent, kTopC, {0, -470}, {1040, 1450});
    list.GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    list.AddComponent<RectMask2D>();
    // Drags on the gaps between the cards reach the list.
    AddImage(list, Color{0, 0, 0, 0}, "White", true);
    ScrollRect& scroller = list.AddComponent<ScrollRect>();
    GameObject& holder = Box(scene, "Chapters", &list.transform(), kTopC, {0, 0}, {1040, 1450});
    holder.GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    scroller.content = Handle<RectTransform>(holder.GetComponent<RectTransform>());
    scroll = holder.GetComponent<RectTransform>();
    VerticalLayoutGroup& layout = holder.AddComponent<VerticalLayoutGroup>();
    layout.spacing = ChallengesUI::kChapterHeight - kChapterBoxHeight;
    layout.childAlignment = TextAnchor::UpperCenter;
    chapters = &holder.transform();
    GameObject& soon = Box(scene, "ComingSoon", chapters, kTopC, {0, 0}, {1020, 300});
    AddImage(soon, Color{0.11f, 0.13f, 0.22f, 0.6f}, "RoundedRect");
    comingSoonText = &Label(scene, "Text", &soon.transform(), kMid, {0, 30}, {900, 80}, "CHAPTER 1",
                            60, pal::kShadowText);
    Label(scene, "Soon", &soon.transform(), kMid, {0, -45}, {900, 60}, "COMING SOON", 44,
          pal::kGold);
    comingSoon = &soon.transform();
    return list;
}

}  // namespace

void RegisterChallengeTemplates(Container& container) {
    container.RegisterTemplate(ChallengesUI::kChapterTemplate, BuildChapter);
}

ChallengesUI& BuildChallengesScreen(Container& c, Transform* menuContent,
                                    const ChallengesContent& content) {
    Scene& scene = c.GetScene();
    GameObject& self = Fill(scene, "ChallengesUI", menuContent);
    ChallengesUI& screen = self.AddComponent<ChallengesUI>();
    c.BindInstance<IChallengesScreen>(screen);
    screen.normalChallengesList = content.normal;
    screen.hardChallengesList = content.hard;
    screen.bottlesSettings = content.bottles;

    GameObject& root = Fill(scene, "Root", &self.transform());
    AddImage(root, Color{0.07f, 0.08f, 0.16f, 0.97f}, "White", true);
    screen.root = &root;
    Transform* t = &root.transform();

    // The top bar: back, the title, the gems; then the lives header.
    screen.backBtn =
        &MakeButton(scene, "BackButton", t, kTopLeft, {110, -110}, {150, 130}, "<", pal::kGrey, 64);
    Label(scene, "Title", t, kTopC, {-80, -110}, {480, 110}, "CHALLENGES", 64, pal::kGold);
    screen.gemsText = &GemCounter(scene, "Gems", t, kTopR, {-200, -110});
    screen.gemsRect = screen.gemsText->gameObject()
                          .transform()
                          .Parent()
                          ->gameObject()
                          .GetComponent<RectTransform>();
    GameObject& lives = Box(scene, "Lives", t, kTopC, {0, -250}, {620, 110});
    AddImage(lives, pal::kPanel);
    GameObject& heart = Box(scene, "Heart", &lives.transform(), {0, 0.5f}, {70, 0}, {90, 84});
    AddImage(heart, pal::kRed, "Heart");
    screen.healthCountText =
        &Label(scene, "Count", &lives.transform(), {0, 0.5f}, {175, 0}, {110, 90}, "05", 60);
    screen.healthTimerText =
        &Label(scene, "Timer", &lives.transform(), kMid, {60, 0}, {240, 90}, "FULL", 56);
    screen.refillLivesBtn = &MakeButton(scene, "RefillButton", &lives.transform(), {1, 0.5f},
                                        {-60, 0}, {90, 90}, "+", pal::kGreen, 64);

    // The tabs.
    auto tab = [&](const char* name, float x, const char* caption, Image*& panel, Text*& text,
                   GameObject*& badge) {
        Button& b =
            MakeButton(scene, name, t, kTopC, {x, -390}, {440, 110}, caption, pal::kGrey, 52);
        panel = b.gameObject().GetComponent<Image>();
        text = Caption(b);
        badge = &Badge(scene, "Badge", &b.gameObject().transform());
        return &b;
    };
    screen.normalChallengesBtn = tab("NormalTab", -230, "NORMAL", screen.normalBtnPanel,
                                     screen.normalBtnText, screen.normalChallengesNotificationIcon);
    screen.hardChallengesBtn = tab("HardTab", 230, "HARD", screen.hardBtnPanel, screen.hardBtnText,
                                   screen.hardChallengesNotificationIcon);

    screen.normalChallengesObj =
        &BuildList(scene, t, "NormalList", screen.normalScrollViewRect, screen.normalChallengesTr,
                   screen.chapterNormalComingSoonTr, screen.chapterNormalComingSoonText);
    screen.hardChallengesObj =
        &BuildList(scene, t, "HardList", screen.hardScrollViewRect, screen.hardChallengesTr,
                   screen.chapterHardComingSoonTr, screen.chapterHardComingSoonText);
    screen.hardChallengesObj->SetActive(false);

    // The chapter prize: the popup with its light rays, then the gems' fly-in over everything.
    GameObject& prize = Fill(scene, "PrizePopup", t);
    ChapterReward& reward = prize.AddComponent<ChapterReward>();
    GameObject& prizeRoot = Fill(scene, "Root", &prize.transform());
    AddImage(prizeRoot, pal::kDim, "White", true);
    GameObject& card = Box(scene, "Card", &prizeRoot.transform(), kMid, {0, 0}, {880, 1000});
    AddImage(card, pal::kPanel, "RoundedRect", true);
    Label(scene, "Title", &card.transform(), kTopC, {0, -100}, {840, 110}, "CHAPTER COMPLETE!", 72,
          pal::kGold);
    GameObject& lights = Box(scene, "Lights", &card.transform(), kMid, {0, 40}, {760, 760});
    AddImage(lights, Color{1, 0.9f, 0.5f, 0.25f}, "SoftGlow");
    screen.lightsTr = &lights.transform();
    reward.gemRewardText = &Label(scene, "Gems", &card.transform(), kMid, {0, 200}, {700, 140},
                                  "+200", 110, pal::kGem);
    GameObject& bottleRoot =
        Box(scene, "BottleRoot", &card.transform(), kMid, {0, -60}, {300, 320});
    reward.bottleRoot = &bottleRoot.transform();
    reward.bottleRewardText = &Label(scene, "NewBottle", &card.transform(), kMid, {0, -260},
                                     {700, 80}, "NEW BOTTLE!", 56, pal::kGold)
                                   .gameObject();
    reward.closeBtn = &MakeButton(scene, "CollectButton", &card.transform(), kBottomC, {0, 100},
                                  {460, 140}, "COLLECT", pal::kGreen, 60);
    reward.root = &prizeRoot;
    reward.challengesUI = &screen;
    reward.bottlesSettings = content.bottles;
    prizeRoot.SetActive(false);
    screen.chapterReward = &reward;

    GameObject& fly = Fill(scene, "RewardFlyIn", t);
    screen.flyingsGems = &fly.AddComponent<DailyWeeklyRewardVFX>();

    root.SetActive(false);
    return screen;
}

}  // namespace bh
