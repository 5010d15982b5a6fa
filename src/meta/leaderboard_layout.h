// The layout of the weekly leaderboard, a panel of the main menu made with the UI toolkit in the
// 1080 x 1920 reference space: the title and countdown, ten rows, the player's bar and the
// reward panel over them.
//
// Rules: the panel is one object "LeaderboardUI" under the main menu's content, which stays
// active (its component runs every frame) and shows and hides its child "Root". Scripts and the
// bot reach it by path: ".../Content/LeaderboardUI/Root/BackButton", ".../Root/Rows/Row1" to
// "Row10", ".../Root/Reward/Card/TapToContinueButton".
#pragma once

#include <string>
#include <vector>

namespace bh {

class Container;
class LeaderboardUI;
class Transform;
struct BottlesSettings;

struct LeaderboardContent {
    std::vector<std::string> nicknames;
    const BottlesSettings* bottles = nullptr;
};

// The leaderboard under the main menu's content, closed; it is bound as the main menu's and the
// game-over screen's ILeaderboardScreen.
LeaderboardUI& BuildLeaderboardScreen(Container& container, Transform* menuContent,
                                      const LeaderboardContent& content);

}  // namespace bh
