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
namespace pal = uikit::palette;

constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTopC{0.5f, 1};
constexpr Vector2 kMid{0.5f, 0.5f};
constexpr Vector2 kLeftMid{0, 0.5f};
constexpr Vector2 kRightMid{1, 0.5f};
constexpr Vector2 kBottomC{0.5f, 0};

constexpr float kRowTop = -560;
constexpr float kRowStep = 112;
constexpr Vector2 kRowSize{980, 100};
// The medals behind the numbers of the top three rows.
constexpr Color kMedals[3] = {
    {1.0f, 0.78f, 0.16f, 1}, {0.78f, 0.82f, 0.9f, 1}, {0.85f, 0.52f, 0.26f, 1}};

LeaderboardPlayer& BuildRow(Scene& scene, Transform* parent, int rank) {
    GameObject& row = Box(scene, "Row" + std::to_string(rank), parent, kTopC,
                          {0, kRowTop - kRowStep * float(rank - 1)}, kRowSize);
    LeaderboardPlayer& p = row.AddComponent<LeaderboardPlayer>();
    p.backImage = &AddImage(row, p.defaultColor, "RoundedRect");
    Transform* t = &row.transform();
    if (rank <= 3) {
        GameObject& medal = Box(scene, "Medal", t, kLeftMid, {75, 0}, {84, 84});
        AddImage(medal, kMedals[rank - 1], "Circle");
    }
    p.numberText = &Label(scene, "Number", t, kLeftMid, {75, 0}, {100, 80}, std::to_string(rank),
                          48, rank <= 3 ? p.defaultColor : p.textColor);
    p.nicknameText = &Label(scene, "Nickname", t, kLeftMid, {420, 0}, {560, 80}, "", 46,
                            p.highlightedColor, TextAnchor::MiddleLeft);
    p.distanceText = &Label(scene, "Distance", t, kRightMid, {-200, 0}, {240, 80}, "", 46,
                            p.highlightedColor, TextAnchor::MiddleRight);
    GameObject& arrow = Box(scene, "Arrow", t, kRightMid, {-45, 0}, {56, 56});
    p.positionProgressImage = &AddImage(arrow, Color::White(), "Triangle");
    arrow.SetActive(false);
    return p;
}

void BuildReward(Scene& scene, Transform* parent, LeaderboardUI& board, LeaderboardReward& reward) {
    GameObject& root = Fill(scene, "Reward", parent);
    AddImage(root, pal::kDim, "White", true);
    board.rewardUI = &root;
    GameObject& card = Box(scene, "Card", &root.transform(), kMid, {0, 0}, {900, 1300});
    AddImage(card, pal::kPanel, "RoundedRect", true);
    Transform* c = &card.transform();
    Label(scene, "Title", c, kTopC, {0, -110}, {860, 110}, "WEEKLY REWARD", 76, pal::kGold);
    Label(scene, "Subtitle", c, kTopC, {0, -200}, {860, 70}, "LAST WEEK'S PLACE", 42,
          pal::kShadowText);

    GameObject& placeRow = Box(scene, "Place", c, kTopC, {0, -320}, {820, 130});
    AddImage(placeRow, Color{0.16f, 0.19f, 0.33f, 1}, "RoundedRect");
    Transform* pr = &placeRow.transform();
    GameObject& medal = Box(scene, "Medal", pr, kLeftMid, {65, 0}, {100, 100});
    reward.positionImage = &AddImage(medal, kMedals[0], "Star");
    medal.SetActive(false);
    reward.playerPosition = &Label(scene, "Position", pr, kLeftMid, {175, 0}, {120, 90}, "11.", 54,
                                   reward.yellowTextColor);
    reward.playerNickname = &Label(scene, "Nickname", pr, kLeftMid, {455, 0}, {400, 90}, "", 48,
                                   pal::kText, TextAnchor::MiddleLeft);
    reward.playerDistance = &Label(scene, "Distance", pr, kRightMid, {-110, 0}, {200, 90}, "0m", 48,
                                   pal::kText, TextAnchor::MiddleRight);

    GameObject& gem = Box(scene, "Gem", c, kMid, {-170, 140}, {200, 200});
    reward.gemImage = &AddImage(gem, pal::kGem, "Diamond");
    reward.gemRewardText = &Label(scene, "Gems", c, kMid, {130, 140}, {420, 150}, "+0", 110,
                                  pal::kGem, TextAnchor::MiddleLeft);

    GameObject& bottleRoot = Box(scene, "Bottle", c, kMid, {0, -190}, {240, 320});
    reward.bottleModerTr = &bottleRoot.transform();
    reward.bottleReward = &Label(scene, "NewBottle", c, kMid, {0, -380}, {800, 70},
                                 "NEW BOTTLE FOR FIRST PLACE!", 46, pal::kGold)
                               .gameObject();
    reward.bottleRewardPlayer = &Label(scene, "BottleOwner", c, kMid, {0, -20}, {800, 50},
                                       "YOURS TO KEEP", 36, pal::kShadowText)
                                     .gameObject();
    board.tapToContinueBtn = &MakeButton(scene, "TapToContinueButton", c, kBottomC, {0, 100},
                                         {620, 140}, "TAP TO CONTINUE", pal::kGreen, 56);
    root.SetActive(false);
}

}  // namespace

