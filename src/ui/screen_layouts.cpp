/*
 * Builds the game's windows as widget trees in code and registers the builders as container
 * templates. A builder calls MakeWindow, hangs its widgets under the content object, stores
 * pointers to the ones the window class has to change later and binds the buttons to that class's
 * methods. Widgets made later lie over earlier siblings, so the order of creation matters. Several
 * widgets share one place on purpose, as alternatives for different modes or results; most are
 * left active here, and the window class picks which to show through the stored pointers.
 */
#include "ui/screen_layouts.h"

#include "platform/container.h"
#include "platform/ui.h"
#include "ui/FlyingsGems.h"
#include "ui/GameOverUI.h"
#include "ui/GamePlayUI.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/MainMenuUI.h"
#include "ui/PlaceholderWindow.h"
#include "ui/RateUsScreen.h"
#include "ui/SecondChanceScreen.h"
#include "ui/SettingsPanel.h"
#include "ui/ShopScreen.h"
#include "ui/screen_type.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

using namespace uikit;
using namespace uikit::anchor;
namespace pal = uikit::palette;

// Calls `method` of the window when the button is clicked, while the window lives.
template <class W>
void Bind(Button& button, W& window, void (W::*method)()) {
    // The callback stays on the button for good, so it holds a handle instead of a reference; a
    // click after the window is gone does nothing.
    Handle<W> h(&window);
    button.onClick.AddForever([h, method] {
        if (W* w = h.Get()) {
            (w->*method)();
        }
    });
}

// The window's root object (named after its type) with its content object stretched over it.
template <class W>
W& MakeWindow(Container& c, Transform* parent, EScreenType type, GameObject*& content) {
    Scene& scene = c.GetScene();
    // Two levels are needed: the component sits on the outer object, while Show and Hide switch
    // only the content below it.
    GameObject& root = Fill(scene, std::string(ScreenTypeName(type)), parent);
    W& window = root.AddComponent<W>();
    // Also the name under which the window's "shown" and "hidden" events are logged, so it has to
    // match the template the builder is registered for.
    window.screenType = type;
    content = &Fill(scene, "Content", &root.transform());
    // Must be set before the window's Awake runs: Awake switches rootView off, and with a null
    // pointer the window would start out visible.
    window.rootView = content;
    // PlayShowAnimation fades through this group and gives up without it.
    content->AddComponent<CanvasGroup>();
    return window;
}

// A dimmed full-screen background that keeps taps from the level behind it.
GameObject& Dim(Scene& scene, Transform* parent, const char* name = "Dim") {
    GameObject& dim = Fill(scene, name, parent);
    AddImage(dim, pal::kDim, "White", true);
    return dim;
}

// A full-screen placeholder panel: its title, what it will hold, and Back.
GameObject& PlaceholderPanel(Scene& scene, Transform* parent, const std::string& name,
                             const std::string& title, Button*& back) {
    GameObject& panel = Dim(scene, parent, name.c_str());
    GameObject& card = Box(scene, "Card", &panel.transform(), kCentre, {0, 0}, {900, 900});
    AddImage(card, pal::kPanel, "RoundedRect", true);
    Label(scene, "Title", &card.transform(), kTop, {0, -130}, {820, 140}, title, 84, pal::kGold);
    Label(scene, "Text", &card.transform(), kCentre, {0, 40}, {780, 260},
          "Coming in a later update", 56, pal::kShadowText);
    // Handed out unbound, since only the caller knows which panel the button closes.
    back = &MakeButton(scene, "BackButton", &card.transform(), kBottom, {0, 150}, {520, 170},
                       "BACK", pal::kBlue, 64);
    // Starts closed; the dimmed background is the panel object itself, so switching it covers the
    // card and the button as well.
    panel.SetActive(false);
    return panel;
}

// A square menu button with a caption and a badge.
// The lock over a button whose screen is not open yet: a dark disc with the lock icon at the
// button's foot (its caption "LOCKED" kept, hidden, for what reads it).
GameObject& Locker(Scene& scene, Button& button) {
    GameObject& locker =
        Box(scene, "Locker", &button.gameObject().transform(), kBottomRight, {-30, 30}, {84, 84});
    AddImage(locker, Color(0.1f, 0.1f, 0.16f, 0.85f), "Circle");
    GameObject& icon = Box(scene, "Icon", &locker.transform(), kCentre, {0, 0}, {58, 58});
    AddImage(icon, Color::White(), "icons/lock");
    Label(scene, "Text", &locker.transform(), kCentre, {0, 0}, {150, 44}, "LOCKED", 28)
        .gameObject()
        .SetActive(false);
    // Returned so that the menu can keep the pointer and switch the lock without touching the
    // button below it.
    return locker;
}

// The badge comes back through the reference, which each call overwrites. A long caption passes a
// smaller font size, as CHALLENGES does with 23 in place of 40.
Button& MenuButton(Scene& scene, Transform* parent, const char* name, Vector2 anchor, Vector2 pos,
                   const char* caption, const Color& color, GameObject*& badge, int fontSize = 40) {
    Button& b = MakeButton(scene, name, parent, anchor, pos, {200, 200}, caption, color, fontSize);
    badge = &Badge(scene, "Badge", &b.gameObject().transform());
    return b;
}

// --- the main menu ----------------------------------------------------------------------------

