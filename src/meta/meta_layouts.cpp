/*
 * Builds three UI panels as trees of objects and hands their controls to the components that run
 * them. Each screen builder adds a component to a full-size object, binds it in the container
 * under an interface, then makes the children and stores pointers to them in the component's
 * fields. Chapters and task rows are not made together with their screens: their builders are
 * registered as container templates under keys that the screen classes define. Siblings made later
 * draw over earlier ones, so the order of the calls is also the layering.
 */
#include "meta/meta_layouts.h"

#include <algorithm>

#include "meta/Challenge.h"
#include "meta/ChallengeChapter.h"
#include "meta/ChallengesUI.h"
#include "meta/ChapterReward.h"
#include "meta/DailyChest.h"
#include "meta/DailyChests.h"
#include "meta/DailyTask.h"
#include "meta/DailyTasksUI.h"
#include "meta/DailyWeeklyRewardVFX.h"
#include "meta/RefillLivesPopUp.h"
#include "platform/container.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

using namespace uikit;
using namespace uikit::anchor;
namespace pal = uikit::palette;

}  // namespace

RefillLivesPopUp& BuildRefillLivesPopUp(Container& c, Transform* parent) {
    Scene& scene = c.GetScene();
    GameObject& self = Fill(scene, "RefillLivesPopUp", parent);
    RefillLivesPopUp& popup = self.AddComponent<RefillLivesPopUp>();
    // The popup is bound while its control fields are still unset, so code that resolves
    // IChallengeLives must not make it use its controls before this function has returned.
    c.BindInstance<IChallengeLives>(popup);

    GameObject& root = Fill(scene, "Root", &self.transform());
    popup.refillLivesPopUp = &root;
    // The dim fills the screen and takes touches (the last argument), so taps beside the panel do
    // not reach the menu under it.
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

    Button& ad = MakeButton(scene, "AdButton", p, kBottom, {0, 235}, {640, 160}, "  +1 LIFE",
                            pal::kGreen, 60);
    VideoMark(ad);
    popup.refillLivesAdBtn = &ad;
    // A child of the button, so it moves and hides with it. Centred 80 from the left edge and 90
    // wide, it covers x 35 to 125 of the button's 640.
    GameObject& adHeart =
        Box(scene, "Heart", &ad.gameObject().transform(), kLeft, {80, 0}, {90, 84});
    popup.buttonHeartImage = &AddImage(adHeart, pal::kRed, "Heart");
    Button& back =
        MakeButton(scene, "BackButton", p, kBottom, {0, 85}, {420, 110}, "BACK", pal::kGrey, 52);
    popup.refillLivesBackBtn = &back;
    Button& close =
        MakeButton(scene, "CloseButton", p, kTopRight, {-70, -70}, {100, 100}, "X", pal::kRed, 52);
    SetIcon(close, "icons/close", 0.6f);
    // The listener stays on the button for good, so it captures a handle instead of the popup's
    // address: once the popup is gone, Get returns null and the tap does nothing.
    Handle<RefillLivesPopUp> h(&popup);
    close.onClick.AddForever([h] {
        if (RefillLivesPopUp* r = h.Get()) {
            r->ToggleRefillLivesPopUp(false);
        }
    });
    root.SetActive(false);
    return popup;
}

