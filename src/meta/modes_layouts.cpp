// The layouts of the game-modes menu (with its tower-jump level list and reward) and of the two
// tutorial overlays; declared in meta_layouts.h.
#include "meta/DoubleJumpTutorial.h"
#include "meta/GameModeItem.h"
#include "meta/GameModesUI.h"
#include "meta/TowerJumpLevelItem.h"
#include "meta/TowerJumpTutorial.h"
#include "meta/TutorialHooks.h"
#include "meta/meta_layouts.h"
#include "platform/container.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

using namespace uikit;
using namespace uikit::anchor;
namespace pal = uikit::palette;

// The mode cards and the level cards are both built in this colour, so they look locked until
// their item recolours backImage or backgroundImage.
constexpr Color kCardLocked{0.17f, 0.18f, 0.25f, 1};
// The star images start in this colour, and StarRow also hands it to each StarItem as
// starOffColor, so the unlit look is set in one place.
constexpr Color kStarOff{0.2f, 0.22f, 0.32f, 1};

// A bottle drawn from rounded boxes (body, shoulder, neck, cap), centred in `parent`.
GameObject& RewardBottle(Scene& scene, const char* name, Transform* parent, Vector2 pos,
                         float scale) {
    // Sizes and offsets are multiplied by `scale`, so the proportions hold: 0.62 gives a box of
    // 99.2 by 204.6 units. A caller that also lists the bottle in rewardBottles gives the same
    // scale there, and the two numbers have to be changed together.
    GameObject& bottle = Box(scene, name, parent, kCentre, pos, {160 * scale, 330 * scale});
    AddImage(Box(scene, "Glow", &bottle.transform(), kCentre, {0, 0}, {300 * scale, 380 * scale}),
             Color{1, 0.9f, 0.5f, 0.35f}, "SoftGlow");
    // The drawn bottle stands in until the panel puts the skin's model in its place.
    GameObject& picture = Fill(scene, "Picture", &bottle.transform());
    // The drawn parts hang under Picture while the glow hangs under the bottle itself, so
    // replacing or hiding Picture leaves the glow in place.
    Transform* t = &picture.transform();
    const Color glass{0.62f, 0.36f, 0.95f, 1};
    // Offsets go from the bottom edge to the centre of a part. At scale 1 the body covers 10 to
    // 210, the neck 210 to 300 and the cap 288 to 322, which stays inside the height of 330; a
    // change to one part means moving those above it.
    AddImage(Box(scene, "Body", t, kBottom, {0, 110 * scale}, {150 * scale, 200 * scale}), glass);
    AddImage(Box(scene, "Band", t, kBottom, {0, 150 * scale}, {150 * scale, 60 * scale}),
             pal::kGold, "White");
    AddImage(Box(scene, "Neck", t, kBottom, {0, 255 * scale}, {60 * scale, 90 * scale}), glass);
    AddImage(Box(scene, "Cap", t, kBottom, {0, 305 * scale}, {72 * scale, 34 * scale}), pal::kGold);
    return bottle;
}

// A row of three stars centred at `pos` of `parent`.
GameObject& StarRow(Scene& scene, Transform* parent, Vector2 anchor, Vector2 pos, float size,
                    StarItems& stars) {
    // Stars are 1.1 sizes apart and the row is 3.3 sizes wide, so the outer ones stay inside. With
    // size 64 they stand at x -70.4, 0 and 70.4, the middle one raised by 7.68.
    GameObject& row = Box(scene, "Stars", parent, anchor, pos, {size * 3.3f, size});
    for (int k = 0; k < 3; ++k) {
        GameObject& star =
            Box(scene, "Star" + std::to_string(k + 1), &row.transform(), kCentre,
                {(float(k) - 1) * size * 1.1f, k == 1 ? size * 0.12f : 0}, {size, size});
        StarItem item;
        item.starImage = &AddImage(star, kStarOff, "Star");
        item.starOffColor = kStarOff;
        // Stars are appended from left to right, so the index in the list is the position in the
        // row. The list is not emptied first, so a second call for the same item would give it six
        // entries.
        stars.stars.push_back(item);
    }
    return row;
}

