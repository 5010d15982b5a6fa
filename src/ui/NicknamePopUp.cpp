/*
 * Takes a typed name through a word filter into the preference store and then on to the endless
 * mode. Awake builds or adopts the widgets, wires both buttons, loads the filter and ends hidden;
 * from then on Update gates OK frame by frame. Construct has to run before Awake, because the
 * filter is loaded through the resources pointer it resolves. Showing and hiding toggle the root
 * object, so this component and its Instance stay in place while the popup is closed.
 */
#include "ui/NicknamePopUp.h"

#include "gameplay/GameManager.h"
#include "gameplay/gameplay_seams.h"
#include "platform/container.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "ui/ProfanityNicknamePopUp.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

constexpr Color kInk{0.13f, 0.15f, 0.2f, 1};

// The label is a stretched child that ignores raycasts, so a tap on the caption lands on the
// button's own image.
Button& MakeButton(Scene& scene, const char* name, Transform& parent, Vector2 pos,
                   const char* caption, Color fill, Color ink) {
    GameObject& go = CreateUiObject(scene, name, &parent);
    go.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, pos, {360, 140});
    Image& image = go.AddComponent<Image>();
    image.SetSprite("RoundedRect");
    image.SetType(ImageType::Sliced);
    image.SetColor(fill);
    Button& button = go.AddComponent<Button>();
    GameObject& label = CreateUiObject(scene, "Label", &go.transform());
    label.GetComponent<RectTransform>()->Stretch(16, 8, 16, 8);
    Text& text = label.AddComponent<Text>();
    text.SetText(caption);
    text.SetFontSize(56);
    text.SetBestFit(true, 24, 56);
    text.Settings().fontStyle = FontStyle::Bold;
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(ink);
    text.SetRaycastTarget(false);
    return button;
}

}  // namespace

// Either service may be absent: without a store the accepted name is not kept, without resources
// the filter keeps its empty word list.
void NicknamePopUp::Construct(Container& container) {
    prefs_ = container.TryResolve<IPreferenceStore>();
    resources_ = container.TryResolve<Resources>();
}

void NicknamePopUp::Awake() {
    instance_ = this;
    // A root supplied by content skips Build entirely, so its widgets may be unset; hence the null
    // checks below.
    if (!root) {
        Build();
    }
    if (Button* b = okBtn.Get()) {
        connections_ += b->onClick.Add([this] { OnOk(); });
    }
    if (Button* b = cancelBtn.Get()) {
        connections_ += b->onClick.Add([this] { OnCancel(); });
    }
    if (InputField* field = nicknameInputField.Get()) {
        field->SetCharacterLimit(nicknameCharactersLimit);
    }
    LoadProfanityList();
    ToggleNicknamePopUp(false);
}

