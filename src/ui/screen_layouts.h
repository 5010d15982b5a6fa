// The layouts of the game's windows, made with the UI toolkit in the 1080 x 1920 reference
// space and registered in the container as templates named ScreenTemplateName(type): the main
// menu, the gameplay HUD, the second-chance and game-over screens, the bottle shop
// (BuildShopScreen), the rate-us window, the waiting overlay and the level-complete window
// (kLevelCompleteTemplate, which no screen type opens).
//
// Rules: every template builds one root object named after its screen type ("MainMenuScreen"),
// so scripts and the bot reach controls by path ("UI/Screens/MainMenuScreen/PlayButton").
// Buttons call their window through a weak handle. Decorative parts take no taps: a tap on the
// main menu or the HUD outside their buttons reaches the gameplay backdrop; the level-end
// screens block the backdrop with their dimmed background.
#pragma once

#include <functional>
#include <vector>

#include "data/config_assets.h"

namespace bh {

class Container;
class Transform;
struct BottlesSettings;

// What the windows show that comes from content.
struct ScreenContent {
    const BottlesSettings* bottles = nullptr;
    std::vector<ChallengeData> challenges;
    TowerJumpData firstTowerJump;
    // The looks of the level-complete window's reward button per multiplier.
    RewardMultiplierSettings rewardMultipliers;
    // Builds the meta panels that live inside the main menu (the challenges screen) under its
    // content object; none when empty.
    std::function<void(Container&, Transform* menuContent)> menuPanels;
};

void RegisterScreenTemplates(Container& container, const ScreenContent& content);

}  // namespace bh
