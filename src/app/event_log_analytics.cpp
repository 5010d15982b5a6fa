#include "app/event_log_analytics.h"

#include "data/bottle_types.h"
#include "data/game_data_dto.h"

namespace bh {

EventLog::Fields EventLogDataAnalytics::ParametersToJson(
    const std::vector<AnalyticsParameter>& params) {
    EventLog::Fields list = EventLog::Fields::array();
    for (const auto& p : params) {
        EventLog::Fields entry = EventLog::Fields::object();
        entry["name"] = p.name;
        if (const auto* s = std::get_if<std::string>(&p.value)) {
            entry["type"] = "string";
            entry["value"] = *s;
        } else if (const auto* i = std::get_if<int>(&p.value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else {
            entry["type"] = "float";
            entry["value"] = std::get<float>(p.value);
        }
        list.push_back(std::move(entry));
    }
    return list;
}

void EventLogDataAnalytics::LogEvent(std::string_view name,
                                     const std::vector<AnalyticsParameter>& params) {
    log_.Write("analytics", {{"name", name}, {"params", ParametersToJson(params)}});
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
