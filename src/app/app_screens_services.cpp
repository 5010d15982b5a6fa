/*
 * Forwards the screens' requests to the consent manager and the analytics of the attached start-up
 * flows. Both the flows and their consent manager can be null, so each call looks them up again
 * and keeps no pointer to the manager.
 */
#include "app/app_screens_services.h"

#include <optional>
#include <string>

#include "analytics/analytics_config_controller.h"
#include "app/startup_flows.h"
#include "consent/user_consent_manager.h"
#include "platform/analytics_sdk.h"

namespace bh {

void AppScreensServices::ShowGdprWindow() {
    if (UserConsentManager* consent = flows_ ? flows_->ConsentManager() : nullptr) {
        consent->Run(consent->ShowGdprWindow(true, std::nullopt));
    }
}

void AppScreensServices::ShowCmpFromSettings() {
    if (UserConsentManager* consent = flows_ ? flows_->ConsentManager() : nullptr) {
        consent->Run(consent->ShowCmpFromSettings());
    }
}

bool AppScreensServices::NeedShowCmpButton() const {
    UserConsentManager* consent = flows_ ? flows_->ConsentManager() : nullptr;
    return consent && consent->NeedShowCmpButton();
}

bool AppScreensServices::RemoteConfigFetched() const {
    return flows_ && flows_->Analytics().RemoteConfigFetched();
}

// Writes value only on success, so a caller can put its default there first. It fails while the
// configuration is not fetched, when the key is not present, or when its value does not read as a
// double.
bool AppScreensServices::TryGetRemoteDouble(const char* key, double& value) const {
    if (!flows_ || !flows_->Analytics().RemoteConfigFetched()) {
        return false;
    }
    RemoteValue v = flows_->AnalyticsSdk().GetValue(key);
    if (!v.present) {
        return false;
    }
    std::optional<double> d = v.AsDouble();
    if (!d) {
        return false;
    }
    value = *d;
    return true;
}

}  // namespace bh