// The art of a mode card: a tower of alternating boards with a star, or a run of rooms.
void ModeArt(Scene& scene, GameObject& art, GameMode mode) {
    Transform* t = &art.transform();
    // Any mode other than TowerJump gets the run of rooms, so a new mode needs a branch of its own
    // here to look different.
    if (mode == GameMode::TowerJump) {
        for (int i = 0; i < 4; ++i) {
            // Boards swap sides as they rise: x is -90, 90, -90, 90 at y 20, 82, 144 and 206.
            AddImage(Box(scene, "Board" + std::to_string(i), t, kBottom,
                         {(i % 2 ? 90.0f : -90.0f), 20.0f + float(i) * 62.0f}, {170, 22}),
                     Color{0.75f, 0.55f, 0.35f, 1});
        }
        // The star sits on the top board, inside the art's box, clear of the line above it.
        AddImage(Box(scene, "Star", t, kBottom, {90, 250}, {70, 70}), pal::kGold, "Star");
        // The bottle stands exactly on the lowest board: that board's top is at 20 + 11 = 31, and
        // the bottle's foot is at 68 - 37 = 31.
        AddImage(Box(scene, "Bottle", t, kBottom, {-90, 68}, {34, 74}), pal::kGreen);
    } else {
        for (int i = 0; i < 4; ++i) {
            AddImage(Box(scene, "Room" + std::to_string(i), t, kBottom,
                         {-240.0f + float(i) * 130.0f, 40.0f + float(i % 2) * 40.0f}, {110, 26}),
                     Color{0.75f, 0.55f, 0.35f, 1});
        }
        AddImage(Box(scene, "Arrow", t, kBottom, {250, 150}, {110, 90}), pal::kGold, "Arrow");
        // Here too the foot meets the first room's top: 90 - 37 = 53 and 40 + 13 = 53. Moving
        // either box without the other leaves the bottle floating or sunk.
        AddImage(Box(scene, "Bottle", t, kBottom, {-240, 90}, {34, 74}), pal::kGreen);
    }
}

// Builds a card in its locked state: dark back, lock and level text showing, art hidden, button
// not interactable. The parts that change on unlocking are stored in the item, so they can be
// reached without searching the scene by name.
GameModeItem& ModeCard(Scene& scene, Transform* parent, const char* name, Vector2 pos,
                       GameMode mode, const char* title, const char* line, int unlockLevel) {
    GameObject& card = Box(scene, name, parent, kTop, pos, {920, 640});
    GameModeItem& item = card.AddComponent<GameModeItem>();
    item.gameModeData.gameMode = mode;
    item.unlockLevel = unlockLevel;
    item.backImage = &AddImage(card, kCardLocked, "RoundedRect", true);
    Transform* t = &card.transform();
    Label(scene, "Title", t, kTop, {0, -70}, {860, 100}, title, 70, pal::kGold);
    Label(scene, "Line", t, kTop, {0, -150}, {860, 60}, line, 40, pal::kShadowText);
    GameObject& art = Box(scene, "Art", t, kCentre, {0, 15}, {700, 300});
    ModeArt(scene, art, mode);
    // The art and the lock lie over each other in the middle of the card, so the art starts hidden
    // while the lock shows.
    art.SetActive(false);
    item.gameModeImage = &art;
    GameObject& lock = Box(scene, "Lock", t, kCentre, {0, 20}, {180, 180});
    AddImage(lock, Color(0.08f, 0.08f, 0.14f, 0.9f), "Circle");
    AddImage(Box(scene, "Icon", &lock.transform(), kCentre, {0, 0}, {110, 110}), Color::White(),
             "icons/lock");
    item.lockImage = &lock;
    item.unlockLevelText = &Label(scene, "UnlockLevel", t, kCentre, {0, -130}, {860, 70},
                                  GameModeItem::UnlockText(unlockLevel), 46, pal::kText);
    item.playBtn =
        &MakeButton(scene, "PlayButton", t, kBottom, {0, 95}, {420, 130}, "PLAY", pal::kGreen, 64);
    item.playBtn->SetInteractable(false);
    return item;
}

