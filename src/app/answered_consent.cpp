/*
 * Records consent as given in both the game data's consent record and the preference store, so
 * that the two agree.
 */
#include "app/answered_consent.h"

#include "data/game_data_service.h"
#include "platform/prefs.h"
#include "platform/sim/sim_consent_platform.h"

namespace bh {

void SeedAnsweredConsent(IGameDataService& data, IPreferenceStore& prefs) {
    data.Consent().SetAnalyticsConsent(true);
    data.Consent().SetAdvertisingConsent(true);
    prefs.SetInt("cons", 1);
    prefs.SetInt(SimConsentPlatform::kAnswerKey, 1);
}

}  // namespace bh