GameObject& BuildMainMenu(Container& c, Transform* parent, const ScreenContent& content) {
    // Besides drawing the menu, this fills in the pointers MainMenuUI works with, so a widget
    // removed here leaves its pointer unset there.
    Scene& scene = c.GetScene();
    GameObject* root = nullptr;
    MainMenuUI& menu = MakeWindow<MainMenuUI>(c, parent, EScreenType::MainMenuScreen, root);
    Transform* t = &root->transform();
    menu.bottlesSettings = content.bottles;

    // Top bar: settings on the left, the gems on the right, the level number in the middle.
    menu.diamondsValueText = &GemCounter(scene, "Gems", t, kTopRight, {-200, -110});
    // The counter call gives back only its text, so the panel around it is found from that text.
    menu.crystalsPanel = &GemCounterPanel(*menu.diamondsValueText);
    Button& settings = MakeButton(scene, "SettingsButton", t, kTopLeft, {110, -110}, {150, 150},
                                  "SET", pal::kGrey, 44);
    SetIcon(settings, "icons/gear");
    menu.settingsBtn = &settings.gameObject();
    Bind(settings, menu, &MainMenuUI::OnSettingsBtnClick);
    // The game's name stands in the room as its title sign, above the level number.
    menu.levelText = &Label(scene, "Level", t, kTop, {0, -560}, {560, 110}, "LEVEL 1", 84);

    // The settings row that opens to the right of the settings button.
    GameObject& panelRoot = Box(scene, "SettingsPanel", t, kTopLeft, {195, -110}, {500, 150});
    auto& panelRt = *panelRoot.GetComponent<RectTransform>();
    // With the pivot on the left edge, x 195 is where the row begins: the settings button is 150
    // wide around 110 and ends at 185, which leaves a gap of 10.
    panelRt.SetPivot({0, 0.5f});
    SettingsPanel& panel = panelRoot.AddComponent<SettingsPanel>();
    GameObject& bg = Box(scene, "Background", &panelRoot.transform(), kLeft, {0, 0}, {45, 130});
    // The background starts 45 wide, less than one row button. The left pivot holds its left edge
    // still when the width changes, so it grows to the right only.
    bg.GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    AddImage(bg, pal::kPanel, "RoundedRect", true);
    panel.panel = &panelRoot;
    panel.settingsBg = bg.GetComponent<RectTransform>();
    auto rowButton = [&](const char* name, float x, const char* caption, const Color& color) {
        Button& b = MakeButton(scene, name, &panelRoot.transform(), kLeft, {x, 0}, {100, 100},
                               caption, color, 28);
        // Zero width and height keep the button invisible until its scale is raised, even when the
        // row itself is active.
        b.gameObject().transform().SetLocalScale({0, 0, 1});
        return &b;
    };
    // The slots are 110 apart for buttons 100 wide: 70, 180 and 290. Sound and vibration both
    // start at 70, and the CMP and rate-us buttons both at 290.
    Button* sound = rowButton("SoundButton", 70, "SND", pal::kGreen);
    Button* vibro = rowButton("VibroButton", 70, "VIB", pal::kGreen);
    Button* manage = rowButton("ManageConsentButton", 180, "GDPR", pal::kBlue);
    Button* cmp = rowButton("CmpButton", 290, "CMP", pal::kPurple);
    Button* rate = rowButton("RateUsButton", 290, "RATE", pal::kOrange);
    // Off from the start, so the slot it shares with the rate-us button holds one active button.
    cmp->gameObject().SetActive(false);
    panel.soundButton = &sound->gameObject();
    panel.vibroButton = &vibro->gameObject();
    panel.manageConsentButton = &manage->gameObject();
    panel.cmpButton = &cmp->gameObject();
    panel.rateUsButton = &rate->gameObject();
    menu.settingsPanel = &panel;
    menu.soundIconText = Caption(*sound);
    // The sound setting is not read here: the icon starts with the sound-on sprite, and the stored
    // pointer lets the menu change it.
    menu.soundIcon = &SetIcon(*sound, menu.soundOnSprite, 0.7f);
    SetIcon(*vibro, "icons/vibration", 0.7f);
    menu.soundIconGraphic = sound->TargetGraphic();
    Bind(*sound, menu, &MainMenuUI::OnSoundBtnClick);
    Bind(*vibro, menu, &MainMenuUI::OnVibroBtnClick);
    Bind(*manage, menu, &MainMenuUI::OnManageGdprBtnClick);
    Bind(*cmp, menu, &MainMenuUI::OnCMPBtnClick);
    Bind(*rate, menu, &MainMenuUI::OnRateUsBtnClicked);
    // The row is closed until the settings button opens it; its buttons are built and bound
    // already.
    panelRoot.SetActive(false);

    // Left column: the meta screens.
    GameObject* badge = nullptr;
    // Both side columns use the heights 420, 190, -40 and -270. The step of 230 leaves 30 between
    // buttons 200 high, so a new button needs a place outside this grid or a new step.
    Button& dailies =
        MenuButton(scene, t, "DailiesButton", kLeft, {150, 420}, "DAILY", pal::kOrange, badge);
    SetIcon(dailies, "icons/tasks");
    menu.dailiesBtn = &dailies.gameObject();
    // Stored at once, because the next MenuButton call puts another badge into the same variable.
    menu.dailiesNotificationIcon = badge;
    menu.badgeRects.push_back(badge);
    Bind(dailies, menu, &MainMenuUI::OnDailiesBtnClicked);
    Button& challenges = MenuButton(scene, t, "ChallengesButton", kLeft, {150, 190}, "CHALLENGES",
                                    pal::kRed, badge, 23);
    SetIcon(challenges, "icons/challenges");
    menu.challengesBtn = &challenges.gameObject();
    menu.challengesNotificationIcon = badge;
    menu.badgeRects.push_back(badge);
    Bind(challenges, menu, &MainMenuUI::OnChallengesBtnClicked);
    Button& modes =
        MenuButton(scene, t, "GameModesButton", kLeft, {150, -40}, "MODES", pal::kPurple, badge);
    SetIcon(modes, "icons/modes");
    menu.gameModesBtn = &modes.gameObject();
    menu.gameModesNotificationIcon = badge;
    menu.badgeRects.push_back(badge);
    Bind(modes, menu, &MainMenuUI::OnGameModesBtnClicked);
    Button& leaderboard =
        MenuButton(scene, t, "LeaderboardButton", kLeft, {150, -270}, "TOP", pal::kBlue, badge);
    SetIcon(leaderboard, "icons/leaderboard");
    menu.leaderboardBtn = &leaderboard.gameObject();
    menu.leaderboardNotificationIcon = badge;
    menu.badgeRects.push_back(badge);
    // Kept by the menu so the lock can be taken off; the button is bound either way, so its click
    // method still runs while the lock is drawn.
    menu.leaderboardLocker = &Locker(scene, leaderboard);
    Bind(leaderboard, menu, &MainMenuUI::OnLeaderboardBtnClicked);

    // Right column: the shop, the VIP camera, the world switcher.
    GameObject* shopBadge = nullptr;
    Button& shop =
        MenuButton(scene, t, "ShopButton", kRight, {-150, 420}, "SHOP", pal::kGreen, shopBadge);
    SetIcon(shop, "icons/shop");
    // The shop's badge has a pointer of its own and stays out of badgeRects, unlike the badges of
    // the left column and the park.
    menu.enoughMoneyIconRoot = shopBadge;
    Bind(shop, menu, &MainMenuUI::OnShopBtnClick);
    // The two VIP buttons have the same place, size and click method, so they would cover each
    // other if both were active. The menu holds a pointer to each.
    Button& vipOff = MakeButton(scene, "VipOffButton", t, kRight, {-150, 190}, {200, 200},
                                "VIP\nOFF", pal::kGrey, 44);
    Button& vipOn = MakeButton(scene, "VipOnButton", t, kRight, {-150, 190}, {200, 200}, "VIP\nON",
                               pal::kGold, 44);
    // The same icon serves both states; at 55 % opacity it reads as switched off.
    SetIcon(vipOff, "icons/vip_camera").SetColor(Color(1, 1, 1, 0.55f));
    SetIcon(vipOn, "icons/vip_camera");
    menu.vipModeDisabledBtn = &vipOff.gameObject();
    menu.vipModeEnabledBtn = &vipOn.gameObject();
    Bind(vipOff, menu, &MainMenuUI::OnVipModeBtnClick);
    Bind(vipOn, menu, &MainMenuUI::OnVipModeBtnClick);
    // House and park are a pair, bound to GoInside and GoOutside. Each has a thin gold bar near
    // its lower edge, and the menu switches the bars through houseSelected and parkSelected.
    Button& house = MakeButton(scene, "HouseButton", t, kRight, {-150, -40}, {200, 200}, "HOUSE",
                               pal::kBlue, 40);
    SetIcon(house, "icons/house");
    GameObject& houseMark =
        Box(scene, "Selected", &house.gameObject().transform(), kBottom, {0, 14}, {120, 12});
    AddImage(houseMark, pal::kGold);
    menu.houseSelected = &houseMark;
    Bind(house, menu, &MainMenuUI::GoInside);
    GameObject* outsideBadge = nullptr;
    Button& park =
        MenuButton(scene, t, "ParkButton", kRight, {-150, -270}, "PARK", pal::kGreen, outsideBadge);
    SetIcon(park, "icons/park");
    menu.outsideNotificationIcon = outsideBadge;
    menu.badgeRects.push_back(outsideBadge);
    GameObject& parkMark =
        Box(scene, "Selected", &park.gameObject().transform(), kBottom, {0, 14}, {120, 12});
    AddImage(parkMark, pal::kGold);
    menu.parkSelected = &parkMark;
    // Like the leaderboard, the park has a lock over it that the menu can switch.
    menu.goOutsideLocker = &Locker(scene, park);
    Bind(park, menu, &MainMenuUI::GoOutside);

    // The new-bottle marker over the shop.
    GameObject& bottleHint =
        Box(scene, "NewBottle", &shop.gameObject().transform(), kBottom, {0, -40}, {200, 50});
    // The marker is a child of the shop button, so it moves and disappears together with it.
    AddImage(bottleHint, pal::kGold);
    Label(scene, "Text", &bottleHint.transform(), kCentre, {0, 0}, {200, 50}, "NEW!", 32,
          pal::kPanel);
    bottleHint.SetActive(false);
    menu.progressBottleHint = &bottleHint;

    // Play, and the hint that the backdrop starts the level too.
    Button& play =
        MakeButton(scene, "PlayButton", t, kBottom, {0, 420}, {640, 220}, "PLAY", pal::kGreen, 110);
    Bind(play, menu, &MainMenuUI::OnPlayClick);
    // Only a label: no tap area is made here for the backdrop, unlike in BuildGameOver.
    Label(scene, "TapHint", t, kBottom, {0, 250}, {900, 80}, "OR TAP ANYWHERE TO KICK", 44,
          pal::kShadowText);
    // Between the two button columns, wrapped when it is long.
    Text& hint = Label(scene, "Hint", t, kCentre, {0, 260}, {540, 160}, "", 56, pal::kGold);
    // Empty and off until there is something to say. The columns reach 250 in from each side, so
    // on a canvas 1080 wide they leave 580, and the box of 540 fits between them.
    hint.gameObject().SetActive(false);
    menu.hint = &hint;

    // The screens of later updates.
    const char* titles[MainMenuUI::kPanelCount] = {"DAILY TASKS", "CHALLENGES", "GAME MODES",
                                                   "LEADERBOARD"};
    // Both arrays are read with the number of a MainMenuUI::Panel, since the loop casts i to that
    // type. Their order has to follow the enum, and a new panel needs an entry in each.
    const char* names[MainMenuUI::kPanelCount] = {"DailyTasksPanel", "ChallengesPanel",
                                                  "GameModesPanel", "LeaderboardPanel"};
    for (int i = 0; i < MainMenuUI::kPanelCount; ++i) {
        // With a menuPanels builder these three get no placeholder and their entries in
        // menu.panels are not set here; without one, each panel gets a placeholder.
        if ((MainMenuUI::Panel(i) == MainMenuUI::Panel::Challenges ||
             MainMenuUI::Panel(i) == MainMenuUI::Panel::GameModes ||
             MainMenuUI::Panel(i) == MainMenuUI::Panel::Leaderboard) &&
            content.menuPanels) {
            continue;  // the challenges, game-modes and leaderboard screens are meta panels
        }
        Button* back = nullptr;
        menu.panels[size_t(i)] = &PlaceholderPanel(scene, t, names[i], titles[i], back);
        // Bind takes only methods without arguments, and TogglePanel needs the panel and the new
        // state, so the same handle check is written out here. The index is captured by value and
        // stays right after the loop moves on.
        Handle<MainMenuUI> h(&menu);
        back->onClick.AddForever([h, i] {
            if (MainMenuUI* m = h.Get()) {
                m->TogglePanel(MainMenuUI::Panel(i), false);
            }
        });
    }
    // Comes last, so panels added under this parent lie over the menu's own widgets. They are part
    // of the content and are hidden along with the menu.
    if (content.menuPanels) {
        content.menuPanels(c, t);
    }
    // The template hands back the outer object that carries the window component; root is only the
    // content inside it. The other builders here do the same.
    return root->transform().Parent()->gameObject();
}