// `index` counts from 1 and goes into both the object's name and the label. The card starts
// locked, and it keeps a pointer back to the panel, so the panel has to outlive the card's use of
// it.
TowerJumpLevelItem& LevelCard(Scene& scene, Transform* parent, int index, Vector2 pos,
                              GameModesUI& panel, const TowerJumpData& data) {
    GameObject& card = Box(scene, "Level" + std::to_string(index), parent, kTop, pos, {470, 230});
    TowerJumpLevelItem& item = card.AddComponent<TowerJumpLevelItem>();
    item.towerJumpData = data;
    item.gameModesUI = &panel;
    item.backgroundImage = &AddImage(card, kCardLocked, "RoundedRect", true);
    Transform* t = &card.transform();
    item.levelText =
        &Label(scene, "LevelText", t, kTopLeft, {150, -50}, {260, 70},
               TowerJumpLevelItem::LevelLabel(index), 44, pal::kText, TextAnchor::MiddleLeft);
    GameObject& stars = StarRow(scene, t, kBottomLeft, {130, 70}, 64, item.stars);
    // The star row and the lock take nearly the same place, (130, 70) and (130, 75) from the
    // bottom-left corner, so only one of them starts visible.
    stars.SetActive(false);
    item.starsObj = &stars;
    GameObject& lock = Box(scene, "Lock", t, kBottomLeft, {130, 75}, {90, 90});
    AddImage(lock, Color::White(), "icons/lock");
    item.lockImage = &lock;
    // The button's first colour is read from the item, so the component must be added before the
    // button is made.
    Button& play = MakeButton(scene, "PlayButton", t, kRight, {-100, 0}, {150, 150}, "",
                              item.lockedLevelBtnColor, 40);
    SetIcon(play, "icons/play", 0.55f);
    item.playBtn = &play;
    item.playBtnRect = &play.gameObject().transform();
    item.playBtnImage = play.gameObject().GetComponent<Image>();
    return item;
}

}  // namespace

