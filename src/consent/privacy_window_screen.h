// The privacy window drawn with the UI toolkit: a canvas "PrivacyWindow" over everything, with a
// dimmed backdrop that takes every tap, a panel with the company logo, the header, the
// description, the terms and privacy buttons and the accept button. Scripts and the bot click
// "PrivacyWindow/AcceptButton" (also "PrivacyWindow/TermsButton", "PrivacyWindow/PrivacyButton").
//
// Fonts: one font for the whole window, chosen by the record: the Thai font for Thai, the Hindi
// display font for Hindi (the default one when none is given), otherwise the default font. Thai
// sizes follow the record (header and accept text up to 80, description up to 60, link buttons
// 80). Arabic and Hebrew texts arrive already in visual order, so their description keeps its
// own line breaks and may run wider than the panel rather than being wrapped.
// Owns: the window's objects while it is shown (destroyed by Close); GDPRWindowController on its
// root holds the labels.
// Rules: main thread; Show is followed by one Close (from the accept action). The window adds its
// own event system only when the scene has no enabled one.
#pragma once

#include <functional>

#include "consent/privacy_window.h"
#include "platform/event.h"
#include "platform/scene.h"

namespace bh {

class Button;
class EventSystem;
class IFontEngine;
class Image;
class IOperatingSystemBridge;
class Text;

struct PrivacyWindowFonts {
    IFontEngine* defaultFont = nullptr;  // null: the canvas's own (fixed box metrics)
    IFontEngine* thaiFont = nullptr;     // null: the default font
    IFontEngine* hindiFont = nullptr;    // null: the default font
};

// The component on the window's root: its labels, buttons and images, filled by Initialize.
class GDPRWindowController : public Component {
  public:
    void Initialize(const PrivacyWindowContent& content, std::function<void()> onAccept,
                    IOperatingSystemBridge& os, const PrivacyWindowFonts& fonts);

    Handle<Text> headerText, gdprText, termsText, privacyText, acceptText;
    Handle<Button> acceptButton, termsButton, privacyButton;
    Handle<Image> logoImage, sharkImage;
    Handle<GameObject> hindiBlock, shortCompanyNameBlock, longCompanyNameBlock;
    Handle<Text> shortCompanyNameTextView, longCompanyNameTextView;
    Handle<EventSystem> eventSystem;

  private:
    void ActivateEventSystem();
    ConnectionBag connections_;
};

class PrivacyWindowScreen final : public IPrivacyWindow {
  public:
    PrivacyWindowScreen(Scene& scene, IOperatingSystemBridge& os, PrivacyWindowFonts fonts)
        : scene_(scene), os_(os), fonts_(fonts) {}
    void Show(const PrivacyWindowContent& content, std::function<void()> onAccept) override;
    void Close() override;

    // Above the game's screens.
    static constexpr int kSortingOrder = 1000;

  private:
    Scene& scene_;
    IOperatingSystemBridge& os_;
    PrivacyWindowFonts fonts_;
    Handle<GameObject> root_;
};

}  // namespace bh