// --- the HUD ----------------------------------------------------------------------------------

GameObject& BuildHud(Container& c, Transform* parent) {
    // The HUD holds the widgets of every mode at once. Many of them overlap, and GamePlayUI gets a
    // pointer to each group so that it can show the ones its mode needs.
    Scene& scene = c.GetScene();
    GameObject* root = nullptr;
    GamePlayUI& hud = MakeWindow<GamePlayUI>(c, parent, EScreenType::Gameplay, root);
    hud.animateShow = false;  // the HUD is simply there when play starts
    Transform* t = &root->transform();

    // The level number and the progress bar between the current and the next level.
    GameObject& levelNumber = Box(scene, "LevelNumber", t, kTop, {0, -130}, {600, 100});
    hud.levelNumber = &levelNumber;
    hud.levelNumberText =
        &Label(scene, "Text", &levelNumber.transform(), kCentre, {0, 0}, {600, 100}, "LEVEL 1", 72);
    GameObject& progress = Box(scene, "Progress", t, kTop, {0, -250}, {860, 110});
    hud.progressBlockObj = &progress;
    // The bar ends 310 from the centre and the circles begin at 370 - 55 = 315, so 5 is left on
    // each side. Widening the bar means moving both circles.
    GameObject& bar = Box(scene, "Bar", &progress.transform(), kCentre, {0, 0}, {620, 40});
    AddImage(bar, pal::kPanel);
    GameObject& fill = Box(scene, "Fill", &bar.transform(), kCentre, {0, 0}, {600, 26});
    Image& fillImage = AddImage(fill, pal::kGreen, "White");
    // Progress is shown by the fill amount, from 0 to 1, and not by resizing: 0.25 draws the first
    // 150 of the 600 units. It starts empty.
    fillImage.SetType(ImageType::Filled);
    fillImage.SetFillMethod(FillMethod::Horizontal);
    fillImage.SetFillAmount(0);
    hud.progressFill = &fillImage;
    // Makes one of the circles at the ends of the bar and returns its label, the only part that
    // changes later.
    auto levelCircle = [&](const char* name, float x, const Color& color) {
        GameObject& circle = Box(scene, name, &progress.transform(), kCentre, {x, 0}, {110, 110});
        AddImage(circle, color, "Circle");
        return &Label(scene, "Text", &circle.transform(), kCentre, {0, 0}, {96, 80}, "1", 52);
    };
    hud.labelA = levelCircle("Current", -370, pal::kGreen);
    hud.labelB = levelCircle("Next", 370, pal::kGrey);
    GameObject& towerIcon =
        Box(scene, "TowerJumpIcon", &progress.transform(), kCentre, {-370, 80}, {60, 60});
    AddImage(towerIcon, Color::White(), "icons/tower");
    // Placed 80 above the current-level circle and hidden at first. As a child of the progress
    // block it also vanishes when the block is switched off.
    towerIcon.SetActive(false);
    hud.towerJumpIcon = &towerIcon;

    // Challenges and boss levels: the id, the timer and the jumps.
    GameObject& challengeIcon = Box(scene, "ChallengeIcon", t, kTop, {-330, -130}, {80, 80});
    AddImage(challengeIcon, Color::White(), "icons/challenges");
    // The icon and the challenge id stand at the height of the level number, so the two titles
    // exclude each other. Neither is switched off here.
    hud.challengeIcon = &challengeIcon;
    hud.challengeIdText =
        &Label(scene, "ChallengeId", t, kTop, {40, -130}, {620, 100}, "CHALLENGE #1", 64);
    GameObject& challengesUI = Box(scene, "Challenges", t, kTop, {0, -390}, {900, 120});
    // Holds the timer and the jumps side by side: centres at -220 and 220 with a width of 420
    // leave 20 between them. Each half has its own pointer and can be shown alone.
    hud.challengesUIObj = &challengesUI;
    GameObject& timer =
        Box(scene, "Timer", &challengesUI.transform(), kCentre, {-220, 0}, {420, 110});
    AddImage(timer, pal::kPanel);
    hud.currentTimeText =
        &Label(scene, "Current", &timer.transform(), kCentre, {0, 16}, {400, 60}, "00:00:00", 48);
    hud.targetTimeText = &Label(scene, "Target", &timer.transform(), kCentre, {0, -30}, {400, 40},
                                "00:00:00", 32, pal::kShadowText);
    hud.challengesTimer = &timer;
    GameObject& jumps =
        Box(scene, "Jumps", &challengesUI.transform(), kCentre, {220, 0}, {420, 110});
    AddImage(jumps, pal::kPanel);
    hud.jumpsText =
        &Label(scene, "Text", &jumps.transform(), kCentre, {0, 0}, {400, 90}, "0 / 0", 56);
    hud.challengesJumps = &jumps;

    // Endless: the distance and the hearts; tower jump: the stars.
    GameObject& distance = Box(scene, "EndlessDistance", t, kTop, {0, -150}, {600, 120});
    // The distance and the hearts lie where the level number and the progress bar are, and the
    // star row lies where the challenge block is. These rows are alternatives, so a mode that
    // shows one has to hide the other.
    hud.endlessDistanceCounter = &distance;
    hud.endlessDistanceText =
        &Label(scene, "Text", &distance.transform(), kCentre, {0, 0}, {600, 120}, "0 m", 96);
    GameObject& hearts = Box(scene, "Hearts", t, kTop, {0, -270}, {360, 100});
    hud.endlessHealthRow = &hearts;
    // The factor i - 1 centres the three: x is -110, 0 and 110, which leaves 20 between hearts 90
    // wide. They are stored from left to right, so index 0 is the leftmost; the stars below follow
    // the same pattern.
    for (int i = 0; i < 3; ++i) {
        GameObject& heart = Box(scene, "Heart" + std::to_string(i), &hearts.transform(), kCentre,
                                {float(i - 1) * 110, 0}, {90, 90});
        hud.hearts.push_back(&AddImage(heart, pal::kRed, "Heart"));
    }
    GameObject& stars = Box(scene, "Stars", t, kTop, {0, -390}, {360, 100});
    hud.towerJumpStarsRow = &stars;
    for (int i = 0; i < 3; ++i) {
        GameObject& star = Box(scene, "Star" + std::to_string(i), &stars.transform(), kCentre,
                               {float(i - 1) * 110, 0}, {90, 90});
        hud.towerJumpStars.stars.push_back(&AddImage(star, pal::kGold, "Star"));
    }
    // Only the level number and the progress bar belong to this group; the challenge, endless and
    // star widgets are reached through their own pointers.
    hud.UIToggleObjects = {&levelNumber, &progress};
    return root->transform().Parent()->gameObject();
}