// Builds the whole panel once, hidden, and fills the component's pointers as the objects are made.
// The mode list, the tower's top panel, the level list and the reward block are separate children
// of the root, so each can be switched on or off by itself.
GameModesUI& BuildGameModesScreen(Container& c, Transform* menuContent,
                                  const std::vector<TowerJumpData>& towerLevels,
                                  const BottlesSettings* bottles) {
    Scene& scene = c.GetScene();
    GameObject& self = Fill(scene, "GameModesUI", menuContent);
    GameModesUI& panel = self.AddComponent<GameModesUI>();
    // Only the pointer is kept, so the settings must stay alive as long as the panel uses them.
    panel.bottlesSettings = bottles;
    c.BindInstance<IGameModesScreen>(panel);

    // The component sits on the outer object, which stays active, and the visible content sits
    // under this root. Hiding the root therefore does not deactivate the object that carries the
    // panel.
    GameObject& root = MenuPanelRoot(scene, self);
    panel.root = &root;
    Transform* t = &root.transform();

    Button& back = PanelBackButton(scene, t);
    panel.closeBtn = &back;
    panel.backBtnRect = back.gameObject().GetComponent<RectTransform>();

    // The mode cards.
    GameObject& list = Fill(scene, "ModeList", t);
    panel.scrollRectObj = &list;
    GameObject& modes = Fill(scene, "Modes", &list.transform());
    panel.gameModesObj = &modes;
    Transform* m = &modes.transform();
    Label(scene, "Title", m, kTop, {40, -110}, {640, 110}, "GAME MODES", 72, pal::kGold);
    // Cards are 640 high and 700 apart, so the first covers 270 to 910 below the top and the
    // second 970 to 1610, leaving a gap of 60. The last argument is the level that unlocks the
    // mode.
    panel.gamemodes.push_back(&ModeCard(scene, m, "TowerJump", {0, -590}, GameMode::TowerJump,
                                        "TOWER JUMP", "Climb the tower and collect the stars", 15));
    panel.gamemodes.push_back(&ModeCard(scene, m, "Endless", {0, -1290}, GameMode::Endless,
                                        "ENDLESS", "How far can the bottle go?", 25));

    // The tower-jump level list: its top panel, the cards in two columns, the reward block.
    GameObject& top = Box(scene, "TowerTop", t, kTop, {40, -110}, {700, 130});
    panel.towerJumpTopPanel = &top;
    Label(scene, "Title", &top.transform(), kLeft, {200, 0}, {420, 110}, "TOWER JUMP", 64,
          pal::kGold);
    GameObject& counter = Box(scene, "Stars", &top.transform(), kRight, {-130, 0}, {250, 100});
    AddImage(counter, pal::kPanel);
    AddImage(Box(scene, "Star", &counter.transform(), kLeft, {50, 0}, {70, 70}), pal::kGold,
             "Star");
    // The starting text is a literal; it is not worked out from the number of entries in
    // towerLevels.
    panel.collectedStarsText = &Label(scene, "Count", &counter.transform(), kCentre, {35, 0},
                                      {170, 80}, "0/30", 48, pal::kText);
    top.SetActive(false);

    GameObject& levels = Box(scene, "TowerLevels", t, kTop, {0, -250}, {1000, 1300});
    // With the pivot on the top edge, the box hangs down from 250 below the top of the root. With
    // a centred pivot, its 1300 units would reach 400 above that top, and the cards anchored to
    // its upper edge would go with it.
    levels.GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    panel.towerJumpLevelsObj = &levels;
    for (size_t i = 0; i < towerLevels.size(); ++i) {
        // Even indices go left and odd ones right, with a new row after every two. Index 0 lands
        // at (-250, -125) and index 3 at (250, -375). The fifth row ends at 1125 + 115 = 1240, so
        // five rows fit the box of 1300 and a sixth would run out of it.
        const float x = i % 2 == 0 ? -250.0f : 250.0f;
        const float y = -125.0f - float(i / 2) * 250.0f;
        // The card at position i belongs to towerLevels[i] but is numbered i + 1. Keep the order
        // of the two lists the same, since nothing else ties them together here.
        panel.towerJumpLevels.push_back(
            &LevelCard(scene, &levels.transform(), int(i) + 1, {x, y}, panel, towerLevels[i]));
    }
    levels.SetActive(false);

    GameObject& reward = Box(scene, "TowerReward", t, kBottom, {0, 170}, {980, 250});
    AddImage(reward, pal::kPanel, "RoundedRect");
    panel.towerJumpReward = &reward;
    Transform* r = &reward.transform();
    panel.towerJumpRewardBottle = &RewardBottle(scene, "RewardBottle", r, {-360, 0}, 0.62f);
    // The bottle is listed with the scale it was built at, next to the larger one of the reward
    // window, so both can be given the same skin at their own sizes.
    panel.rewardBottles.push_back({panel.towerJumpRewardBottle, 0.62f});
    // RewardInfo, RewardReady and RewardClaimed share one rectangle right of the bottle and stand
    // for three states of the reward. Two shown together would overlap.
    GameObject& info = Box(scene, "RewardInfo", r, kCentre, {90, 0}, {760, 230});
    Label(scene, "Text", &info.transform(), kCentre, {0, 40}, {740, 70}, "COLLECT ALL THE STARS",
          46, pal::kText);
    Label(scene, "Prize", &info.transform(), kCentre, {0, -40}, {740, 70}, "NEW BOTTLE + 500 GEMS",
          44, pal::kGem);
    panel.towerJumpRewardObj = &info;
    GameObject& ready = Box(scene, "RewardReady", r, kCentre, {90, 0}, {760, 230});
    Button& claim = MakeButton(scene, "ClaimButton", &ready.transform(), kCentre, {0, 0},
                               {440, 150}, "CLAIM", pal::kGreen, 64);
    panel.claimRewardBtn = &claim;
    panel.claimBtnRect = &claim.gameObject().transform();
    ready.SetActive(false);
    panel.towerJumpRewardReadyObj = &ready;
    GameObject& claimed = Box(scene, "RewardClaimed", r, kCentre, {90, 0}, {760, 230});
    Label(scene, "Text", &claimed.transform(), kCentre, {0, 0}, {740, 90}, "CLAIMED", 64,
          pal::kShadowText);
    claimed.SetActive(false);
    panel.towerJumpRewardClaimedObj = &claimed;
    // All three states start hidden, so switching on the reward block alone shows just the bottle;
    // one state has to be activated with it.
    info.SetActive(false);
    reward.SetActive(false);

    // The reward window over everything of the panel.
    GameObject& window = Fill(scene, "RewardWindow", t);
    AddImage(window, pal::kDim, "White", true);
    GameObject& card = Box(scene, "Card", &window.transform(), kCentre, {0, 0}, {880, 1040});
    AddImage(card, pal::kPanel, "RoundedRect", true);
    Label(scene, "Title", &card.transform(), kTop, {0, -100}, {840, 110}, "TOWER MASTER!", 80,
          pal::kGold);
    panel.rewardBottles.push_back(
        {&RewardBottle(scene, "Bottle", &card.transform(), {0, 60}, 1.2f), 1.2f});
    Label(scene, "NewBottle", &card.transform(), kCentre, {0, -200}, {840, 80}, "NEW BOTTLE!", 60,
          pal::kGold);
    Label(scene, "Gems", &card.transform(), kCentre, {0, -290}, {840, 90}, "+500 GEMS", 70,
          pal::kGem);
    Button& cont = MakeButton(scene, "TapToContinue", &window.transform(), kBottom, {0, 300},
                              {700, 140}, "TAP TO CONTINUE", pal::kBlue, 56);
    panel.tapToContinueBtn = &cont;
    window.SetActive(false);
    panel.rewardUI = &window;

    root.SetActive(false);
    return panel;
}