LeaderboardUI& BuildLeaderboardScreen(Container& c, Transform* menuContent,
                                      const LeaderboardContent& content) {
    Scene& scene = c.GetScene();
    GameObject& self = Fill(scene, "LeaderboardUI", menuContent);
    LeaderboardUI& board = self.AddComponent<LeaderboardUI>();
    c.BindInstance<ILeaderboardScreen>(board);
    board.playerNicknames = content.nicknames;
    board.bottlesSettings = content.bottles;

    GameObject& root = Fill(scene, "Root", &self.transform());
    AddImage(root, Color{0.07f, 0.08f, 0.16f, 0.97f}, "White", true);
    board.root = &root;
    Transform* t = &root.transform();

    Button& back =
        MakeButton(scene, "BackButton", t, kTopLeft, {110, -110}, {150, 130}, "<", pal::kGrey, 64);
    SetIcon(back, "icons/back");
    board.backBtn = &back;
    board.backBtnRect = back.gameObject().GetComponent<RectTransform>();
    Label(scene, "Title", t, kTopC, {0, -110}, {620, 110}, "LEADERBOARD", 72, pal::kGold);
    board.resetTimerText = &Label(scene, "ResetTimer", t, kTopC, {0, -215}, {900, 70},
                                  "Reward & reset - ", 44, pal::kShadowText);

    // The first place's prize over the board.
    GameObject& prize = Box(scene, "Prize", t, kTopC, {0, -375}, {900, 170});
    AddImage(prize, Color{0.16f, 0.19f, 0.33f, 1}, "RoundedRect");
    board.bottleObj = &prize;
    GameObject& prizeBottle =
        Box(scene, "Bottle", &prize.transform(), kLeftMid, {90, 0}, {110, 150});
    AddImage(prizeBottle, pal::kPurple, "RoundedRect");
    const BottleData* unique =
        content.bottles ? content.bottles->GetBottleData(EBottleType::UniqueSkin2) : nullptr;
    const std::string uniqueName =
        unique && !unique->uniqueTitle.empty() ? unique->uniqueTitle : "UniqueSkin2";
    Label(scene, "Name", &prizeBottle.transform(), kMid, {0, 0}, {110, 150}, uniqueName, 22);
    Label(scene, "Text", &prize.transform(), kMid, {60, 22}, {700, 70},
          "FIRST PLACE WINS A UNIQUE BOTTLE", 40, pal::kGold);
    Label(scene, "Gems", &prize.transform(), kMid, {60, -38}, {700, 56}, "EVERY PLACE WINS GEMS",
          36, pal::kShadowText);

    GameObject& rows = Fill(scene, "Rows", t);
    for (int rank = 1; rank <= LeaderboardUI::kRows; ++rank) {
        board.players.push_back(&BuildRow(scene, &rows.transform(), rank));
    }

    // The player's bar under the rows.
    GameObject& bar = Box(scene, "PlayerBar", t, kBottomC, {0, 200}, {980, 190});
    AddImage(bar, Color{1.0f, 0.84f, 0.2f, 1}, "RoundedRect");
    LeaderboardPlayer& you = bar.AddComponent<LeaderboardPlayer>();
    Transform* b = &bar.transform();
    const Color ink{0.11f, 0.13f, 0.22f, 1};
    board.playerNumberText =
        &Label(scene, "Number", b, kLeftMid, {85, 0}, {140, 90}, "11", 56, ink);
    board.playerNameText = &Label(scene, "Nickname", b, kLeftMid, {400, 28}, {480, 80}, "", 50, ink,
                                  TextAnchor::MiddleLeft);
    Label(scene, "WeekLabel", b, kLeftMid, {300, -42}, {280, 50}, "THIS WEEK", 32, ink,
          TextAnchor::MiddleLeft);
    board.currentPlayerDistanceText = &Label(scene, "WeekDistance", b, kLeftMid, {520, -42},
                                             {200, 50}, "0 m", 36, ink, TextAnchor::MiddleLeft);
    Label(scene, "BestLabel", b, kRightMid, {-200, 28}, {240, 50}, "BEST EVER", 32, ink,
          TextAnchor::MiddleRight);
    board.playerPersonalBestDistance = &Label(scene, "Best", b, kRightMid, {-200, -30}, {240, 70},
                                              "0 m", 50, ink, TextAnchor::MiddleRight);
    GameObject& arrow = Box(scene, "Arrow", b, kRightMid, {-40, 0}, {64, 64});
    you.positionProgressImage = &AddImage(arrow, Color::White(), "Triangle");
    arrow.SetActive(false);
    board.leaderboardPlayer = &you;

    LeaderboardReward& reward = self.AddComponent<LeaderboardReward>();
    board.leaderboardReward = &reward;
    BuildReward(scene, t, board, reward);

    root.SetActive(false);
    return board;
}

}  // namespace bh
