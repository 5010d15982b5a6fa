/*
 * Looks up the optional online services in Construct and initializes them in Awake, which relies
 * on that order.
 */
#include "analytics/services_initializer.h"

#include <exception>

#include "platform/attribution_sdk.h"
#include "platform/container.h"
#include "platform/log.h"

namespace bh {

void ServicesInitializer::Construct(Container& container) {
    services_ = container.TryResolve<IOnlineServices>();
}

void ServicesInitializer::Awake() {
    if (!services_) {
        return;
    }
    try {
        services_->Initialize(environment);
        // Skipped when Initialize throws, so the flag stays false after a failure.
        initialized_ = true;
    } catch (const std::exception& e) {
        Log::Error("online services: {}", e.what());
    }
}

}  // namespace bh