namespace {

// The darkening around a hole of `hole` canvas units centred on the parent's origin, with a ring
// around the hole: four dim bands, so what lies in the hole stays bright.
GameObject& HoleMask(Scene& scene, Transform* parent, float hole) {
    // For a hole of 360 the half is 180, so the top band runs from y 180 to 4180 and is 8000 wide.
    // The side bands are only as high as the hole, so the four meet at its edges without covering
    // any strip twice.
    GameObject& mask = Box(scene, "SoftMask", parent, kCentre, {0, 0}, {hole, hole});
    Transform* t = &mask.transform();
    // The bands move with the mask, so they must reach past the screen's edges wherever the hole
    // is placed; a smaller value could leave an undimmed border.
    const float far = 4000;
    const float h = hole / 2;
    AddImage(Box(scene, "Top", t, kCentre, {0, h + far / 2}, {2 * far, far}), pal::kDim, "White");
    AddImage(Box(scene, "Bottom", t, kCentre, {0, -h - far / 2}, {2 * far, far}), pal::kDim,
             "White");
    AddImage(Box(scene, "Left", t, kCentre, {-h - far / 2, 0}, {far, hole}), pal::kDim, "White");
    AddImage(Box(scene, "Right", t, kCentre, {h + far / 2, 0}, {far, hole}), pal::kDim, "White");
    AddImage(Box(scene, "Ring", t, kCentre, {0, 0}, {hole, hole}), Color{1, 1, 1, 0.55f}, "Ring");
    mask.SetActive(false);
    return mask;
}

// A pointing hand made of rounded boxes: the palm, the raised finger and the thumb.
GameObject& Hand(Scene& scene, Transform* parent, Vector2 pos) {
    // `pos` places the middle of the hand, not its fingertip, which lies 28 left of and 115 above
    // that point. The parts overlap a little so that no gaps show: the finger starts at 106 while
    // the palm reaches 124.
    GameObject& hand = Box(scene, "Hand", parent, kCentre, pos, {150, 230});
    Transform* t = &hand.transform();
    const Color skin{1.0f, 0.87f, 0.74f, 1};
    AddImage(Box(scene, "Finger", t, kTop, {-28, -62}, {42, 124}), skin);
    AddImage(Box(scene, "Palm", t, kBottom, {6, 62}, {118, 124}), skin);
    AddImage(Box(scene, "Thumb", t, kCentre, {-62, -20}, {36, 76}), skin);
    AddImage(Box(scene, "Cuff", t, kBottom, {6, 0}, {118, 30}), pal::kBlue);
    hand.SetActive(false);
    return hand;
}

// An element anchored at its parent's bottom-left corner, placed at `pos` in canvas units.
RectTransform& Point(Scene& scene, const char* name, Transform* parent, Vector2 pos) {
    // With a size of zero, any anchor a child uses falls on the same spot, so the element serves
    // purely as a position. The numbers count from the parent's corner and match canvas units only
    // if the parent fills the canvas.
    GameObject& p = Box(scene, name, parent, kBottomLeft, pos, {0, 0});
    return *p.GetComponent<RectTransform>();
}

}  // namespace