namespace {

// A chapter and the gap to the next one make one chapter height of the list.
constexpr float kChapterBoxHeight = 700;

// One challenge card, placed by its centre x in the chapter. It hangs 390 below the chapter's top
// and is 500 high, so it covers 140 to 640 of the 700 high box and leaves the first 140 to the
// chapter's header.
Challenge& BuildCard(Scene& scene, Transform* parent, const char* name, float x) {
    GameObject& card = Box(scene, name, parent, kTop, {x, -390}, {470, 500});
    AddImage(card, Color{0.18f, 0.21f, 0.34f, 1}, "RoundedRect");
    Challenge& c = card.AddComponent<Challenge>();
    Transform* t = &card.transform();
    c.challengeIndexText =
        &Label(scene, "Index", t, kTop, {0, -50}, {440, 70}, "CHALLENGE #1", 46, pal::kGold);
    GameObject& fail = Box(scene, "FailMark", t, kTopRight, {-45, -45}, {60, 60});
    c.failImage = &AddImage(fail, pal::kRed, "Circle");
    Label(scene, "X", &fail.transform(), kCentre, {0, 0}, {60, 60}, "X", 40);
    fail.SetActive(false);
    // The best result and the reward share the place {0, 40}, and the reach-level text overlaps
    // both. All three are left active here, so Challenge has to choose what shows for the card's
    // state.
    c.bestResultText =
        &Label(scene, "BestResult", t, kCentre, {0, 40}, {440, 70}, "BEST: 00:00:00", 40);
    c.challengeRewardText =
        &Label(scene, "Reward", t, kCentre, {0, 40}, {440, 80}, "+100", 60, pal::kGem);
    c.reachLevelText = &Label(scene, "ReachLevel", t, kCentre, {0, 60}, {440, 110},
                              "Reach level 20", 44, pal::kShadowText);
    // The start, restart and unlock buttons lie on the same spot, and none is hidden here; with
    // two of them active, the later one would cover the earlier. The colours of the first two are
    // read from the component's own defaults, so the component must exist before the buttons.
    c.startBtn = &MakeButton(scene, "StartButton", t, kBottom, {0, 85}, {360, 130}, "PLAY",
                             c.defaultStartBtnColor, 56);
    c.restartBtn = &MakeButton(scene, "RestartButton", t, kBottom, {0, 85}, {360, 130}, "REPLAY",
                               c.defaultRestartBtnColor, 56);
    c.unlockNowBtn = &MakeButton(scene, "UnlockNowButton", t, kBottom, {0, 85}, {400, 130},
                                 "UNLOCK", pal::kOrange, 46);
    VideoMark(*c.unlockNowBtn);
    return c;
}

// The template's builder: each call makes a new chapter with its texts still placeholders. The
// position {0, 0} does not matter in the list, where the vertical layout group places the chapter.
GameObject& BuildChapter(Container& c, Transform* parent) {
    Scene& scene = c.GetScene();
    GameObject& root = Box(scene, "Chapter", parent, kTop, {0, 0}, {1020, kChapterBoxHeight});
    AddImage(root, pal::kPanel, "RoundedRect");
    ChallengeChapter& chapter = root.AddComponent<ChallengeChapter>();
    Transform* t = &root.transform();
    chapter.chapterIdText = &Label(scene, "ChapterId", t, kTopLeft, {230, -55}, {420, 80},
                                   "CHAPTER 1", 56, pal::kGold, TextAnchor::MiddleLeft);
    Button& prize = MakeButton(scene, "PrizeButton", t, kTopRight, {-150, -55}, {250, 90}, "PRIZE",
                               pal::kOrange, 44);
    chapter.chapterPrizeBtn = &prize;
    // The marker is switched on explicitly, unlike the tab badges, which keep the state Badge
    // gives them. The Image is looked up on the badge object itself, so Badge has to put it there
    // and not on a child.
    GameObject& marker = Badge(scene, "Marker", &prize.gameObject().transform());
    marker.SetActive(true);
    chapter.markerImage = marker.GetComponent<Image>();
    chapter.markerRect = &marker.transform();
    // Same place and size as the prize button, so the claimed plate can stand in for it; it starts
    // hidden.
    GameObject& granted = Box(scene, "PrizeGranted", t, kTopRight, {-150, -55}, {250, 90});
    AddImage(granted, pal::kGrey, "RoundedRect");
    Label(scene, "Text", &granted.transform(), kCentre, {0, 0}, {240, 80}, "CLAIMED", 40);
    granted.SetActive(false);
    chapter.prizeGrantedBtnObj = &granted;
    // The order fills the vector: index 0 is the left card, index 1 the right one. With a width of
    // 470 and centres at -250 and 250 they cover -485 to -15 and 15 to 485, which leaves a gap of
    // 30 and fits the 1020 wide box.
    chapter.challenges.push_back(&BuildCard(scene, t, "Card1", -250));
    chapter.challenges.push_back(&BuildCard(scene, t, "Card2", 250));
    return root;
}

// One tab's list: a viewport that scrolls with drags, and in it the chapters' parent (the
// scrolled content, whose height the screen sets) with the coming-soon entry after the chapters.
GameObject& BuildList(Scene& scene, Transform* parent, const char* name, RectTransform*& scroll,
                      Transform*& chapters, Transform*& comingSoon, Text*& comingSoonText) {
    // The results go out through the reference parameters, which the caller binds straight to the
    // screen's fields, so one function serves both tabs. With its pivot at the top the viewport
    // starts 470 below the panel's top and its 1450 reach down to 1920, the bottom of the
    // reference space.
    GameObject& list = Box(scene, name, parent, kTop, {0, -470}, {1040, 1450});
    list.GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    list.AddComponent<RectMask2D>();
    // Drags on the gaps between the cards reach the list.
    AddImage(list, Color{0, 0, 0, 0}, "White", true);
    ScrollRect& scroller = list.AddComponent<ScrollRect>();
    GameObject& holder = Box(scene, "Chapters", &list.transform(), kTop, {0, 0}, {1040, 1450});
    // The pivot at the top keeps the first chapter in place when the height changes: the content
    // grows downwards only. With a centred pivot it would also grow up, out of the viewport.
    holder.GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    scroller.content = Handle<RectTransform>(holder.GetComponent<RectTransform>());
    scroll = holder.GetComponent<RectTransform>();
    VerticalLayoutGroup& layout = holder.AddComponent<VerticalLayoutGroup>();
    // The gap is derived so that box plus gap is exactly kChapterHeight, the step from one chapter
    // to the next. If that were 740, the gap would be 40. Changing the box height alone keeps the
    // step, as long as the box stays the smaller of the two.
    layout.spacing = ChallengesUI::kChapterHeight - kChapterBoxHeight;
    layout.childAlignment = TextAnchor::UpperCenter;
    chapters = &holder.transform();
    // For now this is the layout's only child. The layout follows the order of the children, so
    // the entry's place after the chapters depends on the sibling order once they are added.
    GameObject& soon = Box(scene, "ComingSoon", chapters, kTop, {0, 0}, {1020, 300});
    AddImage(soon, Color{0.11f, 0.13f, 0.22f, 0.6f}, "RoundedRect");
    comingSoonText = &Label(scene, "Text", &soon.transform(), kCentre, {0, 30}, {900, 80},
                            "CHAPTER 1", 60, pal::kShadowText);
    Label(scene, "Soon", &soon.transform(), kCentre, {0, -45}, {900, 60}, "COMING SOON", 44,
          pal::kGold);
    comingSoon = &soon.transform();
    return list;
}

}  // namespace

