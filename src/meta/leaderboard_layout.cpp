/*
 * Builds the leaderboard screen in code and hands its widgets to the components that fill them
 * later. BuildLeaderboardScreen makes the panel from top to bottom: header, prize, ranked rows,
 * the player's bar and last the reward popup. The texts set here are fixed captions or starting
 * values. Both the panel and the popup inside it start hidden, while the components that drive
 * them sit on the outer object, which is left active.
 */
#include "meta/leaderboard_layout.h"

#include "data/bottles_settings.h"
#include "meta/LeaderboardPlayer.h"
#include "meta/LeaderboardReward.h"
#include "meta/LeaderboardUI.h"
#include "platform/container.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

using namespace uikit;
using namespace uikit::anchor;
namespace pal = uikit::palette;

// Offsets from the top of the panel, negative going down. Rank 1 sits at -560, rank 2 at -672 and
// rank 3 at -784; a step of 112 with rows 100 high leaves a gap of 12.
constexpr float kRowTop = -560;
constexpr float kRowStep = 112;
constexpr Vector2 kRowSize{980, 100};
// The medals behind the numbers of the top three rows.
constexpr Color kMedals[3] = {
    {1.0f, 0.78f, 0.16f, 1}, {0.78f, 0.82f, 0.9f, 1}, {0.85f, 0.52f, 0.26f, 1}};

// Ranks count from 1. The rank number is written once here, while the nickname and distance start
// empty for the board to fill.
LeaderboardPlayer& BuildRow(Scene& scene, Transform* parent, int rank) {
    GameObject& row = Box(scene, "Row" + std::to_string(rank), parent, kTop,
                          {0, kRowTop - kRowStep * float(rank - 1)}, kRowSize);
    // The component is added before the widgets because its own colours are used to tint them.
    LeaderboardPlayer& p = row.AddComponent<LeaderboardPlayer>();
    p.backImage = &AddImage(row, p.defaultColor, "RoundedRect");
    Transform* t = &row.transform();
    // Only ranks 1 to 3 have a medal colour, and rank - 1 is the index into the three. The medal
    // is made before the number at the same spot, so the number lies on top of it.
    if (rank <= 3) {
        GameObject& medal = Box(scene, "Medal", t, kLeft, {75, 0}, {84, 84});
        AddImage(medal, kMedals[rank - 1], "Circle");
    }
    p.numberText = &Label(scene, "Number", t, kLeft, {75, 0}, {100, 80}, std::to_string(rank), 48,
                          rank <= 3 ? p.defaultColor : p.textColor);
    p.nicknameText = &Label(scene, "Nickname", t, kLeft, {420, 0}, {560, 80}, "", 46,
                            p.highlightedColor, TextAnchor::MiddleLeft);
    p.distanceText = &Label(scene, "Distance", t, kRight, {-200, 0}, {240, 80}, "", 46,
                            p.highlightedColor, TextAnchor::MiddleRight);
    GameObject& arrow = Box(scene, "Arrow", t, kRight, {-45, 0}, {56, 56});
    p.positionProgressImage = &AddImage(arrow, Color::White(), "Triangle");
    arrow.SetActive(false);
    return p;
}