void BuildTutorials(Container& c, Transform* parent) {
    Scene& scene = c.GetScene();
    // Hooks that are already bound are kept, so another implementation has to be bound before this
    // call to take effect.
    if (!c.TryResolve<IGameplayTutorials>()) {
        c.Bind<IGameplayTutorials>(std::make_shared<TutorialHooks>());
    }

    // The double jump: the mask and the hand at the bottle.
    GameObject& dj = Fill(scene, "DoubleJumpTutorial", parent);
    DoubleJumpTutorial& doubleJump = dj.AddComponent<DoubleJumpTutorial>();
    RectTransform& djAnchor = Point(scene, "Anchor", &dj.transform(), {540, 960});
    doubleJump.rectTransform = &djAnchor;
    doubleJump.softMaskObj = &HoleMask(scene, &djAnchor.transform(), 360);
    // The hand hangs under the same anchor as the mask, so moving the anchor moves both. Its
    // fingertip falls at (92, -55) from the anchor, inside the hole, which reaches 180 each way.
    GameObject& djHand = Hand(scene, &djAnchor.transform(), {120, -170});
    doubleJump.handObj = &djHand;
    doubleJump.handRect = &djHand.transform();

    // The tower jump: the halves of the screen, the mask at the bottle, the hand at a half, the
    // hint text and "tap to continue".
    GameObject& tj = Fill(scene, "TowerJumpTutorial", parent);
    TowerJumpTutorial& tower = tj.AddComponent<TowerJumpTutorial>();
    Transform* t = &tj.transform();
    // Anchored at a quarter of the width, the box covers 0 to 540 on a canvas 1080 wide, and its
    // twin at three quarters covers 540 to 1080. The height of 4000 is there to overshoot the
    // screen.
    GameObject& left = Box(scene, "LeftSide", t, {0.25f, 0.5f}, {0, 0}, {540, 4000});
    AddImage(left, Color{0.3f, 1.0f, 0.45f, 0.2f}, "White");
    left.SetActive(false);
    tower.leftSideGreen = &left;
    GameObject& right = Box(scene, "RightSide", t, {0.75f, 0.5f}, {0, 0}, {540, 4000});
    AddImage(right, Color{0.3f, 1.0f, 0.45f, 0.2f}, "White");
    right.SetActive(false);
    tower.rightSideGreen = &right;
    RectTransform& anchor = Point(scene, "Anchor", t, {540, 960});
    tower.rectTransform = &anchor;
    tower.softMaskObj = &HoleMask(scene, &anchor.transform(), 360);
    // The two points draw nothing; they mark the middle of each half, x 270 and x 810, as places
    // for the hand.
    tower.leftSideHandTr = &Point(scene, "LeftHandPoint", t, {270, 560});
    tower.rightSideHandTr = &Point(scene, "RightHandPoint", t, {810, 560});
    // The block starts on the right-hand point and carries the hand, so moving the block moves the
    // hand, while handRect stays free for movement relative to it.
    RectTransform& block = Point(scene, "HandBlock", t, {810, 560});
    tower.tutorialObjRect = &block;
    GameObject& hand = Hand(scene, &block.transform(), {0, 0});
    tower.handObj = &hand;
    tower.handRect = &hand.transform();
    Text& text = Label(scene, "Text", t, kTop, {0, -430}, {980, 200}, "", 64, pal::kGold);
    text.gameObject().SetActive(false);
    tower.tutorialText = &text;
    Text& tap = Label(scene, "TapToContinue", t, kBottom, {0, 260}, {900, 90}, "TAP TO CONTINUE",
                      56, pal::kText);
    tap.gameObject().SetActive(false);
    tower.tapToContinue = &tap.gameObject();
}

}  // namespace bh