// Registers the function, not a finished object, so this must have run before the screen asks the
// container for a chapter under this key.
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
    // Only the pointer is kept, here and in the prize popup below, so the settings must outlive
    // both; the content's default for it is null.
    screen.bottlesSettings = content.bottles;

    GameObject& root = MenuPanelRoot(scene, self);
    screen.root = &root;
    Transform* t = &root.transform();

    // The top bar: back, the title, the gems; then the lives header.
    screen.backBtn = &PanelBackButton(scene, t);
    Label(scene, "Title", t, kTop, {-80, -110}, {480, 110}, "CHALLENGES", 64, pal::kGold);
    screen.gemsText = &GemCounter(scene, "Gems", t, kTopRight, {-200, -110});
    // The text sits inside the counter's panel; the panel's rectangle is kept as well, so that the
    // screen has the place of the whole counter and not just of its digits.
    screen.gemsRect = GemCounterPanel(*screen.gemsText).GetComponent<RectTransform>();
    GameObject& lives = Box(scene, "Lives", t, kTop, {0, -250}, {620, 110});
    AddImage(lives, pal::kPanel);
    GameObject& heart = Box(scene, "Heart", &lives.transform(), kLeft, {70, 0}, {90, 84});
    AddImage(heart, pal::kRed, "Heart");
    screen.healthCountText =
        &Label(scene, "Count", &lives.transform(), kLeft, {175, 0}, {110, 90}, "05", 60);
    screen.healthTimerText =
        &Label(scene, "Timer", &lives.transform(), kCentre, {60, 0}, {240, 90}, "FULL", 56);
    screen.refillLivesBtn = &MakeButton(scene, "RefillButton", &lives.transform(), {1, 0.5f},
                                        {-60, 0}, {90, 90}, "+", pal::kGreen, 64);

    // The tabs.
    auto tab = [&](const char* name, float x, const char* caption, Image*& panel, Text*& text,
                   GameObject*& badge) {
        // Makes one tab and fills three of the screen's fields through the reference parameters,
        // returning the button for the fourth. Both tabs start grey; at 440 wide and centred on
        // -230 and 230 they leave 20 between them.
        Button& b =
            MakeButton(scene, name, t, kTop, {x, -390}, {440, 110}, caption, pal::kGrey, 52);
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
    // Both lists occupy the same rectangle, so just one may be active at a time; the normal one is
    // open at first.
    screen.hardChallengesObj->SetActive(false);

    // The chapter prize: the popup with its light rays, then the gems' fly-in over everything.
    GameObject& prize = Fill(scene, "PrizePopup", t);
    // The component sits on the outer object, which stays active, while the child "Root" holds
    // everything visible and is what gets hidden. Hiding the outer object instead would stop the
    // component too.
    ChapterReward& reward = prize.AddComponent<ChapterReward>();
    GameObject& prizeRoot = Fill(scene, "Root", &prize.transform());
    AddImage(prizeRoot, pal::kDim, "White", true);
    GameObject& card = Box(scene, "Card", &prizeRoot.transform(), kCentre, {0, 0}, {880, 1000});
    AddImage(card, pal::kPanel, "RoundedRect", true);
    Label(scene, "Title", &card.transform(), kTop, {0, -100}, {840, 110}, "CHAPTER COMPLETE!", 72,
          pal::kGold);
    GameObject& lights = Box(scene, "Lights", &card.transform(), kCentre, {0, 40}, {760, 760});
    AddImage(lights, Color{1, 0.9f, 0.5f, 0.25f}, "SoftGlow");
    screen.lightsTr = &lights.transform();
    reward.gemRewardText = &Label(scene, "Gems", &card.transform(), kCentre, {0, 200}, {700, 140},
                                  "+200", 110, pal::kGem);
    GameObject& bottleRoot =
        Box(scene, "BottleRoot", &card.transform(), kCentre, {0, -60}, {300, 320});
    reward.bottleRoot = &bottleRoot.transform();
    // The field takes the label's object, not its Text, so the whole line can be switched on or
    // off for prizes with and without a bottle.
    reward.bottleRewardText = &Label(scene, "NewBottle", &card.transform(), kCentre, {0, -260},
                                     {700, 80}, "NEW BOTTLE!", 56, pal::kGold)
                                   .gameObject();
    reward.closeBtn = &MakeButton(scene, "CollectButton", &card.transform(), kBottom, {0, 100},
                                  {460, 140}, "COLLECT", pal::kGreen, 60);
    reward.root = &prizeRoot;
    // The popup and the screen point at each other without owning; both live in the same tree, the
    // popup under the screen's root.
    reward.challengesUI = &screen;
    reward.bottlesSettings = content.bottles;
    prizeRoot.SetActive(false);
    screen.chapterReward = &reward;

    GameObject& fly = Fill(scene, "RewardFlyIn", t);
    screen.flyingsGems = &fly.AddComponent<DailyWeeklyRewardVFX>();

    root.SetActive(false);
    return screen;
}

