/*
 * Draws the privacy window and connects its buttons. Show builds the whole object tree with empty
 * labels and stores handles to its parts in a GDPRWindowController; Initialize then fills in the
 * texts, picks the font and sizes for the script, arranges logos and buttons, and attaches the
 * click handlers. The order matters: the controller reaches the parts only through those handles
 * and skips most that are empty. Close destroys the root and the tree below it.
 */
#include "consent/privacy_window_screen.h"

#include <memory>

#include "platform/os_bridge.h"
#include "platform/ui.h"

namespace bh {

namespace {

constexpr Color kPanel{1, 1, 1, 1};
constexpr Color kInk{0.13f, 0.15f, 0.2f, 1};
constexpr Color kLink{0.11f, 0.36f, 0.7f, 1};
constexpr Color kLinkFill{0.92f, 0.94f, 0.97f, 1};
constexpr Color kAccept{0.16f, 0.66f, 0.38f, 1};
constexpr Color kLogo{0.98f, 0.55f, 0.16f, 1};

// Anchors the element to the middle of its parent, so pos is an offset from that centre.
GameObject& Element(Scene& scene, const char* name, Transform& parent, Vector2 pos, Vector2 size) {
    GameObject& go = CreateUiObject(scene, name, &parent);
    go.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, pos, size);
    return go;
}

Text& Label(GameObject& go, const std::string& text, Color color, int maxSize, bool bold) {
    Text& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetColor(color);
    t.SetAlignment(TextAnchor::MiddleCenter);
    t.SetFontSize(maxSize);
    // Best fit shrinks a long text from maxSize down to 24. The min keeps the range valid for
    // small labels: a maxSize of 20 gives 20 to 20 instead of 24 to 20.
    t.SetBestFit(true, std::min(24, maxSize), maxSize);
    t.Settings().fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    // Rich text is off so that angle brackets in a text are shown as written and not taken as
    // markup.
    t.Settings().richText = false;
    // The label does not take part in hit tests, so it cannot catch a tap meant for something
    // else.
    t.SetRaycastTarget(false);
    return t;
}

// A rounded button with one label stretched inside it.
Button& MakeButton(Scene& scene, const char* name, Transform& parent, Vector2 pos, Vector2 size,
                   Color fill, Text*& label) {
    GameObject& go = Element(scene, name, parent, pos, size);
    Image& image = go.AddComponent<Image>();
    image.SetSprite("RoundedRect");
    image.SetType(ImageType::Sliced);
    image.SetColor(fill);
    Button& button = go.AddComponent<Button>();
    GameObject& text = CreateUiObject(scene, "Label", &go.transform());
    // The margins keep the text off the rounded edges: a 410 by 150 button leaves 362 by 126 for
    // its label.
    text.GetComponent<RectTransform>()->Stretch(24, 12, 24, 12);
    label = &text.AddComponent<Text>();
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->Settings().richText = false;
    label->SetRaycastTarget(false);
    return button;
}

// Restyles a label that already exists; alignment, rich text and raycast settings stay as they
// were when it was created.
void SetLabelText(Text& t, const std::string& text, Color color, int maxSize, bool bold) {
    t.SetText(text);
    t.SetColor(color);
    t.SetFontSize(maxSize);
    t.SetBestFit(true, std::min(24, maxSize), maxSize);
    t.Settings().fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
}

}  // namespace

