/*
 * Sends the data services' analytics two ways: general events become one log record with their
 * parameters nested under "params", while skin and bottle unlocks are handed to the analytics
 * code.
 */
#include "app/event_log_analytics.h"

#include "analytics/AppAnalytics.h"
#include "analytics/analytics_config_controller.h"
#include "data/bottle_types.h"
#include "data/game_data_dto.h"

namespace bh {

void EventLogDataAnalytics::LogEvent(std::string_view name,
                                     const std::vector<AnalyticsParameter>& params) {
    log_.Write("analytics", {{"name", name}, {"params", TypedParameters(params)}});
}

void EventLogDataAnalytics::SkinUnlockEvent(const BottleStateData& state,
                                            std::string_view skinRarity,
                                            std::string_view unlockType) {
    // The analytics controller reports each skin once, after analytics has started.
    if (AnalyticsConfigController* c = AnalyticsConfigController::Instance()) {
        // With no controller instance the unlock is dropped here, neither queued nor written to
        // the log.
        c->SkinUnlockEvent(state, skinRarity, unlockType);
    }
}

void EventLogDataAnalytics::LogBottleUnlock(EBottleType type) {
    AppAnalytics::LogBottleUnlock(type);
}

}  // namespace bh
