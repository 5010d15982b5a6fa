/*
 * Resolves the analytics SDK anew for each event and silently drops the event when the scene has
 * no container or SDK.
 */
#include "meta/meta_events.h"

#include "platform/container.h"
#include "platform/scene.h"

namespace bh {

void MetaEvents::LogAnalytics(const Component& from, const std::string& name,
                              const std::vector<AnalyticsParam>& params) {
    Container* c = from.GetScene().GetContainer();
    if (IAnalyticsSdk* sdk = c ? c->TryResolve<IAnalyticsSdk>() : nullptr) {
        sdk->LogEvent(name, params);
    }
}

}  // namespace bh
