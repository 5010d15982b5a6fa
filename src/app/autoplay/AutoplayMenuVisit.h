// What the bot's visits to the screens of the main menu share (the leaderboard, the shop, the
// tasks, the modes and the challenges handlers): the menu's path, the lookups by path, and the
// visit itself, which opens its screen with one of the menu's buttons at most once per stay in
// the menu. Main thread only.
#pragma once

#include <string>

#include "app/autoplay/AutoplayBot.h"

namespace bh {

class IGameDataService;

// The main menu's content, under which its buttons and panels are.
inline constexpr const char* kAutoplayMenu = "UI/Screens/MainMenuScreen/Content";

// The game's data service from the scene's container; null while there is none.
IGameDataService* AutoplayGameData(AutoplayBot& bot);
// The scene path of `t`: the names from its root down, joined by '/'.
std::string AutoplayPathOf(const Transform& t);
// True when the object is there and active in the hierarchy.
bool AutoplayShown(const GameObject* go);
bool AutoplayShown(const Component* c);

// A visit to a screen opened from the main menu; its clicks are paced as the pacer it is.
class AutoplayMenuVisit : public AutoplayClickPacer {
  public:
    // Clicks the menu button at `path` that opens the visit's screen. A button clicked three
    // times without effect is left for this stay in the menu: the visit counts as done and the
    // call returns false (the handler leaves the frame to the others).
    bool Open(AutoplayBot& bot, const std::string& path);
    // The screen is open, or has nothing for the bot: no other visit in this stay.
    void SetVisited() { visited_ = true; }
    bool Visited() const { return visited_; }
    // The bot left the main menu: the next stay may visit again.
    void Leave() {
        visited_ = false;
        Reset();
    }

  private:
    bool visited_ = false;
};

}  // namespace bh
