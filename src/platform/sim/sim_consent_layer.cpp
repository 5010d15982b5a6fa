/*
 * Builds the consent layer out of UI objects and wires its two buttons to one shared answer
 * function. Title, body and buttons are children of the canvas rather than of the sheet, so moving
 * or resizing the sheet does not move them. The two helpers give labels and buttons their common
 * look. AnswerOnceAndClose supplies the function behind both buttons, which destroys the whole
 * tree under the root and passes the choice on.
 */
#include "platform/sim/sim_consent_layer.h"

#include <memory>

#include "platform/ui.h"

namespace bh {

namespace {

constexpr Color kSheet{0.97f, 0.97f, 0.98f, 1};
constexpr Color kInk{0.1f, 0.12f, 0.16f, 1};
constexpr Color kBrand{0.2f, 0.32f, 0.86f, 1};
constexpr Color kDenyFill{0.88f, 0.9f, 0.95f, 1};

Text& AddLabel(GameObject& go, const std::string& text, Color color, int maxSize, bool bold) {
    Text& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetColor(color);
    t.SetFontSize(maxSize);
    // The text may shrink from maxSize down to 22 to fit its box; std::min keeps the lower bound
    // from passing the upper one when maxSize is under 22.
    t.SetBestFit(true, std::min(22, maxSize), maxSize);
    t.SetAlignment(TextAnchor::MiddleCenter);
    t.Settings().fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    // Texts are shown literally, so angle brackets in a translation are not taken for markup.
    t.Settings().richText = false;
    // A label lies over its button, and as a raycast target it could take the click meant for the
    // button.
    t.SetRaycastTarget(false);
    return t;
}

// Places the button relative to the bottom centre of parent, with its label as a child inset from
// the edges. The button is returned so that the caller can attach the click handler.
Button& AddButton(Scene& scene, const char* name, Transform& parent, Vector2 pos, Vector2 size,
                  Color fill, const std::string& text, Color ink) {
    GameObject& go = CreateUiObject(scene, name, &parent);
    go.GetComponent<RectTransform>()->Place({0.5f, 0}, pos, size);
    Image& image = go.AddComponent<Image>();
    image.SetSprite("RoundedRect");
    image.SetType(ImageType::Sliced);
    image.SetColor(fill);
    Button& button = go.AddComponent<Button>();
    GameObject& label = CreateUiObject(scene, "Label", &go.transform());
    label.GetComponent<RectTransform>()->Stretch(20, 10, 20, 10);
    AddLabel(label, text, ink, 56, true);
    return button;
}

}  // namespace

void ConsentLayerScreen::Show(std::function<void(bool)> onAnswer) {
    GameObject& root = CreateUiObject(scene_, "ConsentLayer", nullptr);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    if (texts_.font) {
        canvas.SetFont(texts_.font);
    }
    Transform& t = root.transform();

    GameObject& dim = CreateUiObject(scene_, "Dim", &t);
    dim.GetComponent<RectTransform>()->Stretch();
    dim.AddComponent<Image>().SetColor({0, 0, 0, 0.55f});

    GameObject& sheet = CreateUiObject(scene_, "Sheet", &t);
    RectTransform* sheetRect = sheet.GetComponent<RectTransform>();
    // Anchored to both bottom corners, so a width delta of 0 keeps the sheet as wide as the canvas
    // whatever the screen; the 1000 below is its height.
    sheetRect->SetAnchors({0, 0}, {1, 0});
    sheetRect->SetPivot({0.5f, 0});
    sheetRect->SetSizeDelta({0, 1000});
    // With the pivot on the bottom edge, the lowest 40 units hang below the canvas and 960 remain
    // in view.
    sheetRect->SetAnchoredPosition({0, -40});
    sheetRect->SetFitSafeArea(false);
    Image& sheetImage = sheet.AddComponent<Image>();
    sheetImage.SetSprite("RoundedRect");
    sheetImage.SetType(ImageType::Sliced);
    sheetImage.SetColor(kSheet);

    // The parts sit in the bottom strip of the canvas, above the sheet's own bottom edge.
    GameObject& title = CreateUiObject(scene_, "Title", &t);
    title.GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 790}, {940, 120});
    AddLabel(title, texts_.title, kInk, 64, true);

    GameObject& body = CreateUiObject(scene_, "Body", &t);
    body.GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 490}, {940, 420});
    // Right-to-left lines arrive in visual order: joined and wrapped by the label, from the
    // right, across the sheet's width.
    Text& bodyText =
        AddLabel(body, texts_.rightToLeft ? JoinRightToLeftLines(texts_.body) : texts_.body, kInk,
                 44, false);
    bodyText.Settings().horizontalOverflow = HorizontalWrapMode::Wrap;
    bodyText.Settings().rightToLeft = texts_.rightToLeft;

    // Right to left the row is mirrored: accept on the left, deny on the right.
    const float side = texts_.rightToLeft ? -1.0f : 1.0f;
    // Left to right, side is 1 and puts deny at -240 and accept at 240; right to left, the signs
    // swap. The centres are 480 apart and each button is 440 wide, which leaves a gap of 40, so a
    // wider button needs a larger offset.
    Button& deny = AddButton(scene_, "DenyButton", t, {-240 * side, 110}, {440, 150}, kDenyFill,
                             texts_.denyText, kBrand);
    Button& accept = AddButton(scene_, "AcceptButton", t, {240 * side, 110}, {440, 150}, kBrand,
                               texts_.acceptText, Color::White());

    bool haveEventSystem = false;
    // A disabled event system does not count, since it would leave the buttons without clicks. The
    // one added below sits on root and so goes away with the layer.
    for (EventSystem* e : scene_.FindObjectsOfType<EventSystem>()) {
        haveEventSystem = haveEventSystem || e->IsActiveAndEnabled();
    }
    if (!haveEventSystem) {
        root.AddComponent<EventSystem>();
    }

    // Called once for both buttons: the copies of answer share one flag, so clicking accept and
    // then deny still gives a single answer. onAnswer is moved away here and must not be used
    // afterwards.
    auto answer = AnswerOnceAndClose(scene_, root, std::move(onAnswer));
    // The buttons die with the layer, and their handlers with them.
    accept.onClick.AddForever([answer] { answer(true); });
    deny.onClick.AddForever([answer] { answer(false); });
}

}  // namespace bh
