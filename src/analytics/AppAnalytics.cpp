/*
 * Forwards a level's start, win and loss to the live AnalyticsConfigController, if there is one,
 * and for a win or loss then builds named events for the social network. Install fills the static
 * pointers the calls share. Each social event passes SocialAllowed before it touches the SDK, so a
 * call made before Install sends nothing. Without a world the level events carry House and the
 * number 0.
 */
#include "analytics/AppAnalytics.h"

#include "analytics/analytics_config_controller.h"
#include "data/game_data_service.h"
#include "platform/attribution_sdk.h"
#include "world/WorldControl.h"

namespace bh {

void AppAnalytics::Install(ISocialSdk* social, IGameDataService* gameData, WorldControl* world) {
    social_ = social;
    gameData_ = gameData;
    world_ = world;
    analyticsInitialized_ = social != nullptr;
}

WorldType AppAnalytics::CurrentWorld() {
    return world_ ? world_->CurrentWorld() : WorldType::House;
}

void AppAnalytics::LevelStart() {
    if (AnalyticsConfigController* c = AnalyticsConfigController::Instance()) {
        c->OnLevelStartedEvent(CurrentWorld());
    }
}

void AppAnalytics::LevelFinish() {
    const WorldType world = CurrentWorld();
    if (AnalyticsConfigController* c = AnalyticsConfigController::Instance()) {
        c->OnLevelCompletedEvent(world);
    }
    // The world's counter before this win is counted: the first level of a world is 0.
    const int n = world_ ? world_->CurrentWorldProgressLevel() : 0;
    // n counts from 0, so the first win in a world is sent as CompleteLevel_0, and the achievement
    // carries the same n. The two milestone names count from 1, which is why 24 sends
    // Level_25_Completed and 49 sends Level_50_Completed.
    LogSocialNetworkEvent("CompleteLevel_" + std::to_string(n), world);
    LogSocialNetworkAchievement(n, world);
    if (n == 24) {
        LogSocialNetworkEvent("Level_25_Completed", world);
    } else if (n == 49) {
        LogSocialNetworkEvent("Level_50_Completed", world);
    }
}

void AppAnalytics::LevelFailed() {
    const WorldType world = CurrentWorld();
    if (AnalyticsConfigController* c = AnalyticsConfigController::Instance()) {
        c->OnLevelFailEvent(world);
    }
    const int n = world_ ? world_->CurrentWorldProgressLevel() : 0;
    LogSocialNetworkEvent("FailLevel_" + std::to_string(n), world);
}

// The tests run left to right, so the pointers are known to be set before they are used. Consent
// is read again for each event, so a change counts from the next one.
bool AppAnalytics::SocialAllowed() {
    return social_ && gameData_ && gameData_->Consent().AnalyticsConsent() &&
           social_->IsInitialized();
}

void AppAnalytics::LogSocialNetworkEvent(const std::string& name, WorldType world) {
    if (SocialAllowed()) {
        social_->LogAppEvent(name, std::nullopt, {{"World", std::string(WorldTypeName(world))}});
    }
}

void AppAnalytics::LogSocialNetworkEvent(const std::string& name) {
    if (SocialAllowed()) {
        social_->LogAppEvent(name, std::nullopt, {});
    }
}

void AppAnalytics::LogSocialNetworkAchievement(int level, WorldType world) {
    if (SocialAllowed()) {
        social_->LogAppEvent(
            "fb_mobile_level_achieved", 1.0,
            {{"fb_level", int64_t(level)}, {"World", std::string(WorldTypeName(world))}});
    }
}

void AppAnalytics::CompleteScreenRewardClick(const std::string& multiplierOrAmount) {
    LogSocialNetworkEvent("CompleteScreen_Reward" + multiplierOrAmount + "Click");
}

// The string conversion selects the other overload: 50 becomes CompleteScreen_Reward50Click.
void AppAnalytics::CompleteScreenRewardClick(int amount) {
    CompleteScreenRewardClick(std::to_string(amount));
}

void AppAnalytics::CompleteScreenNextClick() {
    LogSocialNetworkEvent("CompleteScreen_NextClick");
}

void AppAnalytics::CompleteScreenNoThanksClick() {
    LogSocialNetworkEvent("CompleteScreen_NoThanksClick");
}

std::string AppAnalytics::LogBottleUnlock(EBottleType type) {
    return "BottleUnlock:" + std::string(BottleTypeName(type));
}

}  // namespace bh