// --- the second chance ------------------------------------------------------------------------

GameObject& BuildSecondChance(Container& c, Transform* parent) {
    // Serves both kinds of run: a level shows its percentage and an endless run its distance,
    // using the same places on the screen.
    Scene& scene = c.GetScene();
    GameObject* root = nullptr;
    SecondChanceScreen& w =
        MakeWindow<SecondChanceScreen>(c, parent, EScreenType::SecondChanceScreen, root);
    Transform* t = &root->transform();
    Dim(scene, t);
    w.diamondsValueText = &GemCounter(scene, "Gems", t, kTopRight, {-200, -110});
    w.completedText =
        &Label(scene, "Completed", t, kTop, {0, -330}, {900, 120}, "COMPLETED", 96, pal::kGold);
    w.completePercentText = &Label(scene, "Percent", t, kTop, {0, -470}, {700, 140}, "0%", 130);
    w.failReasonText =
        &Label(scene, "FailReason", t, kTop, {0, -600}, {900, 90}, "", 64, pal::kRed);
    // Has the same place as the percentage, and the personal best below has that of the fail
    // reason. One of each pair has to be hidden or the texts run into each other.
    w.traveledDistanceText = &Label(scene, "Distance", t, kTop, {0, -470}, {700, 140}, "0 m", 120);
    GameObject& best = Box(scene, "PersonalBest", t, kTop, {0, -600}, {700, 90});
    w.personalBestObj = &best;
    w.personalBestText =
        &Label(scene, "Text", &best.transform(), kCentre, {0, 0}, {700, 90}, "0 m", 56);

    GameObject& offer = Box(scene, "SecondChance", t, kCentre, {0, -60}, {800, 820});
    // Groups the title, the countdown ring and the revive button, so the whole offer can be taken
    // away in one step.
    w.secondChanceRoot = &offer;
    Label(scene, "Title", &offer.transform(), kTop, {0, -40}, {800, 110}, "SECOND CHANCE?", 84);
    GameObject& ring = Box(scene, "Ring", &offer.transform(), kCentre, {0, 90}, {380, 380});
    AddImage(ring, pal::kPanel, "Circle");
    GameObject& ringFill = Box(scene, "Fill", &ring.transform(), kCentre, {0, 0}, {380, 380});
    Image& ringImage = AddImage(ringFill, pal::kGreen, "Ring");
    // The green ring lies exactly over the dark disc and is drawn as a part of a circle, so the
    // countdown needs only a new fill amount. None is set here, unlike for the progress bar of the
    // HUD.
    ringImage.SetType(ImageType::Filled);
    ringImage.SetFillMethod(FillMethod::Radial360);
    ringImage.SetFillOrigin(2);
    w.secondChanceTimeImage = &ringImage;
    // Made after the ring's fill, so the number stays readable on top of it. The "3" is only
    // starting text.
    w.counterText =
        &Label(scene, "Counter", &ring.transform(), kCentre, {0, 0}, {300, 200}, "3", 170);
    Button& revive = MakeButton(scene, "ReviveButton", &offer.transform(), kBottom, {0, 110},
                                {640, 190}, "REVIVE", pal::kGreen, 72);
    VideoMark(revive);
    Bind(revive, w, &SecondChanceScreen::OnSecondChanceClick);
    Button& noThanks = MakeButton(scene, "NoThanksButton", t, kBottom, {0, 260}, {520, 140},
                                  "NO THANKS", pal::kGrey, 56);
    // A child of the content and not of the offer, so switching the offer off does not take this
    // button with it. It has its own pointer for that reason.
    w.noThanksBtn = &noThanks.gameObject();
    Bind(noThanks, w, &SecondChanceScreen::OnNoThanksBtnClick);
    return root->transform().Parent()->gameObject();
}

