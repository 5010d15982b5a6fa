// The privacy window's texts: one record per language, the record chosen for the device's locale,
// and each text prepared for a left-to-right renderer (Arabic shaped, Hebrew reversed, Hindi in
// the display font's code points by the window, button texts broken onto two lines when long).
//
// Rules: loaded once from the resource "consent/UserConsentLocalization"; a locale without a record
// of its language falls back to "en-US" with a logged error, so the asset must hold an English
// record. Language codes compare exactly (case-sensitive) for the script checks.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bh {

class IOperatingSystemBridge;
class Resources;

struct UserConsentLanguage {
    static constexpr const char* PlaceholderCompany = "<companyname>";
    static constexpr const char* ArabicIso = "ar";
    static constexpr const char* ThaiIso = "th";
    static constexpr const char* HebrewIso = "iw-IL";
    static constexpr const char* HindiIso = "hi";

    std::string languageIso;
    std::string GDPRDescription;
    std::string GDPRAcceptButton;
    std::string GDPRHeader;
    std::string GDPRTermsButton;
    std::string GDPRPrivacyButton;

    bool IsArabic() const { return languageIso == ArabicIso; }
    bool IsHebrew() const { return languageIso == HebrewIso; }
    bool IsHindi() const { return languageIso == HindiIso; }
    bool IsThai() const { return languageIso == ThaiIso; }
    bool GoesOverflow() const { return IsArabic() || IsHebrew(); }
};

class UserConsentLocalization {
  public:
    static constexpr const char* EnglishIso = "en-US";
    static constexpr const char* ResourceName = "consent/UserConsentLocalization";

    explicit UserConsentLocalization(std::vector<UserConsentLanguage> records)
        : localizations_(std::move(records)) {}
    // nullopt (and a logged error) when the resource is missing or malformed.
    static std::optional<UserConsentLocalization> Load(const Resources& resources);

    // Chooses the record for the device locale (falls back to English).
    void Enable(const std::string& deviceLocale);
    void SetLanguage(const std::string& iso);
    // The chosen record; null only when not even the English record exists.
    const UserConsentLanguage* GetLocalization() const;

    std::string GetGDPRHeaderLocalized() const;
    std::string GetGDPRDescriptionLocalized(const std::string& companyName) const;
    std::string GetGDPRTermsButtonTextLocalized() const;
    std::string GetGDPRPrivacyButtonTextLocalized() const;
    std::string GetAcceptText() const;
    bool GetIsHindi() const;
    bool GetIsThai() const;
    bool IsOverflowRequired() const;
    const std::string& GetCurrentLanguage() const { return deviceLocale_; }

    const std::string& CurrentLanguage() const { return currentLanguage_; }
    int CurrentLanguageIndex() const { return currentLanguageIndex_; }
    const std::vector<UserConsentLanguage>& Records() const { return localizations_; }

  private:
    int Find(const std::string& iso) const;
    std::string Localize(const std::string& text) const;
    std::string LocalizeButton(const std::string& text) const;

    std::vector<UserConsentLanguage> localizations_;
    std::string currentLanguage_;
    int currentLanguageIndex_ = -1;
    std::string deviceLocale_;
};

// The device locale as "language-country" (like "en-US"; the system reports Hebrew as "iw"),
// read as the operating system's API level asks; empty when there is none.
std::string GetLanguageIso(const IOperatingSystemBridge& os);
// The API level in an operating-system description ("... API-33 ..."); nullopt when absent.
std::optional<int> ParseApiLevel(const std::string& description);

// Trims surrounding white space.
std::string TrimText(const std::string& text);

}  // namespace bh