namespace {

// Shared by the progress bars of the tabs, the chest rows and the placing of the chests. They have
// to use the same width, or the chests would no longer stand at their values on the bar.
constexpr float kBarWidth = 820;
constexpr Color kChestBrown{0.62f, 0.38f, 0.18f, 1};
constexpr Color kChestLid{0.82f, 0.55f, 0.25f, 1};

Image& FilledBar(Scene& scene, Transform* parent, const char* name, Vector2 anchor, Vector2 pos,
                 Vector2 size, const Color& color) {
    GameObject& back = Box(scene, name, parent, anchor, pos, size);
    AddImage(back, Color{0.05f, 0.06f, 0.12f, 1}, "RoundedRect");
    // The fill is inset by 6 on each side of the dark track: a bar of 820 x 56 gets a fill of 808
    // x 44. The function returns the fill's image, not the track's, because the fill amount is
    // what callers change.
    GameObject& fill =
        Box(scene, "Fill", &back.transform(), kCentre, {0, 0}, size - Vector2{12, 12});
    Image& image = AddImage(fill, color, "White");
    // The type must be Filled for the fill amount to have an effect. Horizontal with origin 0
    // fills from the left, and an amount of 0 starts the bar empty.
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillOrigin(0);
    image.SetFillAmount(0);
    return image;
}

GameObject& BuildTaskRow(Container& c, Transform* parent) {
    Scene& scene = c.GetScene();
    GameObject& row = Box(scene, "Row", parent, kTop, {0, 0}, {980, 180});
    AddImage(row, Color{0.18f, 0.21f, 0.34f, 1}, "RoundedRect");
    DailyTask& task = row.AddComponent<DailyTask>();
    Transform* t = &row.transform();
    task.taskDescriptionText = &Label(scene, "Description", t, kTopLeft, {330, -50}, {600, 70},
                                      "Task", 44, pal::kText, TextAnchor::MiddleLeft);
    task.taskCompletionFillImage =
        &FilledBar(scene, t, "Progress", kTopLeft, {330, -125}, {600, 44}, pal::kGreen);
    // Made after the progress bar and centred on it, so the digits draw over the fill.
    task.taskCounterText =
        &Label(scene, "Counter", t, kTopLeft, {330, -125}, {580, 44}, "0 / 1", 32, pal::kText);
    GameObject& value = Box(scene, "Value", t, kRight, {-300, 0}, {110, 80});
    AddImage(value, pal::kGold, "Star");
    task.taskValueText = &Label(scene, "Points", &value.transform(), kCentre, {0, -2}, {90, 60},
                                "10", 34, Color{0.11f, 0.13f, 0.22f, 1});
    task.taskValueRoot = &value;
    // The swap and claim buttons share one spot and both start active, so DailyTask has to show
    // the one that fits the task's state.
    task.changeTaskBtn = &MakeButton(scene, "SwapButton", t, kRight, {-125, 0}, {210, 130}, "SWAP",
                                     pal::kOrange, 34);
    VideoMark(*task.changeTaskBtn);
    task.completeTaskBtn = &MakeButton(scene, "ClaimButton", t, kRight, {-125, 0}, {210, 130},
                                       "CLAIM", pal::kGreen, 44);
    task.rewardBtnRect = task.completeTaskBtn->GetComponent<RectTransform>();
    // The claimed plate is a child of the claim button and covers it completely. It can therefore
    // show only while the claim button is active: hiding the button hides the mark with it.
    GameObject& mark = Box(scene, "Claimed", &task.completeTaskBtn->gameObject().transform(),
                           kCentre, {0, 0}, {210, 130});
    AddImage(mark, pal::kGrey, "RoundedRect");
    GameObject& check = Box(scene, "Check", &mark.transform(), kCentre, {0, 0}, {90, 90});
    AddImage(check, pal::kGreen, "Check");
    task.rewardedImage = mark.GetComponent<Image>();
    mark.SetActive(false);
    return row;
}

DailyChest& BuildChest(Scene& scene, Transform* parent, const DailyChestData& data, bool weekly,
                       DailyTasksUI& screen) {
    // Turns the unlock value, a percentage of the bar, into an offset from the bar's centre. With
    // the width of 820, a value of 0 gives -410, 25 gives -205, 50 gives 0 and 100 gives 410.
    // Values outside 0 to 100 are clamped, so a chest never leaves the bar.
    const float x = -kBarWidth / 2 + kBarWidth * std::clamp(data.unlockValue, 0.0f, 100.0f) / 100;
    // The id becomes part of the object's path ("Chest1"), so two chests of one row with the same
    // id could not be told apart by path.
    GameObject& self =
        Box(scene, "Chest" + std::to_string(data.chestId), parent, kCentre, {x, 0}, {150, 150});
    DailyChest& chest = self.AddComponent<DailyChest>();
    chest.weeklyChest = weekly;
    chest.dailyChestData = data;
    chest.dailyTasksUI = &screen;
    // Everything visible hangs from this child, so the chest can be hidden through it while the
    // component on the parent stays active.
    GameObject& canvas = Fill(scene, "Canvas", &self.transform());
    chest.chestCanvas = &canvas;
    Transform* t = &canvas.transform();
    GameObject& glow = Box(scene, "Glow", t, kCentre, {0, 0}, {360, 360});
    AddImage(glow, Color{1, 0.9f, 0.4f, 0.6f}, "SoftGlow");
    // Scaled to zero, the glow is active but invisible until something scales it up. It is made
    // before the face and so lies behind the chest.
    glow.transform().SetLocalScale({0, 0, 0});
    chest.vfxTr = &glow.transform();
    // The face takes the taps; the images inside it pulse and wobble.
    GameObject& face = Box(scene, "Button", t, kCentre, {0, 0}, {150, 150});
    chest.button = &face.AddComponent<Button>();
    // A button needs a graphic to receive taps. This one is almost transparent (alpha 0.01) and
    // covers the full 150 x 150, so the touch area keeps its size while the body inside it is
    // animated.
    chest.button->SetTargetGraphic(&AddImage(face, Color{1, 1, 1, 0.01f}, "White", true));
    GameObject& body = Box(scene, "Body", &face.transform(), kCentre, {0, 0}, {130, 120});
    chest.chestRect = &body.transform();
    auto image = [&](const char* name, Vector2 pos, Vector2 size, const Color& color,
                     const char* sprite) -> Image* {
        GameObject& go = Box(scene, name, &body.transform(), kCentre, pos, size);
        return &AddImage(go, color, sprite);
    };
    // Three looks in pairs, closed, shining and opened, lie over each other in the same body. All
    // six images start active, and with all of them on the later ones cover the earlier, so
    // DailyChest must pick the pair to show.
    chest.chestImage = image("Chest", {0, -15}, {130, 80}, kChestBrown, "RoundedRect");
    chest.chestImageCell = image("Lid", {0, 35}, {140, 40}, kChestLid, "RoundedRect");
    chest.chestImageAnimated = image("ChestShine", {0, -15}, {130, 80}, pal::kGold, "RoundedRect");
    chest.chestImageAnimatedCell =
        image("LidShine", {0, 35}, {140, 40}, pal::kOrange, "RoundedRect");
    chest.markImage = image("Opened", {0, -15}, {130, 80}, pal::kGrey, "RoundedRect");
    chest.markImageCell = image("Mark", {0, 10}, {90, 90}, pal::kGreen, "Check");
    GameObject& get = Box(scene, "Get", &face.transform(), kBottom, {0, -10}, {130, 56});
    AddImage(get, pal::kGreen, "RoundedRect");
    Label(scene, "Text", &get.transform(), kCentre, {0, 0}, {120, 50}, "OPEN", 32);
    chest.getImage = &get;
    Label(scene, "Reward", t, kBottom, {0, -22}, {160, 44}, "+" + std::to_string(data.reward), 34,
          pal::kGem);
    return chest;
}

DailyChests& BuildChestRow(Scene& scene, Transform* parent, const char* name,
                           const std::vector<DailyChestData>& chests, bool weekly,
                           DailyTasksUI& screen) {
    // The row has the bar's width and the same offset of -480 from the top, so the middle of the
    // row is the middle of the bar and the chests' x offsets hold for both.
    GameObject& row = Box(scene, name, parent, kTop, {0, -480}, {kBarWidth, 160});
    DailyChests& component = row.AddComponent<DailyChests>();
    // The component's vector keeps the order of the content; an empty list gives an empty row.
    for (const DailyChestData& data : chests) {
        component.chests.push_back(&BuildChest(scene, &row.transform(), data, weekly, screen));
    }
    return component;
}

// One tab: the reset countdown, the bar with the points star at its start, the list of rows.
GameObject& BuildTaskTab(Scene& scene, Transform* parent, const char* name, Text*& timer,
                         Image*& bar, Transform*& rows, RectTransform** points) {
    GameObject& tab = Fill(scene, name, parent);
    Transform* t = &tab.transform();
    timer = &Label(scene, "Timer", t, kTop, {0, -335}, {800, 60}, "Reset timer 0:00:00", 40,
                   pal::kShadowText);
    bar = &FilledBar(scene, t, "Bar", kTop, {0, -480}, {kBarWidth, 56}, pal::kGold);
    // `points` may be null, and then no star is made: the weekly tab has none. The star's centre
    // is at -480, and with a width of 90 it ends at -435, 25 before the bar starts at -410.
    if (points) {
        GameObject& star = Box(scene, "Points", t, kTop, {-kBarWidth / 2 - 70, -480}, {90, 90});
        AddImage(star, pal::kGold, "Star");
        *points = star.GetComponent<RectTransform>();
    }
    // The list neither scrolls nor clips, so its height limits the rows. Rows are 180 high with
    // gaps of 12: six take 1140 of the 1200, while a seventh would need 1332 and run out of the
    // list.
    GameObject& list = Box(scene, "List", t, kTop, {0, -650}, {1000, 1200});
    list.GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    GameObject& holder = Box(scene, "Rows", &list.transform(), kTop, {0, 0}, {1000, 1200});
    holder.GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    VerticalLayoutGroup& layout = holder.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 12;
    layout.childAlignment = TextAnchor::UpperCenter;
    rows = &holder.transform();
    return tab;
}

}  // namespace

