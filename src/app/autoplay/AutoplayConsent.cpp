/*
 * Marks the consent dialog as shown and grants both consents, once: a save whose flag is already
 * set stays untouched.
 */
#include "app/autoplay/AutoplayConsent.h"

#include "data/game_data_service.h"

namespace bh {

bool SeedAutoplayConsent(IGameDataService& data) {
    GameDataDto& record = data.GetData();
    if (record.ConsentDialogShown) {
        return false;
    }
    record.ConsentDialogShown = true;
    data.Consent().SetAnalyticsConsent(true);
    data.Consent().SetAdvertisingConsent(true);
    return true;
}

}  // namespace bh