// Wires two components at once: the popup's root and its continue button go to the board, which
// opens and closes it, and the widgets that show the prize go to the reward.
void BuildReward(Scene& scene, Transform* parent, LeaderboardUI& board, LeaderboardReward& reward) {
    GameObject& root = Fill(scene, "Reward", parent);
    AddImage(root, pal::kDim, "White", true);
    board.rewardUI = &root;
    GameObject& card = Box(scene, "Card", &root.transform(), kCentre, {0, 0}, {900, 1300});
    AddImage(card, pal::kPanel, "RoundedRect", true);
    Transform* c = &card.transform();
    Label(scene, "Title", c, kTop, {0, -110}, {860, 110}, "WEEKLY REWARD", 76, pal::kGold);
    Label(scene, "Subtitle", c, kTop, {0, -200}, {860, 70}, "LAST WEEK'S PLACE", 42,
          pal::kShadowText);

    GameObject& placeRow = Box(scene, "Place", c, kTop, {0, -320}, {820, 130});
    AddImage(placeRow, Color{0.16f, 0.19f, 0.33f, 1}, "RoundedRect");
    Transform* pr = &placeRow.transform();
    GameObject& medal = Box(scene, "Medal", pr, kLeft, {65, 0}, {100, 100});
    // Starts in the first-place colour and hidden.
    reward.positionImage = &AddImage(medal, kMedals[0], "Star");
    medal.SetActive(false);
    reward.playerPosition = &Label(scene, "Position", pr, kLeft, {175, 0}, {120, 90}, "11.", 54,
                                   reward.yellowTextColor);
    reward.playerNickname = &Label(scene, "Nickname", pr, kLeft, {455, 0}, {400, 90}, "", 48,
                                   pal::kText, TextAnchor::MiddleLeft);
    reward.playerDistance = &Label(scene, "Distance", pr, kRight, {-110, 0}, {200, 90}, "0m", 48,
                                   pal::kText, TextAnchor::MiddleRight);

    GameObject& gem = Box(scene, "Gem", c, kCentre, {-170, 140}, {200, 200});
    reward.gemImage = &AddImage(gem, pal::kGem, "Diamond");
    reward.gemRewardText = &Label(scene, "Gems", c, kCentre, {130, 140}, {420, 150}, "+0", 110,
                                  pal::kGem, TextAnchor::MiddleLeft);

    GameObject& bottleRoot = Box(scene, "Bottle", c, kCentre, {0, -190}, {240, 320});
    // An empty box that draws nothing itself; the reward keeps its transform as the place for the
    // bottle.
    reward.bottleModerTr = &bottleRoot.transform();
    // This caption and the next are kept as objects, not as texts, so they can be shown or hidden
    // but their wording stays fixed.
    reward.bottleReward = &Label(scene, "NewBottle", c, kCentre, {0, -380}, {800, 70},
                                 "NEW BOTTLE FOR FIRST PLACE!", 46, pal::kGold)
                               .gameObject();
    reward.bottleRewardPlayer = &Label(scene, "BottleOwner", c, kCentre, {0, -20}, {800, 50},
                                       "YOURS TO KEEP", 36, pal::kShadowText)
                                     .gameObject();
    board.tapToContinueBtn = &MakeButton(scene, "TapToContinueButton", c, kBottom, {0, 100},
                                         {620, 140}, "TAP TO CONTINUE", pal::kGreen, 56);
    root.SetActive(false);
}

}  // namespace

