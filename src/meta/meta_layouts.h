// The layouts of the meta screens that are scene panels rather than windows of the screen stack,
// made with the UI toolkit in the 1080 x 1920 reference space: the refill-lives popup, the
// challenges screen (inside the main menu) with its chapter template and prize popup, and the
// tasks screen (inside the main menu) with its row template, chests and popups
// (".../Content/DailyTasksUI/Root/Daily/List/Rows/<kind>/ClaimButton", ".../Root/DailyChests/
// Chest1/Canvas/Button", ".../Root/FirstTasksPopUp/Card/CloseButton", ".../Root/ChestReward").
//
// Rules: each panel is one root object named after its component ("RefillLivesPopUp",
// "ChallengesUI"), so scripts and the bot reach controls by path
// ("UI/Meta/RefillLivesPopUp/Root/Panel/AdButton",
// "UI/Screens/MainMenuScreen/Content/ChallengesUI/Root/NormalList/Chapters/Chapter/Card1/...").
// The roots stay active (their components run every frame) and show and hide a child "Root".
#pragma once

#include <vector>

#include "data/config_assets.h"

namespace bh {

class ChallengesUI;
class GameModesUI;
class Container;
class DailyTasksUI;
struct DailyTasksContent;
class RefillLivesPopUp;
struct BottlesSettings;
class Transform;

RefillLivesPopUp& BuildRefillLivesPopUp(Container& container, Transform* parent);

struct ChallengesContent {
    ChallengesDataList normal;
    ChallengesDataList hard;
    const BottlesSettings* bottles = nullptr;
};

// Registers the chapter template ("Challenges/Chapter": a chapter with two cards).
void RegisterChallengeTemplates(Container& container);
// The challenges screen under the main menu's content ("ChallengesUI"), closed; it is bound as
// the main menu's IChallengesScreen.
ChallengesUI& BuildChallengesScreen(Container& container, Transform* menuContent,
                                    const ChallengesContent& content);

// The game-modes menu under the main menu's content ("GameModesUI"), closed, with one level card
// per tower-jump level in list order; it is bound as the main menu's IGameModesScreen.
GameModesUI& BuildGameModesScreen(Container& container, Transform* menuContent,
                                  const std::vector<TowerJumpData>& towerLevels,
                                  const BottlesSettings* bottles = nullptr);

// The tutorial overlays under `parent` ("DoubleJumpTutorial", "TowerJumpTutorial"), hidden,
// and the gameplay tutorials seam that drives them (bound in the container).
void BuildTutorials(Container& container, Transform* parent);

// Registers the task row template ("Tasks/Row").
void RegisterTaskTemplates(Container& container);
// The tasks screen under the main menu's content ("DailyTasksUI"), closed, with its chests built
// from the content; it is bound as the main menu's IDailyTasksScreen.
DailyTasksUI& BuildDailyTasksScreen(Container& container, Transform* menuContent,
                                    const DailyTasksContent& content);

}  // namespace bh
