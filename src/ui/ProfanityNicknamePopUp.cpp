/*
 * Shows a fixed rejection message until its OK button is tapped. NicknamePopUp reaches it through
 * Instance, so one must have awoken beforehand; otherwise a rejected name gets no message. It
 * keeps no result and reports nothing back: closing it just uncovers the nickname popup, which
 * stayed open underneath.
 */
#include "ui/ProfanityNicknamePopUp.h"

#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

void ProfanityNicknamePopUp::Awake() {
    instance_ = this;
    // Build has to come before the wiring, since it is what fills okBtn when content gave no root.
    if (!root) {
        Build();
    }
    if (Button* b = okBtn.Get()) {
        connections_ += b->onClick.Add([this] { ToggleNicknamePopUp(false); });
    }
    ToggleNicknamePopUp(false);
}

void ProfanityNicknamePopUp::OnDestroy() {
    connections_.Clear();
    // Guards against an older instance clearing the pointer after a newer one has taken it.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void ProfanityNicknamePopUp::ToggleNicknamePopUp(bool on) {
    if (GameObject* r = root.Get()) {
        r->SetActive(on);
    }
}

bool ProfanityNicknamePopUp::IsShown() const {
    GameObject* r = root.Get();
    return r && r->ActiveSelf();
}

void ProfanityNicknamePopUp::Build() {
    Scene& scene = GetScene();
    GameObject& self = gameObject();
    // The sorting order of 620 lies above the nickname popup's 600, so the message covers the
    // popup that raised it.
    GameObject& overlay = uikit::OverlayRoot(self, kSortingOrder, {0, 0, 0, 0.5f});
    root = &overlay;

    GameObject& panel = CreateUiObject(scene, "Panel", &overlay.transform());
    panel.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {860, 520});
    Image& panelImage = panel.AddComponent<Image>();
    panelImage.SetSprite("RoundedRect");
    panelImage.SetType(ImageType::Sliced);

    GameObject& message = CreateUiObject(scene, "Message", &overlay.transform());
    message.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 80}, {760, 240});
    Text& text = message.AddComponent<Text>();
    text.SetText("This nickname is not allowed. Please choose another one.");
    text.SetFontSize(52);
    text.SetBestFit(true, 24, 52);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor({0.13f, 0.15f, 0.2f, 1});
    text.SetRaycastTarget(false);

    GameObject& ok = CreateUiObject(scene, "OkButton", &overlay.transform());
    // At y -150 with height 140 the button spans -220 to -80, below the message, which ends at
    // -40, and inside the panel's -260.
    ok.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -150}, {420, 140});
    Image& okImage = ok.AddComponent<Image>();
    okImage.SetSprite("RoundedRect");
    okImage.SetType(ImageType::Sliced);
    okImage.SetColor({0.16f, 0.66f, 0.38f, 1});
    okBtn = &ok.AddComponent<Button>();
    GameObject& label = CreateUiObject(scene, "Label", &ok.transform());
    label.GetComponent<RectTransform>()->Stretch(16, 8, 16, 8);
    Text& okText = label.AddComponent<Text>();
    okText.SetText("OK");
    okText.SetFontSize(60);
    okText.Settings().fontStyle = FontStyle::Bold;
    okText.SetAlignment(TextAnchor::MiddleCenter);
    okText.SetRaycastTarget(false);
}

}  // namespace bh