void NicknamePopUp::OnDestroy() {
    connections_.Clear();
    // A newer popup may have claimed the pointer in its own Awake, and destroying the older one
    // must not clear it.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

// Polls the input instead of listening for edits. One typed space already enables OK; a missing
// field keeps it disabled.
void NicknamePopUp::Update() {
    if (Button* ok = okBtn.Get()) {
        InputField* field = nicknameInputField.Get();
        ok->SetInteractable(field && !field->GetText().empty());
    }
}

// Replaces the whole filter, so calling it again after changing the file name does not mix two
// lists.
void NicknamePopUp::LoadProfanityList() {
    if (resources_) {
        filter_ =
            ProfanityFilter(ProfanityFilter::LoadTextFileLines(*resources_, _profanityFileName));
    }
}

void NicknamePopUp::ToggleNicknamePopUp(bool on) {
    if (GameObject* r = root.Get()) {
        r->SetActive(on);
    }
}

bool NicknamePopUp::IsShown() const {
    GameObject* r = root.Get();
    return r && r->ActiveSelf();
}

// The order matters: a rejected name returns before anything is stored or hidden, leaving the text
// in the field for editing. CheckForProfanity answers true for an acceptable name, hence the
// negation.
void NicknamePopUp::OnOk() {
    InputField* field = nicknameInputField.Get();
    if (!field) {
        return;
    }
    const std::string name = field->GetText();
    if (!CheckForProfanity(name)) {
        if (ProfanityNicknamePopUp* message = ProfanityNicknamePopUp::Instance()) {
            message->ToggleNicknamePopUp(true);
        }
        return;
    }
    if (prefs_) {
        prefs_->SetString(kNicknameKey, name);
    }
    ToggleNicknamePopUp(false);
    if (GameManager* manager = GameManager::Instance()) {
        manager->PrepareSceneForEndless();
    }
    // The menus are looked up now: the screens bind themselves after this popup exists.
    Container* container = GetScene().GetContainer();
    // The calls below use seams.screens unchecked, so a popup without a container falls back to
    // the Null set.
    GameplaySeams seams = container ? GameplaySeams::From(*container) : GameplaySeams::Null();
    seams.screens->ToggleGameModes(false);
    seams.screens->ToggleEndlessLobby(true);
    seams.screens->ToggleChallengesButton(false);
}

// Neither the field nor the stored nickname is touched, so the typed text is still there at the
// next showing.
void NicknamePopUp::OnCancel() {
    ToggleNicknamePopUp(false);
}

void NicknamePopUp::Build() {
    Scene& scene = GetScene();
    GameObject& self = gameObject();
    GameObject& overlay = uikit::OverlayRoot(self, kSortingOrder, {0, 0, 0, 0.6f});
    root = &overlay;
    Transform& t = overlay.transform();

    GameObject& panel = CreateUiObject(scene, "Panel", &t);
    panel.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {900, 700});
    Image& panelImage = panel.AddComponent<Image>();
    panelImage.SetSprite("RoundedRect");
    panelImage.SetType(ImageType::Sliced);

    GameObject& title = CreateUiObject(scene, "Title", &t);
    title.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 220}, {800, 130});
    Text& titleText = title.AddComponent<Text>();
    titleText.SetText("Choose your nickname");
    titleText.SetFontSize(64);
    titleText.SetBestFit(true, 28, 64);
    titleText.Settings().fontStyle = FontStyle::Bold;
    titleText.SetAlignment(TextAnchor::MiddleCenter);
    titleText.SetColor(kInk);
    titleText.SetRaycastTarget(false);

    GameObject& input = CreateUiObject(scene, "NicknameInput", &t);
    input.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 40}, {760, 140});
    Image& inputImage = input.AddComponent<Image>();
    inputImage.SetSprite("RoundedRect");
    inputImage.SetType(ImageType::Sliced);
    inputImage.SetColor({0.92f, 0.94f, 0.97f, 1});
    InputField& field = input.AddComponent<InputField>();
    GameObject& typed = CreateUiObject(scene, "Text", &input.transform());
    typed.GetComponent<RectTransform>()->Stretch(30, 10, 30, 10);
    Text& typedText = typed.AddComponent<Text>();
    typedText.SetFontSize(60);
    typedText.SetAlignment(TextAnchor::MiddleCenter);
    typedText.SetColor(kInk);
    // With rich text off, typed formatting tags appear as plain characters instead of styling the
    // name.
    typedText.Settings().richText = false;
    typedText.SetRaycastTarget(false);
    GameObject& hint = CreateUiObject(scene, "Placeholder", &input.transform());
    hint.GetComponent<RectTransform>()->Stretch(30, 10, 30, 10);
    Text& hintText = hint.AddComponent<Text>();
    hintText.SetText("Nickname");
    hintText.SetFontSize(60);
    hintText.SetAlignment(TextAnchor::MiddleCenter);
    hintText.SetColor({0.55f, 0.58f, 0.65f, 1});
    hintText.SetRaycastTarget(false);
    // The field has to be given both child texts: one shows the typed name, the other the prompt.
    field.SetTextComponent(&typedText);
    field.SetPlaceholder(&hintText);
    nicknameInputField = &field;

    // Both buttons are 360 wide. Centred at -200 and 200 they span -380 to -20 and 20 to 380,
    // leaving a gap of 40 inside the panel's 450 half-width.
    cancelBtn = &MakeButton(scene, "CancelButton", t, {-200, -200}, "Cancel",
                            {0.88f, 0.9f, 0.95f, 1}, kInk);
    okBtn = &MakeButton(scene, "OkButton", t, {200, -200}, "OK", {0.16f, 0.66f, 0.38f, 1},
                        Color::White());
}

}  // namespace bh