// Meant to run once for a freshly built window: it adds click handlers and mirrors the buttons
// relative to where they stand, so a second call would add handlers again and undo the mirroring.
void GDPRWindowController::Initialize(const PrivacyWindowContent& content,
                                      std::function<void()> onAccept, IOperatingSystemBridge& os,
                                      const PrivacyWindowFonts& fonts) {
    IFontEngine* font = fonts.defaultFont;
    // A script's font is used only when it was supplied; otherwise the default font stays chosen.
    // If that is null too, the canvas keeps the font it has.
    if (content.isThai && fonts.thaiFont) {
        font = fonts.thaiFont;
    } else if (content.isHindi && fonts.hindiFont) {
        font = fonts.hindiFont;
    }
    if (font) {
        if (auto* canvas = GetComponent<Canvas>()) {
            canvas->SetFont(font);
        }
    }

    if (Image* logo = logoImage.Get()) {
        logo->SetSprite(content.companyLogo.empty() ? "Circle" : content.companyLogo);
    }
    // An empty second logo name switches the window to the layout with a single logo.
    const bool twoLogos = !content.sharkLogo.empty();
    if (Image* shark = sharkImage.Get()) {
        shark->gameObject().SetActive(twoLogos);
        shark->SetSprite(content.sharkLogo);
    }
    // One logo stands in the middle; with a second one they share the row.
    if (Image* logo = logoImage.Get()) {
        // With two logos, the first (200 wide) spans -210 to -10 and the second (160 wide, centred
        // at 110) spans 30 to 190, which leaves a gap of 40. Alone, the first is centred at 0.
        logo->GetRectTransform()->SetAnchoredPosition({twoLogos ? -110.0f : 0.0f, 530});
    }

    // Sizes: the record's Thai sizes, otherwise the window's own.
    const int headerMax = content.isThai ? 80 : 72;
    const int descriptionMax = content.isThai ? 60 : 46;
    const int linkMax = content.isThai ? 80 : 44;
    const int acceptMax = content.isThai ? 80 : 64;
    if (Text* t = headerText.Get()) {
        SetLabelText(*t, content.header, kInk, headerMax, true);
        t->Settings().rightToLeft = content.overflow;
    }
    if (Text* t = gdprText.Get()) {
        // Right-to-left text comes in visual-order lines; the label joins them and wraps them
        // itself, from the right, at the size of the other languages.
        SetLabelText(
            *t, content.overflow ? JoinRightToLeftLines(content.description) : content.description,
            kInk, descriptionMax, false);
        t->Settings().horizontalOverflow = HorizontalWrapMode::Wrap;
        t->Settings().rightToLeft = content.overflow;
        // For Hindi the description gives way to the company-name block, which occupies the same
        // rectangle.
        t->gameObject().SetActive(!content.isHindi);
    }
    // Right to left, the button row is mirrored: the terms stand on the right.
    if (content.overflow) {
        for (Button* b : {termsButton.Get(), privacyButton.Get()}) {
            if (RectTransform* rt = b ? b->GetComponent<RectTransform>() : nullptr) {
                // Negating x swaps the two: the terms button goes from -220 to 220 and the privacy
                // button from 220 to -220. Both have the same size, so the row stays balanced.
                Vector2 p = rt->AnchoredPosition();
                rt->SetAnchoredPosition({-p.x, p.y});
            }
        }
    }
    if (Text* t = termsText.Get()) {
        SetLabelText(*t, content.termsText, kLink, linkMax, false);
    }
    if (Text* t = privacyText.Get()) {
        SetLabelText(*t, content.privacyText, kLink, linkMax, false);
    }
    if (Text* t = acceptText.Get()) {
        SetLabelText(*t, content.acceptText, Color::White(), acceptMax, true);
    }
    if (GameObject* block = hindiBlock.Get()) {
        block->SetActive(content.isHindi);
        if (content.isHindi) {
            const bool longName = content.hindiLongCompanyName;
            // Exactly one of the two blocks is active, and the name is written only to the view
            // inside that one.
            shortCompanyNameBlock->SetActive(!longName);
            longCompanyNameBlock->SetActive(longName);
            Text* view = longName ? longCompanyNameTextView.Get() : shortCompanyNameTextView.Get();
            if (view) {
                view->SetText(content.companyName);
            }
        }
    }

    // The accept action runs once, however many clicks arrive before the window is gone.
    auto accepted = std::make_shared<bool>(false);
    if (Button* b = acceptButton.Get()) {
        connections_ += b->onClick.Add([accepted, onAccept = std::move(onAccept)] {
            // The flag is set before the call, so a click that arrives while onAccept is still
            // running is ignored as well. It lives behind a shared pointer because the lambda's
            // own captures are const.
            if (!*accepted) {
                *accepted = true;
                onAccept();
            }
        });
    }
    // The handlers keep this pointer and their own copies of the links, so the bridge must outlive
    // the window while content need not.
    IOperatingSystemBridge* bridge = &os;
    if (Button* b = termsButton.Get()) {
        connections_ +=
            b->onClick.Add([bridge, link = content.termsLink] { bridge->OpenUrl(link); });
    }
    if (Button* b = privacyButton.Get()) {
        connections_ +=
            b->onClick.Add([bridge, link = content.privacyLink] { bridge->OpenUrl(link); });
    }
    ActivateEventSystem();
}

