// The kinds of full-screen window the screen manager knows, with their stored values, and the
// palette and widget helpers every window's layout is built with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bh {

enum class EScreenType : int32_t {
    MainMenuScreen = 0,
    GameOverScreen = 1,
    SecondChanceScreen = 2,
    ShopScreen = 3,
    QuestListScreen = 5,
    QuestListScreen_G3 = 6,
    QuestListPopup = 7,
    WaitingScreen = 8,
    ChestRoomScreen = 9,
    RateUsScreen = 10,
    Gameplay = 11,
};

// The member name ("MainMenuScreen"); "Unknown" for a value that is no member.
std::string_view ScreenTypeName(EScreenType type);

// The template name a window of that type is registered under in the container.
std::string ScreenTemplateName(EScreenType type);

}  // namespace bh