// --- the game over ----------------------------------------------------------------------------

GameObject& Popup(Scene& scene, Transform* parent, const char* name) {
    GameObject& popup = Dim(scene, parent, name);
    // BuildGameOver finds this object by the name "Card", so a new name has to be changed there as
    // well.
    GameObject& card = Box(scene, "Card", &popup.transform(), kCentre, {0, 0}, {940, 1100});
    // Opaque: what the window shows behind the popup (the gem reward) must not show through.
    Color opaque = pal::kPanel;
    // Only the local copy is made opaque; the palette colour keeps its own alpha for the other
    // panels.
    opaque.a = 1;
    AddImage(card, opaque, "RoundedRect", true);
    // What is returned is the dimmed background, not the card, so activating it brings up the
    // whole popup. The callers go on adding widgets while it is off.
    popup.SetActive(false);
    return popup;
}

GameObject& BuildGameOver(Container& c, Transform* parent, const ScreenContent& content) {
    // One window covers every result: won, failed, challenge, endless and tower jump. As in the
    // HUD, the widgets for them overlap, and GameOverUI chooses among them.
    Scene& scene = c.GetScene();
    GameObject* root = nullptr;
    GameOverUI& w = MakeWindow<GameOverUI>(c, parent, EScreenType::GameOverScreen, root);
    Transform* t = &root->transform();
    // The data comes from the content given at registration, so the window has it before any of
    // its own methods run.
    w.bottlesSettings = content.bottles;
    w.challengeDatas = content.challenges;
    w.firstTowerJumpData = content.firstTowerJump;

    // A tap anywhere on the screen continues: the dimmed background is that button.
    GameObject& tapArea = Fill(scene, "TapArea", t);
    // Made first, so it lies behind the widgets that follow and a tap on one of the buttons goes
    // to that button. Dim is not used, because the button needs the image itself as its target.
    Image& tapImage = AddImage(tapArea, pal::kDim, "White", true);
    Button& tap = tapArea.AddComponent<Button>();
    tap.SetTargetGraphic(&tapImage);
    // White leaves the colour as it is; a darker pressed colour would make the whole screen
    // flicker at each tap.
    tap.pressedColor = Color::White();
    Bind(tap, w, &GameOverUI::OnScreenClick);

    GameObject& lights = Box(scene, "Lights", t, kTop, {0, -640}, {900, 900});
    AddImage(lights, Color{1, 0.9f, 0.5f, 0.18f}, "SoftGlow");
    w.lightsTr = &lights.transform();
    GameObject& total = Box(scene, "TotalGems", t, kTopRight, {-200, -110}, {330, 110});
    // The counter sits in a box of its own, which can be switched as a whole and is also where the
    // flying gems at the end of this function are sent.
    w.totalGems = &total;
    w.diamondsValueText = &GemCounter(scene, "Gems", &total.transform(), kCentre, {0, 0});
    w.txtHeader = &Label(scene, "Header", t, kTop, {0, -360}, {1000, 150}, "LEVEL COMPLETED!", 100,
                         pal::kGold);
    GameObject& gems = Box(scene, "Earned", t, kTop, {0, -560}, {600, 160});
    w.gems = &gems;
    GameObject& gemIcon = Box(scene, "Icon", &gems.transform(), kCentre, {-170, 0}, {120, 120});
    AddImage(gemIcon, pal::kGem, "Diamond");
    // Left-aligned, so the amount starts right beside the icon however many digits it has: the
    // icon ends at -110 and the text box begins at -100.
    w.gemsLabel = &Label(scene, "Value", &gems.transform(), kCentre, {80, 0}, {360, 150}, "+0", 120,
                         pal::kText, TextAnchor::MiddleLeft);

    GameObject& timeRecord = Box(scene, "TimeRecord", t, kTop, {-220, -760}, {420, 120});
    AddImage(timeRecord, pal::kPanel);
    w.newRecordTimeText =
        &Label(scene, "Text", &timeRecord.transform(), kCentre, {0, 0}, {400, 100}, "00:00:00", 56);
    // The time and jump records have separate pointers, as a run may beat just one of them. At
    // -220 and 220 with a width of 420 they leave 20 between them.
    w.timeRecord = &timeRecord;
    GameObject& jumpRecord = Box(scene, "JumpRecord", t, kTop, {220, -760}, {420, 120});
    AddImage(jumpRecord, pal::kPanel);
    w.newRecordJumpText =
        &Label(scene, "Text", &jumpRecord.transform(), kCentre, {0, 0}, {400, 100}, "0/0", 56);
    w.jumpRecord = &jumpRecord;
    // The records, the fail reason, the new location, the endless distance and the stars all lie
    // around 760 to 780 below the top. They belong to different results, and none is hidden here,
    // so a result that shows one has to switch off the others.
    w.failReasonText =
        &Label(scene, "FailReason", t, kTop, {0, -760}, {900, 100}, "", 72, pal::kRed);

    GameObject& location = Box(scene, "NewLocation", t, kTop, {0, -780}, {900, 160});
    w.newLocationObj = &location;
    // Two lines of 70 fit into the box of 160: this one is centred 40 below its top and the next
    // 110 below.
    w.untilNewLocationText = &Label(scene, "Until", &location.transform(), kTop, {0, -40},
                                    {900, 70}, "", 52, pal::kGold);
    w.newLocationText = &Label(scene, "Location", &location.transform(), kTop, {0, -110}, {900, 70},
                               "", 52, pal::kGold);

    GameObject& distance = Box(scene, "EndlessDistance", t, kTop, {0, -760}, {800, 130});
    w.endlessDistanceObj = &distance;
    w.endlessTravelledDistance =
        &Label(scene, "Text", &distance.transform(), kCentre, {0, 0}, {800, 130}, "0 m", 110);
    GameObject& best = Box(scene, "PersonalBest", t, kTop, {0, -900}, {800, 90});
    w.personalBestObj = &best;
    Label(scene, "Caption", &best.transform(), kCentre, {-130, 0}, {400, 90}, "BEST", 56,
          pal::kShadowText);
    w.personalBestText =
        &Label(scene, "Text", &best.transform(), kCentre, {130, 0}, {400, 90}, "0m", 56);

    GameObject& stars = Box(scene, "Stars", t, kTop, {0, -760}, {420, 130});
    w.towerJumpStarsRow = &stars;
    // The same centring as in the HUD with larger stars: x is -135, 0 and 135, and a width of 120
    // leaves 15 between them.
    for (int i = 0; i < 3; ++i) {
        GameObject& star = Box(scene, "Star" + std::to_string(i), &stars.transform(), kCentre,
                               {float(i - 1) * 135, 0}, {120, 120});
        w.towerJumpStars.stars.push_back(&AddImage(star, pal::kGold, "Star"));
    }

    // The amount in the caption is written out, while the flying gems take theirs from
    // GameOverUI::kExtraRewardGems, so a new value there needs a new caption here.
    Button& reward = MakeButton(scene, "RewardButton", t, kBottom, {0, 620}, {680, 180},
                                "+100 GEMS", pal::kOrange, 64);
    VideoMark(reward);
    w.btnReward = &reward.gameObject();
    Bind(reward, w, &GameOverUI::OnRewardCollect);
    // Stands exactly where the gem reward button is, so the two offers exclude each other.
    Button& star = MakeButton(scene, "GetStarButton", t, kBottom, {0, 620}, {680, 180}, "+1 STAR",
                              pal::kOrange, 64);
    VideoMark(star);
    w.getStarBtn = &star.gameObject();
    Bind(star, w, &GameOverUI::OnGetStarBtnClicked);

    GameObject& skip = Box(scene, "Skip", t, kBottom, {0, 400}, {1000, 360});
    // The question and both buttons hang on this one object, so the skip offer appears and goes as
    // a whole.
    w.skipBtns = &skip;
    Label(scene, "Text", &skip.transform(), kTop, {0, -40}, {1000, 80}, "STUCK? SKIP THIS LEVEL",
          52, pal::kShadowText);
    Button& skipBtn = MakeButton(scene, "SkipButton", &skip.transform(), kBottom, {-250, 70},
                                 {440, 170}, "SKIP", pal::kGreen, 68);
    Bind(skipBtn, w, &GameOverUI::OnSkipBtnClicked);
    Button& replay = MakeButton(scene, "ReplayButton", &skip.transform(), kBottom, {250, 70},
                                {440, 170}, "REPLAY", pal::kBlue, 68);
    Bind(replay, w, &GameOverUI::OnReplayBtnClicked);

    GameObject& tapHint = Box(scene, "TapToContinue", t, kBottom, {0, 240}, {900, 100});
    Label(scene, "Text", &tapHint.transform(), kCentre, {0, 0}, {900, 100}, "TAP TO CONTINUE", 64);
    // Only a label: the tap itself is taken by the full-screen button made at the start of this
    // function.
    w.tapToContinueObj = &tapHint;
    GameObject& tapNext = Box(scene, "TapToPlayNext", t, kBottom, {0, 240}, {900, 100});
    w.tapToPlayNextObj = &tapNext;
    w.UIToggleObjects = {&lights};

    // The challenge-unlocked popup.
    GameObject& challengePopup = Popup(scene, t, "ChallengeUnlocked");
    // Popup returns the background, so the card is looked up by name; widgets placed on the card
    // use its edges as anchors.
    Transform* card = challengePopup.transform().Find("Card");
    w.challengeUnlockedObj = &challengePopup;
    Label(scene, "Title", card, kTop, {0, -110}, {880, 120}, "NEW CHALLENGE!", 88, pal::kGold);
    w.challengeNumberText =
        &Label(scene, "Number", card, kTop, {0, -240}, {880, 100}, "CHALLENGE #01", 64);
    // The factor i * 2 - 1 gives -1 and 1, so the bottles stand at -220 and 220 with 60 between
    // them. The labels are stored left first, in step with the names Bottle1 and Bottle2.
    for (int i = 0; i < 2; ++i) {
        GameObject& bottle = Box(scene, "Bottle" + std::to_string(i + 1), card, kCentre,
                                 {float(i * 2 - 1) * 220, 60}, {380, 300});
        AddImage(bottle, pal::kBlue);
        w.bottleLabels.push_back(
            &Label(scene, "Name", &bottle.transform(), kCentre, {0, 0}, {360, 260}, "", 40));
    }
    Button& playNow = MakeButton(scene, "PlayNowButton", card, kBottom, {0, 280}, {600, 170},
                                 "PLAY NOW", pal::kGreen, 68);
    Bind(playNow, w, &GameOverUI::OnPlayNowBtnClicked);
    Button& later = MakeButton(scene, "MaybeLaterButton", card, kBottom, {0, 100}, {480, 130},
                               "MAYBE LATER", pal::kGrey, 52);
    // Kept apart from the popup, so the window can switch this button while the play button stays.
    w.maybeLaterBtn = &later.gameObject();
    Bind(later, w, &GameOverUI::OnMaybeLaterBtnClicked);

    // The game-mode-unlocked popup.
    GameObject& modePopup = Popup(scene, t, "GameModeUnlocked");
    Transform* modeCard = modePopup.transform().Find("Card");
    w.gameModeUnlockedObj = &modePopup;
    // Narrower than the card, so the BACK button in its top-left corner stands beside it.
    w.gameModeTitle = &Label(scene, "Title", modeCard, kTop, {0, -110}, {620, 120},
                             "NEW MODE UNLOCKED!", 80, pal::kGold);
    GameObject& endless = Box(scene, "EndlessImage", modeCard, kCentre, {0, 80}, {600, 380});
    AddImage(endless, pal::kPurple);
    Label(scene, "Text", &endless.transform(), kCentre, {0, 0}, {560, 200}, "ENDLESS", 88);
    // The endless and tower jump pictures have the same place and size on the card. The tower jump
    // one is made later and would cover this one if both were active.
    w.endlessImage = &endless;
    GameObject& tower = Box(scene, "TowerJumpImage", modeCard, kCentre, {0, 80}, {600, 380});
    AddImage(tower, pal::kOrange);
    Label(scene, "Text", &tower.transform(), kCentre, {0, 0}, {560, 200}, "TOWER JUMP", 88);
    w.towerJumpImage = &tower;
    Button& playMode = MakeButton(scene, "PlayButton", modeCard, kBottom, {0, 280}, {600, 170},
                                  "PLAY", pal::kGreen, 72);
    Bind(playMode, w, &GameOverUI::OnPlayGameModeBtnClicked);
    Button& modeLater = MakeButton(scene, "MaybeLaterButton", modeCard, kBottom, {0, 100},
                                   {480, 130}, "MAYBE LATER", pal::kGrey, 52);
    w.gameModeMaybeLaterBtn = &modeLater.gameObject();
    Bind(modeLater, w, &GameOverUI::OnMaybeLaterGameModeBtnClicked);
    // The button spans 30 to 150 from the left edge of the card. The card is 940 wide and the
    // title 620, so the title begins at 160 and clears the button by 10.
    Button& back = MakeButton(scene, "BackButton", modeCard, kTopLeft, {90, -60}, {120, 90}, "BACK",
                              pal::kGrey, 32);
    SetIcon(back, "icons/back", 0.8f);
    Bind(back, w, &GameOverUI::OnMaybeLaterBtnClicked);
    // The extra gems fly from the reward button to the gem total, over everything else.
    w.flyingGems = &BuildFlyingGems(scene, t, &reward.gameObject(), &total,
                                    "+" + std::to_string(GameOverUI::kExtraRewardGems));
    // The flying gems were the last thing added, which keeps them over the popups too; new widgets
    // belong before them.
    return root->transform().Parent()->gameObject();
}

