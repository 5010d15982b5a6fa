// AppAnalytics: the game's front end to the level events and the social-network app events.
// Gameplay reports a level's start and win, the game-over screen a loss; each goes to the
// analytics controller's level event and, for a win or a loss, to the social network
// ("CompleteLevel_<n>", "FailLevel_<n>" with the world, the level achievement, the 25th and
// 50th level of a world). The level-end screens send their button events through it too.
//
// Rules: main thread; static. Reaches the controller through AnalyticsConfigController's
// Instance and the rest through what Install gave it; without them the calls do nothing.
// Social-network events are sent only while the player's analytics consent is set and the
// social SDK reports itself initialised.
#pragma once

#include <string>

#include "data/bottle_types.h"
#include "data/game_types.h"

namespace bh {

class IGameDataService;
class ISocialSdk;
class WorldControl;

class AppAnalytics {
  public:
    // What the front end reaches; null clears it (the services are gone).
    static void Install(ISocialSdk* social, IGameDataService* gameData, WorldControl* world);
    static bool AnalyticsInitialized() { return analyticsInitialized_; }

    static void LevelStart();
    static void LevelFinish();
    static void LevelFailed();

    static void LogSocialNetworkEvent(const std::string& name, WorldType world);
    static void LogSocialNetworkEvent(const std::string& name);
    static void LogSocialNetworkAchievement(int level, WorldType world);

    // The level-end screens' buttons: the reward (by multiplier name or gem amount), next and
    // no thanks.
    static void CompleteScreenRewardClick(const std::string& multiplierOrAmount);
    static void CompleteScreenRewardClick(int amount);
    static void CompleteScreenNextClick();
    static void CompleteScreenNoThanksClick();
    // The label of a bottle unlock; nothing receives it.
    static std::string LogBottleUnlock(EBottleType type);

  private:
    static bool SocialAllowed();
    static WorldType CurrentWorld();

    static inline ISocialSdk* social_ = nullptr;
    static inline IGameDataService* gameData_ = nullptr;
    static inline WorldControl* world_ = nullptr;
    static inline bool analyticsInitialized_ = false;
};

}  // namespace bh
