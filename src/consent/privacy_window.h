// The consent library's privacy window as the flow sees it: the content it shows (texts already
// prepared for the language, links, images, font choices) and a presenter that draws it and runs
// the accept action when the player accepts. The screens draw the real window; the headless
// default is an object "PrivacyWindow" with a clickable "AcceptButton" (and "TermsButton",
// "PrivacyButton", which open their links) for scripts and the bot.
//
// Rules: main thread. Show is followed by exactly one Close, from the accept action.
#pragma once

#include <functional>
#include <string>

#include "platform/scene.h"

namespace bh {

class IOperatingSystemBridge;
class UnicodeToKruti;
class UserConsentLocalization;
struct UserConsentSettings;

struct PrivacyWindowContent {
    std::string languageIso;
    std::string header;
    std::string description;
    std::string termsText;
    std::string privacyText;
    std::string acceptText;
    std::string termsLink;
    std::string privacyLink;
    bool isHindi = false;
    bool overflow = false;  // the description may overflow horizontally (Arabic, Hebrew)
    bool isThai = false;
    std::string companyName;
    bool hindiLongCompanyName = false;  // Hindi: the long company-name block (12 characters on)
    std::string companyLogo;
    std::string sharkLogo;  // empty: the second logo is hidden
};

// The window's texts for the chosen record: Hindi header, buttons and accept text converted for
// the display font, Thai texts with word-break opportunities.
PrivacyWindowContent BuildPrivacyWindowContent(const UserConsentLocalization& localization,
                                               const UserConsentSettings& settings,
                                               const UnicodeToKruti& kruti);

class IPrivacyWindow {
  public:
    virtual ~IPrivacyWindow() = default;
    virtual void Show(const PrivacyWindowContent& content, std::function<void()> onAccept) = 0;
    virtual void Close() = 0;
};

class ClickablePrivacyWindow final : public IPrivacyWindow {
  public:
    ClickablePrivacyWindow(Scene& scene, IOperatingSystemBridge& os) : scene_(scene), os_(os) {}
    void Show(const PrivacyWindowContent& content, std::function<void()> onAccept) override;
    void Close() override;

    const PrivacyWindowContent& LastContent() const { return content_; }

  private:
    Scene& scene_;
    IOperatingSystemBridge& os_;
    Handle<GameObject> root_;
    PrivacyWindowContent content_;
};

}  // namespace bh