// --- placeholders and the waiting overlay -----------------------------------------------------

GameObject& BuildWaiting(Container& c, Transform* parent) {
    // The overlay has no button and keeps no pointers, so the player cannot close it; it goes away
    // only when the code hides it. Its dimmed background holds taps back in the meantime.
    Scene& scene = c.GetScene();
    GameObject* root = nullptr;
    MakeWindow<PlaceholderWindow>(c, parent, EScreenType::WaitingScreen, root);
    Dim(scene, &root->transform());
    Label(scene, "Text", &root->transform(), kCentre, {0, 0}, {900, 140}, "PLEASE WAIT...", 80);
    return root->transform().Parent()->gameObject();
}

}  // namespace

// Has to run before the first window is created, because a window can be built only from a
// template that is already registered. Each name comes from ScreenTemplateName, the same function
// the screen manager uses for its lookup, so the two cannot drift apart.
void RegisterScreenTemplates(Container& container, const ScreenContent& content) {
    container.RegisterTemplate(ScreenTemplateName(EScreenType::MainMenuScreen),
                               [content](Container& c, Transform* parent) -> GameObject& {
                                   // The content is captured by copy, since the window is built on
                                   // first use, after this function has returned. Whatever the
                                   // content merely points to must still exist by then.
                                   return BuildMainMenu(c, parent, content);
                               });
    // Builders that need no content already have the signature of a template and are passed
    // directly; the others are wrapped in a lambda that adds it.
    container.RegisterTemplate(ScreenTemplateName(EScreenType::Gameplay), BuildHud);
    container.RegisterTemplate(ScreenTemplateName(EScreenType::SecondChanceScreen),
                               BuildSecondChance);
    container.RegisterTemplate(ScreenTemplateName(EScreenType::GameOverScreen),
                               [content](Container& c, Transform* parent) -> GameObject& {
                                   return BuildGameOver(c, parent, content);
                               });
    container.RegisterTemplate(ScreenTemplateName(EScreenType::ShopScreen),
                               [content](Container& c, Transform* parent) -> GameObject& {
                                   // Only the bottles are passed on, the same ones the main menu
                                   // and the game-over window are given.
                                   return BuildShopScreen(c, parent, content.bottles);
                               });
    container.RegisterTemplate(ScreenTemplateName(EScreenType::RateUsScreen), BuildRateUsScreen);
    // No screen type opens the level-complete window; the template is there for one that would.
    container.RegisterTemplate(
        kLevelCompleteTemplate, [content](Container& c, Transform* parent) -> GameObject& {
            return BuildLevelCompleteScreen(c, parent, content.rewardMultipliers);
        });
    // Registered like the others, though the waiting window is created under a root of its own and
    // not under that of the screens.
    container.RegisterTemplate(ScreenTemplateName(EScreenType::WaitingScreen), BuildWaiting);
}

}  // namespace bh
