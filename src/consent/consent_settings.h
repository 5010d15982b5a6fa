// The consent library's settings asset (resource "consent/UserConsentSettings"): the consent
// platform's ruleset id, the privacy window's links, company name and images, and the steps of
// the flow by type name ("GdprStep", "CmpStep", "AttStep", "PrewarmedAttStep").
//
// Rules: editor data, read once. Load throws the library's exception text when the asset is
// missing.
#pragma once

#include <string>
#include <vector>

namespace bh {

class Resources;

struct UserConsentSettings {
    static constexpr const char* GdprSettingsFileName = "consent/UserConsentSettings";

    std::string CmpRulesetId;
    std::string TermsLink;
    std::string PrivacyLink;
    std::string TermsLinkIos;
    std::string PrivacyLinkIos;
    std::string CompanyName;
    std::string CompanyLogo;
    std::string SharkLogo;
    std::string PopupTemplate;
    std::string InitJtkStep = "InitStep";
    std::string PrewarmedAttJtkStep = "PrewarmedAttStep";
    std::string SettingsCmpStep = "SettingsCmpStep";
    std::vector<std::string> Steps;

    // Throws std::runtime_error when the asset is missing.
    static UserConsentSettings Load(const Resources& resources);
};

}  // namespace bh
