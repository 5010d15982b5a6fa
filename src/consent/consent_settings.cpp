/*
 * Reads the consent settings asset into a plain UserConsentSettings value in one pass. A missing
 * asset, or one whose root is not an object, stops the load with an exception, while an absent key
 * falls back to a default.
 */
#include "consent/consent_settings.h"

#include <stdexcept>

#include "platform/resources.h"

namespace bh {

UserConsentSettings UserConsentSettings::Load(const Resources& resources) {
    auto json = resources.LoadJson(GdprSettingsFileName);
    if (!json || !json->is_object()) {
        throw std::runtime_error(
            "[Quor User Consent Manager] Can't find User Consent Settings under Resources folder!");
    }
    UserConsentSettings s;
    s.CmpRulesetId = json->value("CmpRulesetId", "");
    s.TermsLink = json->value("termsLink", "");
    s.PrivacyLink = json->value("privacyLink", "");
    s.TermsLinkIos = json->value("termsLinkIos", "");
    s.PrivacyLinkIos = json->value("privacyLinkIos", "");
    s.CompanyName = json->value("companyName", "");
    s.CompanyLogo = json->value("companyLogo", "");
    s.SharkLogo = json->value("sharkLogo", "");
    s.PopupTemplate = json->value("popupTemplate", "");
    // The three step names pass the member's own initialiser as the default, so an asset without
    // "initStep" still yields "InitStep".
    s.InitJtkStep = json->value("initStep", s.InitJtkStep);
    s.PrewarmedAttJtkStep = json->value("prewarmedAttJtkStep", s.PrewarmedAttJtkStep);
    s.SettingsCmpStep = json->value("settingsCmpStep", s.SettingsCmpStep);
    // Entries that are not strings are dropped and the rest keep their order; without an array,
    // Steps stays empty.
    if (json->contains("steps") && (*json)["steps"].is_array()) {
        for (const auto& step : (*json)["steps"]) {
            if (step.is_string()) {
                s.Steps.push_back(step.get<std::string>());
            }
        }
    }
    return s;
}

}  // namespace bh
