// The data services' analytics calls, recorded in the event log as "analytics" events (name and
// ordered, typed parameters); a skin unlock goes to the analytics controller, which reports
// each skin once.
#pragma once

#include "data/data_seams.h"
#include "platform/event_log.h"

namespace bh {

class EventLogDataAnalytics final : public IDataAnalytics {
  public:
    explicit EventLogDataAnalytics(EventLog& log) : log_(log) {}

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) override;
    void SkinUnlockEvent(const BottleStateData& state, std::string_view skinRarity,
                         std::string_view unlockType) override;
    void LogBottleUnlock(EBottleType type) override;

  private:
    EventLog& log_;
};

}  // namespace bh
