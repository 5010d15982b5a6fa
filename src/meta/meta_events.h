// What the meta screens share: the process-wide report of a change of the challenge lives (the
// challenges screen colours its start buttons with it) and the analytics events they send.
//
// Rules: main thread. LivesChanged is raised by RefillLivesPopUp.HealthCount after every change
// of the count, with the new count; listeners hold their connection as a member.
#pragma once

#include <string>
#include <vector>

#include "platform/analytics_sdk.h"
#include "platform/event.h"

namespace bh {

class Component;

struct MetaEvents {
    static Event<int>& LivesChanged() {
        static Event<int> event;
        return event;
    }
    // Sends an analytics event through the analytics SDK of the component's container, when
    // there is one.
    static void LogAnalytics(const Component& from, const std::string& name,
                             const std::vector<AnalyticsParam>& params);
};

}  // namespace bh