// As with the chapters, this must have run before the tasks screen asks for its first row.
void RegisterTaskTemplates(Container& container) {
    container.RegisterTemplate(DailyTasksUI::kRowTemplate, BuildTaskRow);
}

DailyTasksUI& BuildDailyTasksScreen(Container& c, Transform* menuContent,
                                    const DailyTasksContent& content) {
    Scene& scene = c.GetScene();
    GameObject& self = Fill(scene, "DailyTasksUI", menuContent);
    DailyTasksUI& screen = self.AddComponent<DailyTasksUI>();
    c.BindInstance<IDailyTasksScreen>(screen);
    // The content is handed over before any control is made, so SetContent cannot count on the
    // screen's fields being set.
    screen.SetContent(content);

    GameObject& root = MenuPanelRoot(scene, self);
    screen.root = &root;
    Transform* t = &root.transform();

    screen.backBtn = &PanelBackButton(scene, t);
    Label(scene, "Title", t, kTop, {-80, -110}, {480, 110}, "TASKS", 64, pal::kGold);
    screen.gemsText = &GemCounter(scene, "Gems", t, kTopRight, {-200, -110});
    screen.gemsRect = GemCounterPanel(*screen.gemsText).GetComponent<RectTransform>();

    auto tab = [&](const char* name, float x, const char* caption, Image*& panel, Text*& text,
                   GameObject*& badge, Transform*& pulse) {
        Button& b =
            MakeButton(scene, name, t, kTop, {x, -240}, {440, 110}, caption, pal::kGrey, 52);
        panel = b.gameObject().GetComponent<Image>();
        text = Caption(b);
        badge = &Badge(scene, "Badge", &b.gameObject().transform());
        // The pulse is the transform of the badge itself, so the animation and the switching on
        // and off act on the same object.
        pulse = &badge->transform();
        return &b;
    };
    screen.dailyBtn = tab("DailyTab", -230, "DAILY", screen.dailyBtnPanel, screen.dailyBtnText,
                          screen.dailyTasksNotificationIcon, screen.dailyNotificationRect);
    screen.weeklyBtn = tab("WeeklyTab", 230, "WEEKLY", screen.weeklyBtnPanel, screen.weeklyBtnText,
                           screen.weeklyTasksNotificationIcon, screen.weeklyNotificationRect);

    GameObject& daily =
        BuildTaskTab(scene, t, "Daily", screen.dailiesTimerText, screen.dailyCompletionFillImage,
                     screen.dailyTasksTr, &screen.pointsRect);
    screen.dailyTasksUI = &daily;
    // Looks up the object that BuildTaskTab names "List"; renaming it there would leave this field
    // null. The list is kept apart from the tab so that it can be hidden alone, with the countdown
    // and the bar still showing.
    screen.dailyTasksList =
        daily.transform().Find("List") ? &daily.transform().Find("List")->gameObject() : nullptr;
    GameObject& weekly =
        BuildTaskTab(scene, t, "Weekly", screen.weekliesTimerText, screen.weeklyCompletionFillImage,
                     screen.weeklyTasksTr, nullptr);
    screen.weeklyTasksUI = &weekly;
    // The countdown is hidden on its own, besides the tab: opening the weekly tab does not bring
    // it up, the screen has to switch it on.
    screen.weekliesTimerText->gameObject().SetActive(false);
    weekly.SetActive(false);

    // The day's set fully claimed: the rays, the message and the offer of a second set.
    GameObject& done = Box(scene, "AllDone", &daily.transform(), kTop, {0, -1000}, {960, 760});
    AddImage(done, pal::kPanel, "RoundedRect");
    GameObject& rays = Box(scene, "Lights", &done.transform(), kCentre, {0, 80}, {700, 700});
    AddImage(rays, Color{1, 0.9f, 0.5f, 0.25f}, "SoftGlow");
    screen.backgroundLightsTr = &rays.transform();
    Label(scene, "Title", &done.transform(), kTop, {0, -110}, {900, 100}, "ALL TASKS DONE!", 72,
          pal::kGold);
    Label(scene, "Text", &done.transform(), kCentre, {0, 40}, {860, 140},
          "Watch a video for five more tasks today, 40 gems each.", 44);
    screen.getNewDailiesBtn = &MakeButton(scene, "GetNewDailiesButton", &done.transform(), kBottom,
                                          {0, 140}, {560, 150}, "NEW TASKS", pal::kGreen, 52);
    VideoMark(*screen.getNewDailiesBtn);
    screen.getNewDailiesBtnBackground = screen.getNewDailiesBtn->GetComponent<Image>();
    screen.allDailyTasksCompleteUI = &done;
    done.SetActive(false);

    // The chest rows hang from the root and not from the tabs, so hiding a tab does not hide its
    // chests. Both rows lie on the same spot and neither is hidden here; the screen has to switch
    // them together with the tabs.
    screen.dailyChests =
        &BuildChestRow(scene, t, "DailyChests", content.chests.dailyChests, false, screen);
    screen.weeklyChests =
        &BuildChestRow(scene, t, "WeeklyChests", content.chests.weeklyChests, true, screen);

    // The first visit's explanation of the weekly tasks.
    GameObject& popup = Fill(scene, "FirstTasksPopUp", t);
    // The popup has no component of its own: the screen shows and hides the whole object through
    // the field below. The dim takes touches and so blocks the tabs and chests behind it.
    AddImage(popup, pal::kDim, "White", true);
    GameObject& card = Box(scene, "Card", &popup.transform(), kCentre, {0, 0}, {900, 1000});
    AddImage(card, pal::kPanel, "RoundedRect", true);
    GameObject& popupRays = Box(scene, "Lights", &card.transform(), kCentre, {0, 60}, {760, 760});
    AddImage(popupRays, Color{1, 0.9f, 0.5f, 0.25f}, "SoftGlow");
    screen.backgroundLightsPopUpTr = &popupRays.transform();
    Label(scene, "Title", &card.transform(), kTop, {0, -110}, {860, 110}, "DAILY & WEEKLY TASKS",
          64, pal::kGold);
    Label(scene, "Text", &card.transform(), kCentre, {0, 60}, {800, 420},
          "Play to complete tasks and claim them to fill the bars. Full bars open chests of "
          "gems. Daily tasks change every day at 12:00; your first weekly tasks stay until you "
          "finish them all.",
          44);
    screen.closePopUpBtn = &MakeButton(scene, "CloseButton", &card.transform(), kBottom, {0, 110},
                                       {460, 140}, "GOT IT", pal::kGreen, 60);
    screen.firstTasksPopUp = &popup;
    popup.SetActive(false);

    // The chest's reward: a tap anywhere closes it.
    GameObject& reward = Fill(scene, "ChestReward", t);
    Image& dim = AddImage(reward, pal::kDim, "White", true);
    // The button sits on the full-screen dim itself. The card over it is not made to take touches,
    // unlike the card of the popup above, so a tap on the card falls through to this button.
    screen.chestRewardUI = &reward.AddComponent<Button>();
    screen.chestRewardUI->SetTargetGraphic(&dim);
    GameObject& rewardCard = Box(scene, "Card", &reward.transform(), kCentre, {0, 0}, {760, 560});
    AddImage(rewardCard, pal::kPanel, "RoundedRect");
    // The chest's gems leave from the card's place; the card itself is laid out only once it
    // shows, which is the moment they leave, so they start from a mark that is always there.
    GameObject& from = Box(scene, "ChestRewardFrom", t, kCentre, {0, 0}, {10, 10});
    // Moved to the front of the sibling order, which is the back of the drawing order. It has no
    // image, so it only marks a place: the centre {0, 0}, the same as the card's. Moving the card
    // means moving this mark as well.
    from.transform().SetSiblingIndex(0);
    screen.defaultRect = from.GetComponent<RectTransform>();
    Label(scene, "Title", &rewardCard.transform(), kTop, {0, -90}, {700, 100}, "CHEST OPENED!", 64,
          pal::kGold);
    screen.chestRewardText = &Label(scene, "Gems", &rewardCard.transform(), kCentre, {0, 0},
                                    {600, 150}, "+0", 110, pal::kGem);
    Label(scene, "Hint", &rewardCard.transform(), kBottom, {0, 70}, {600, 60}, "TAP TO CLOSE", 36,
          pal::kShadowText);
    reward.SetActive(false);

    // The fly-ins, over everything.
    for (int i = 0; i < 3; ++i) {
        // Names count from 1 and the vector from 0: "RewardFlyIn1" is entry 0. Each has its own
        // object and component, so one animation does not share its state with another.
        GameObject& fly = Fill(scene, "RewardFlyIn" + std::to_string(i + 1), t);
        screen.dailyWeeklyRewardVfxes.push_back(&fly.AddComponent<DailyWeeklyRewardVFX>());
    }

    root.SetActive(false);
    return screen;
}

}  // namespace bh
