/*
 * Forwards level and screen events to their receivers: AppAnalytics through static calls, the
 * analytics SDK through a lookup at each event, and the play-time timer through a sibling
 * component. It queues nothing, so an event whose receiver is not there yet is lost.
 */
#include "app/scene_analytics.h"

#include <string>

#include "analytics/AppAnalytics.h"
#include "analytics/analytics_config_controller.h"
#include "app/scene_ads.h"
#include "platform/analytics_sdk.h"
#include "platform/container.h"

namespace bh {

void SceneAnalytics::Construct(Container& container) {
    container_ = &container;
}

void SceneAnalytics::LevelStart() {
    AppAnalytics::LevelStart();
}

void SceneAnalytics::LevelFinish() {
    AppAnalytics::LevelFinish();
}

void SceneAnalytics::LogEvent(std::string_view name) {
    if (IAnalyticsSdk* sdk = container_ ? container_->TryResolve<IAnalyticsSdk>() : nullptr) {
        sdk->LogEvent(std::string(name), {});
    }
}

void SceneAnalytics::StartPlayTimer() {
    // Null until SetPlayTimer is called; starting or stopping the timer before that does nothing.
    if (ads_) {
        ads_->StartPlayTimer();
    }
}

void SceneAnalytics::StopPlayTimer() {
    if (ads_) {
        ads_->StopPlayTimer();
    }
}

void SceneAnalytics::LevelFailed() {
    AppAnalytics::LevelFailed();
}

void SceneAnalytics::LevelTry(bool finished) {
    if (AnalyticsConfigController* c = AnalyticsConfigController::Instance()) {
        c->LevelTry(finished);
    }
}

void SceneAnalytics::CompleteScreenRewardClick(int amount) {
    AppAnalytics::CompleteScreenRewardClick(amount);
}

void SceneAnalytics::CompleteScreenMultiplierClick(const std::string& multiplier) {
    // Shares the AppAnalytics call of the plain reward tap, but hands over the multiplier as text
    // instead of a number.
    AppAnalytics::CompleteScreenRewardClick(multiplier);
}

void SceneAnalytics::CompleteScreenNextClick() {
    AppAnalytics::CompleteScreenNextClick();
}

void SceneAnalytics::CompleteScreenNoThanksClick() {
    AppAnalytics::CompleteScreenNoThanksClick();
}

}  // namespace bh