// Leaves a single event system in charge of input. If another one is active in the scene, the
// window's own is switched off and the search stops; otherwise the own one is enabled, or created
// on the first call and remembered in the handle.
void GDPRWindowController::ActivateEventSystem() {
    for (EventSystem* other : GetScene().FindObjectsOfType<EventSystem>()) {
        if (other->IsActiveAndEnabled() && other != eventSystem.Get()) {
            if (EventSystem* own = eventSystem.Get()) {
                own->SetEnabled(false);
            }
            return;
        }
    }
    if (EventSystem* own = eventSystem.Get()) {
        own->SetEnabled(true);
    } else {
        eventSystem = &gameObject().AddComponent<EventSystem>();
    }
}

void PrivacyWindowScreen::Show(const PrivacyWindowContent& content,
                               std::function<void()> onAccept) {
    // Clears the window of an earlier Show first, so two roots never stand on top of each other.
    Close();
    GameObject& root = CreateUiObject(scene_, "PrivacyWindow", nullptr);
    root_ = &root;
    // The canvas goes on the same object as the controller because Initialize looks it up there to
    // set the font.
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    Transform& t = root.transform();
    auto& window = root.AddComponent<GDPRWindowController>();

    // Every tap outside the panel lands on the dimmed backdrop and goes no further.
    GameObject& dim = CreateUiObject(scene_, "Dim", &t);
    dim.GetComponent<RectTransform>()->Stretch();
    dim.AddComponent<Image>().SetColor({0.04f, 0.05f, 0.08f, 0.72f});

    // The panel spans -480 to 480 across and -710 to 710 in height. The elements below are its
    // siblings, not its children, but are laid out to fall inside it: the accept button, 180 high
    // at -540, reaches down to -630.
    GameObject& panel = Element(scene_, "Panel", t, {0, 0}, {960, 1420});
    Image& panelImage = panel.AddComponent<Image>();
    panelImage.SetSprite("RoundedRect");
    panelImage.SetType(ImageType::Sliced);
    panelImage.SetColor(kPanel);

    // The x position is provisional; Initialize moves the logo to -110 or 0.
    GameObject& logo = Element(scene_, "Logo", t, {-70, 530}, {200, 200});
    window.logoImage = &logo.AddComponent<Image>();
    window.logoImage->SetColor(kLogo);
    GameObject& shark = Element(scene_, "SecondLogo", t, {110, 530}, {160, 160});
    window.sharkImage = &shark.AddComponent<Image>();

    window.headerText =
        &Label(Element(scene_, "Header", t, {0, 330}, {860, 150}), "", kInk, 72, true);
    window.gdprText =
        &Label(Element(scene_, "Description", t, {0, 30}, {840, 420}), "", kInk, 46, false);

    // Placed exactly over the description, since only one of the two is shown. The long-name block
    // differs from the short one in its smaller maximum size, 44 instead of 60.
    GameObject& hindi = Element(scene_, "HindiBlock", t, {0, 30}, {840, 420});
    window.hindiBlock = &hindi;
    GameObject& shortBlock =
        Element(scene_, "ShortCompanyName", hindi.transform(), {0, 0}, {840, 420});
    window.shortCompanyNameBlock = &shortBlock;
    window.shortCompanyNameTextView = &Label(shortBlock, "", kInk, 60, true);
    GameObject& longBlock =
        Element(scene_, "LongCompanyName", hindi.transform(), {0, 0}, {840, 420});
    window.longCompanyNameBlock = &longBlock;
    window.longCompanyNameTextView = &Label(longBlock, "", kInk, 44, true);
    hindi.SetActive(false);

    // Each MakeButton call overwrites this pointer, so it has to be stored in the controller
    // before the next button is made.
    Text* label = nullptr;
    window.termsButton =
        &MakeButton(scene_, "TermsButton", t, {-220, -290}, {410, 150}, kLinkFill, label);
    window.termsText = label;
    window.privacyButton =
        &MakeButton(scene_, "PrivacyButton", t, {220, -290}, {410, 150}, kLinkFill, label);
    window.privacyText = label;
    window.acceptButton =
        &MakeButton(scene_, "AcceptButton", t, {0, -540}, {760, 180}, kAccept, label);
    window.acceptText = label;

    // Has to come last: handles set after this call would be missed, leaving their labels empty or
    // their buttons without a handler.
    window.Initialize(content, std::move(onAccept), os_, fonts_);
}

void PrivacyWindowScreen::Close() {
    // Does nothing when no window is open or the root has already been destroyed, so Show can call
    // it unconditionally.
    if (root_.IsAlive()) {
        scene_.Destroy(*root_.Get());
    }
    root_.Reset();
}

}  // namespace bh
