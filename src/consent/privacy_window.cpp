/*
 * Prepares the privacy window's content and offers a presenter without visuals. The content is
 * built from the chosen language record and the settings, then adapted to the script: converted
 * for the Hindi display font or given word breaks for Thai. The presenter turns that content into
 * a root object with three clickable children, which Close destroys together with the root.
 */
#include "consent/privacy_window.h"

#include "consent/consent_localization.h"
#include "consent/consent_settings.h"
#include "consent/text_shaping.h"
#include "consent/utf.h"
#include "platform/clickable.h"
#include "platform/log.h"
#include "platform/os_bridge.h"

namespace bh {

namespace {

class WindowButton final : public Component, public IClickable {
  public:
    explicit WindowButton(std::function<void()> onClick) : onClick_(std::move(onClick)) {}
    void OnClick() override {
        if (onClick_) {
            onClick_();
        }
    }

  private:
    std::function<void()> onClick_;
};

}  // namespace

PrivacyWindowContent BuildPrivacyWindowContent(const UserConsentLocalization& localization,
                                               const UserConsentSettings& settings,
                                               const UnicodeToKruti& kruti) {
    PrivacyWindowContent c;
    // Without any record the language code stays empty and the rest of the content is still
    // filled.
    if (const auto* record = localization.GetLocalization()) {
        c.languageIso = record->languageIso;
    }
    c.header = localization.GetGDPRHeaderLocalized();
    c.description = localization.GetGDPRDescriptionLocalized(settings.CompanyName);
    c.termsText = localization.GetGDPRTermsButtonTextLocalized();
    c.privacyText = localization.GetGDPRPrivacyButtonTextLocalized();
    c.acceptText = localization.GetAcceptText();
    c.termsLink = settings.TermsLink;
    c.privacyLink = settings.PrivacyLink;
    c.isHindi = localization.GetIsHindi();
    c.overflow = localization.IsOverflowRequired();
    c.isThai = localization.GetIsThai();
    c.companyName = settings.CompanyName;
    c.companyLogo = settings.CompanyLogo;
    c.sharkLogo = settings.SharkLogo;
    // The description is left unconverted because the drawn window hides it for Hindi and shows
    // the company-name block in its place.
    if (c.isHindi) {
        c.header = kruti.Convert(c.header);
        c.termsText = kruti.Convert(c.termsText);
        c.privacyText = kruti.Convert(c.privacyText);
        c.acceptText = kruti.Convert(c.acceptText);
        // Counted in code points, not UTF-8 bytes: a Devanagari letter takes three bytes, so a
        // byte count would reach 12 after four letters. A name of 11 uses the short block, one of
        // 12 the long block.
        c.hindiLongCompanyName = ToU32(settings.CompanyName).size() >= 12;
    }
    if (c.isThai) {
        for (std::string* t :
             {&c.header, &c.description, &c.termsText, &c.privacyText, &c.acceptText}) {
            *t = ThaiText::InsertWordBreaks(*t);
        }
    }
    return c;
}

void ClickablePrivacyWindow::Show(const PrivacyWindowContent& content,
                                  std::function<void()> onAccept) {
    // Removes a window left from an earlier Show, so this presenter has at most one root at a
    // time.
    Close();
    content_ = content;
    GameObject& root = scene_.CreateGameObject("PrivacyWindow");
    root.SetLayer(Layers::UI);
    root_ = &root;
    // The click handlers outlive this call, so they hold copies of the links and a pointer to the
    // bridge, which must live as long as the window.
    IOperatingSystemBridge* os = &os_;
    std::string terms = content.termsLink;
    std::string privacy = content.privacyLink;
    scene_.CreateGameObject("AcceptButton", &root.transform())
        .AddComponent<WindowButton>(std::move(onAccept));
    scene_.CreateGameObject("TermsButton", &root.transform())
        .AddComponent<WindowButton>([os, terms] { os->OpenUrl(terms); });
    scene_.CreateGameObject("PrivacyButton", &root.transform())
        .AddComponent<WindowButton>([os, privacy] { os->OpenUrl(privacy); });
}

void ClickablePrivacyWindow::Close() {
    // The root may already have been destroyed elsewhere, so the handle is checked first; calling
    // Close twice, or before Show, does nothing.
    if (root_.IsAlive()) {
        scene_.Destroy(*root_.Get());
    }
    root_.Reset();
}

}  // namespace bh