// Returns the board with its panel closed. The bottle settings in the content may be null; the
// prize then falls back to a fixed name.
LeaderboardUI& BuildLeaderboardScreen(Container& c, Transform* menuContent,
                                      const LeaderboardContent& content) {
    Scene& scene = c.GetScene();
    GameObject& self = Fill(scene, "LeaderboardUI", menuContent);
    LeaderboardUI& board = self.AddComponent<LeaderboardUI>();
    // Binds the board under its interface, so other code can resolve the screen without knowing
    // the class.
    c.BindInstance<ILeaderboardScreen>(board);
    board.playerNicknames = content.nicknames;
    board.bottlesSettings = content.bottles;

    // The visible panel is a child of the object that carries the components, so hiding it does
    // not deactivate them.
    GameObject& root = MenuPanelRoot(scene, self);
    board.root = &root;
    Transform* t = &root.transform();

    Button& back = PanelBackButton(scene, t);
    board.backBtn = &back;
    board.backBtnRect = back.gameObject().GetComponent<RectTransform>();
    Label(scene, "Title", t, kTop, {0, -110}, {620, 110}, "LEADERBOARD", 72, pal::kGold);
    board.resetTimerText = &Label(scene, "ResetTimer", t, kTop, {0, -215}, {900, 70},
                                  "Reward & reset - ", 44, pal::kShadowText);

    // The first place's prize over the board.
    GameObject& prize = Box(scene, "Prize", t, kTop, {0, -375}, {900, 170});
    AddImage(prize, Color{0.16f, 0.19f, 0.33f, 1}, "RoundedRect");
    board.bottleObj = &prize;
    GameObject& prizeBottle = Box(scene, "Bottle", &prize.transform(), kLeft, {90, 0}, {110, 150});
    AddImage(prizeBottle, pal::kPurple, "RoundedRect");
    // Three cases end in the fixed name: no settings, no entry for this bottle, or an entry with
    // an empty title.
    const BottleData* unique =
        content.bottles ? content.bottles->GetBottleData(EBottleType::UniqueSkin2) : nullptr;
    const std::string uniqueName =
        unique && !unique->uniqueTitle.empty() ? unique->uniqueTitle : "UniqueSkin2";
    Label(scene, "Name", &prizeBottle.transform(), kCentre, {0, 0}, {110, 150}, uniqueName, 22);
    Label(scene, "Text", &prize.transform(), kCentre, {60, 22}, {700, 70},
          "FIRST PLACE WINS A UNIQUE BOTTLE", 40, pal::kGold);
    Label(scene, "Gems", &prize.transform(), kCentre, {60, -38}, {700, 56}, "EVERY PLACE WINS GEMS",
          36, pal::kShadowText);

    GameObject& rows = Fill(scene, "Rows", t);
    // Rows are added in rank order, so players[0] is rank 1 and players[k] is rank k + 1. Code
    // that fills the board relies on that order.
    for (int rank = 1; rank <= LeaderboardUI::kRows; ++rank) {
        board.players.push_back(&BuildRow(scene, &rows.transform(), rank));
    }

    // The player's bar under the rows.
    GameObject& bar = Box(scene, "PlayerBar", t, kBottom, {0, 200}, {980, 190});
    AddImage(bar, Color{1.0f, 0.84f, 0.2f, 1}, "RoundedRect");
    // On the player's bar this component receives only the arrow. The bar's texts are wired to the
    // board's own fields below, so the component's text pointers are not set here.
    LeaderboardPlayer& you = bar.AddComponent<LeaderboardPlayer>();
    Transform* b = &bar.transform();
    const Color ink{0.11f, 0.13f, 0.22f, 1};
    board.playerNumberText = &Label(scene, "Number", b, kLeft, {85, 0}, {140, 90}, "11", 56, ink);
    board.playerNameText = &Label(scene, "Nickname", b, kLeft, {400, 28}, {480, 80}, "", 50, ink,
                                  TextAnchor::MiddleLeft);
    Label(scene, "WeekLabel", b, kLeft, {300, -42}, {280, 50}, "THIS WEEK", 32, ink,
          TextAnchor::MiddleLeft);
    // The weekly distance and the personal best are separate fields with fixed captions beside
    // them; both start at "0 m".
    board.currentPlayerDistanceText = &Label(scene, "WeekDistance", b, kLeft, {520, -42}, {200, 50},
                                             "0 m", 36, ink, TextAnchor::MiddleLeft);
    Label(scene, "BestLabel", b, kRight, {-200, 28}, {240, 50}, "BEST EVER", 32, ink,
          TextAnchor::MiddleRight);
    board.playerPersonalBestDistance = &Label(scene, "Best", b, kRight, {-200, -30}, {240, 70},
                                              "0 m", 50, ink, TextAnchor::MiddleRight);
    GameObject& arrow = Box(scene, "Arrow", b, kRight, {-40, 0}, {64, 64});
    you.positionProgressImage = &AddImage(arrow, Color::White(), "Triangle");
    arrow.SetActive(false);
    board.leaderboardPlayer = &you;

    // Added to the outer object like the board, so closing the panel leaves it active.
    LeaderboardReward& reward = self.AddComponent<LeaderboardReward>();
    board.leaderboardReward = &reward;
    // Built after the rows and the bar, so that as the panel's last child the popup covers them.
    BuildReward(scene, t, board, reward);

    // Hidden only once the whole tree is built and wired.
    root.SetActive(false);
    return board;
}

}  // namespace bh
