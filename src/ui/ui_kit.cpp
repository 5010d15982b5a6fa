/*
 * Maps screen types to the names their windows are registered under, and assembles window layouts
 * out of scene objects with images, texts and buttons. The larger builders rest on the small ones:
 * a button is a box with an image and a label, and the gem counter and back button are put
 * together the same way. Child names are part of the contract, because captions are later found
 * again by name and a counter's panel by its place in the hierarchy. Nothing is stored here
 * between calls; the objects belong to the scene tree, and callers get references or pointers into
 * it.
 */
#include "ui/ui_kit.h"

#include <algorithm>

#include "ui/screen_type.h"

namespace bh {

// The views point at string literals, so they stay valid for the whole run.
std::string_view ScreenTypeName(EScreenType type) {
    switch (type) {
        case EScreenType::MainMenuScreen:
            return "MainMenuScreen";
        case EScreenType::GameOverScreen:
            return "GameOverScreen";
        case EScreenType::SecondChanceScreen:
            return "SecondChanceScreen";
        case EScreenType::ShopScreen:
            return "ShopScreen";
        case EScreenType::QuestListScreen:
            return "QuestListScreen";
        case EScreenType::QuestListScreen_G3:
            return "QuestListScreen_G3";
        case EScreenType::QuestListPopup:
            return "QuestListPopup";
        case EScreenType::WaitingScreen:
            return "WaitingScreen";
        case EScreenType::ChestRoomScreen:
            return "ChestRoomScreen";
        case EScreenType::RateUsScreen:
            return "RateUsScreen";
        case EScreenType::Gameplay:
            return "Gameplay";
    }
    // Reached by a stored integer cast to the enum with no member behind it, such as 4, which the
    // enum leaves out; its template name becomes "Screen/Unknown".
    return "Unknown";
}

std::string ScreenTemplateName(EScreenType type) {
    return "Screen/" + std::string(ScreenTypeName(type));
}

namespace uikit {

GameObject& Box(Scene& scene, std::string name, Transform* parent, Vector2 anchor, Vector2 pos,
                Vector2 size) {
    GameObject& go = CreateUiObject(scene, std::move(name), parent);
    go.GetComponent<RectTransform>()->Place(anchor, pos, size);
    return go;
}

GameObject& Fill(Scene& scene, std::string name, Transform* parent) {
    GameObject& go = CreateUiObject(scene, std::move(name), parent);
    go.GetComponent<RectTransform>()->Stretch();
    return go;
}

Image& AddImage(GameObject& object, const Color& color, std::string sprite, bool raycast) {
    Image& image = object.AddComponent<Image>();
    image.SetColor(color);
    image.SetSprite(std::move(sprite));
    // The name is read back from the image because the parameter has already been moved from. Just
    // these two sprites are sliced, so their corners keep their shape when the box is resized.
    if (image.SpriteName() == "RoundedRect" || image.SpriteName() == "RoundedButton") {
        image.SetType(ImageType::Sliced);
    }
    image.SetRaycastTarget(raycast);
    return image;
}

Text& Label(Scene& scene, std::string name, Transform* parent, Vector2 anchor, Vector2 pos,
            Vector2 size, std::string text, int fontSize, const Color& color, TextAnchor align) {
    GameObject& go = Box(scene, std::move(name), parent, anchor, pos, size);
    Text& label = go.AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    // Long text shrinks to half the asked size but not below 10: a size of 64 may drop to 32, a
    // size of 16 only to 10.
    label.SetBestFit(true, std::max(10, fontSize / 2), fontSize);
    label.Settings().fontStyle = FontStyle::Bold;
    label.SetAlignment(align);
    label.SetColor(color);
    label.SetRaycastTarget(false);
    return label;
}

Button& MakeButton(Scene& scene, std::string name, Transform* parent, Vector2 anchor, Vector2 pos,
                   Vector2 size, std::string caption, const Color& color, int fontSize) {
    GameObject& go = Box(scene, std::move(name), parent, anchor, pos, size);
    Image& image = AddImage(go, color, "RoundedButton", true);
    Button& button = go.AddComponent<Button>();
    button.SetTargetGraphic(&image);
    // The caption leaves 12 units free at each side and 8 above and below. It takes no hits
    // itself, so the button's image receives the tap.
    Label(scene, "Label", &go.transform(), anchor::kCentre, {0, 0}, {size.x - 24, size.y - 16},
          std::move(caption), fontSize);
    return button;
}

Text* Caption(Button& button) {
    // Looks at direct children only. If the label is renamed or nested deeper, the result is null
    // and the icon helpers skip their caption step.
    for (Transform* child : button.gameObject().transform().Children()) {
        if (child->gameObject().Name() == "Label") {
            return child->gameObject().GetComponent<Text>();
        }
    }
    return nullptr;
}

Image& SetIcon(Button& button, std::string sprite, float share) {
    GameObject& go = button.gameObject();
    const Vector2 size = go.GetComponent<RectTransform>()->SizeDelta();
    // With the default share, a 150 x 130 button gets an icon of 130 * 0.64 = 83.2 units.
    const float side = std::min(size.x, size.y) * share;
    GameObject& icon =
        Box(go.GetScene(), "Icon", &go.transform(), anchor::kCentre, {0, 4}, {side, side});
    Image& image = AddImage(icon, Color::White(), std::move(sprite));
    if (Text* caption = Caption(button)) {
        caption->gameObject().SetActive(false);
    }
    return image;
}

GameObject& VideoMark(Button& button) {
    GameObject& go = button.gameObject();
    const Vector2 size = go.GetComponent<RectTransform>()->SizeDelta();
    // For a 400 x 150 button the limits are 90, 112 and 110, so the icon is 90 wide and the
    // caption shifts left by 49.5.
    const float side = std::min({size.y * 0.6f, size.x * 0.28f, 110.0f});
    GameObject& icon = Box(go.GetScene(), "VideoIcon", &go.transform(), anchor::kRight,
                           {-side * 0.8f, 4}, {side, side});
    AddImage(icon, Color::White(), "icons/video");
    // The caption moves left to make room for the icon.
    if (Text* caption = Caption(button)) {
        auto* rect = caption->GetComponent<RectTransform>();
        // The shift is relative to the current position, so mark a button only once.
        rect->SetAnchoredPosition(rect->AnchoredPosition() - Vector2{side * 0.55f, 0});
    }
    return icon;
}

GameObject& Badge(Scene& scene, std::string name, Transform* parent) {
    GameObject& go = Box(scene, std::move(name), parent, anchor::kTopRight, {-8, -8}, {64, 64});
    AddImage(go, Color::White(), "icons/badge");
    // Starts hidden; the caller switches it on when its condition holds.
    go.SetActive(false);
    return go;
}

Text& GemCounter(Scene& scene, std::string name, Transform* parent, Vector2 anchor, Vector2 pos) {
    GameObject& panel = Box(scene, std::move(name), parent, anchor, pos, {330, 110});
    AddImage(panel, palette::kPanel);
    GameObject& icon = Box(scene, "Icon", &panel.transform(), anchor::kLeft, {62, 0}, {78, 78});
    AddImage(icon, palette::kGem, "Diamond");
    // The label must stay a direct child of the panel, since GemCounterPanel climbs exactly one
    // parent.
    return Label(scene, "Value", &panel.transform(), anchor::kCentre, {40, 0}, {220, 90}, "0", 64,
                 palette::kText, TextAnchor::MiddleRight);
}

GameObject& GemCounterPanel(Text& value) {
    return value.gameObject().transform().Parent()->gameObject();
}

GameObject& MenuPanelRoot(Scene& scene, GameObject& self) {
    GameObject& root = Fill(scene, "Root", &self.transform());
    AddImage(root, palette::kMenuPanel, "White", true);
    return root;
}

Button& PanelBackButton(Scene& scene, Transform* parent) {
    Button& back = MakeButton(scene, "BackButton", parent, anchor::kTopLeft, {110, -110},
                              {150, 130}, "<", palette::kGrey, 64);
    SetIcon(back, "icons/back");
    return back;
}

GameObject& OverlayRoot(GameObject& self, int sortingOrder, const Color& dim) {
    EnsureRectTransform(self);
    // A canvas already present keeps its own order, and sortingOrder is then ignored.
    if (!self.GetComponent<Canvas>()) {
        self.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    }
    GameObject& overlay = CreateUiObject(self.GetScene(), "Root", &self.transform());
    overlay.GetComponent<RectTransform>()->Stretch();
    // Blocking taps relies on the image's default raycast setting, whereas AddImage would turn it
    // off unless asked.
    overlay.AddComponent<Image>().SetColor(dim);
    return overlay;
}

void SetActive(GameObject* object, bool active) {
    // Compares the object's own flag, not its parents', so repeated calls with the same value do
    // nothing; null is accepted.
    if (object && object->ActiveSelf() != active) {
        object->SetActive(active);
    }
}

}  // namespace uikit
}  // namespace bh
