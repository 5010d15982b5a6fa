#include "app/event_log_analytics.h"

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
    LogEvent("skin_unlock", {{"skin_type", std::string("bottle")},
                             {"skin_name", std::string(BottleTypeName(state.bottleType))},
                             {"skin_rarity", std::string(skinRarity)},
                             {"unlock_type", std::string(unlockType)}});
}

}  // namespace bh
