/*
 * Collects a star choice, records and reports it, and opens a link for the top rating. SelectStar
 * holds the choice as a zero-based index in activeStars, with -1 for none, and SendRateResult
 * turns it into a count. Show starts with Rate disabled until a star is picked; both ways out hide
 * the window, report a result and clear the choice. BuildRateUsScreen creates the window and links
 * it with its stars.
 */
#include "ui/RateUsScreen.h"

#include "data/game_data_service.h"
#include "platform/analytics_sdk.h"
#include "platform/container.h"
#include "platform/log.h"
#include "platform/os_bridge.h"
#include "platform/ui.h"
#include "ui/RateUsStar.h"

namespace bh {

void RateUsScreen::Construct(Container& container) {
    WindowUI::Construct(container);
    // Kept because the link opener and analytics are looked up when needed, so the container must
    // outlive this screen.
    container_ = &container;
    gameDataService_ = container.TryResolve<IGameDataService>();
}

void RateUsScreen::OnAwake() {
    if (Button* b = rateButton.Get()) {
        connections_ += b->onClick.Add([this] {
            // The connection is not dropped on Hide, so a click arriving while the component is
            // inactive is ignored here.
            if (IsActiveAndEnabled()) {
                OnRateBtnClicked();
            }
        });
    }
    if (Button* b = exitBtn.Get()) {
        connections_ += b->onClick.Add([this] {
            if (IsActiveAndEnabled()) {
                OnExitBtnClicked();
            }
        });
    }
}

// Restores the prompt and locks Rate, undoing what SelectStar left behind when the last choice was
// cleared. Listeners hear of the opening after the widgets are ready.
void RateUsScreen::Show() {
    WindowUI::Show();
    if (GameObject* hint = chooseStarsText.Get()) {
        hint->SetActive(true);
    }
    if (Button* b = rateButton.Get()) {
        b->SetInteractable(false);
    }
    StateChanged.Invoke(true);
}

void RateUsScreen::Hide() {
    WindowUI::Hide();
    StateChanged.Invoke(false);
}

// Fills the row up to the chosen star: the third one gives index 2, so 0, 1 and 2 light up and the
// rest go dark. Null or a star outside the list gives -1 and darkens the row. Each call, null
// included, also hides the prompt and enables Rate.
void RateUsScreen::SelectStar(RateUsStar* star) {
    activeStars = -1;
    for (size_t i = 0; i < starButtons.size(); ++i) {
        // Without the null test, clearing would match an empty handle in the list and select its
        // index.
        if (star && starButtons[i].Get() == star) {
            activeStars = int(i);
        }
    }
    for (size_t i = 0; i < starButtons.size(); ++i) {
        if (RateUsStar* s = starButtons[i].Get()) {
            if (int(i) <= activeStars) {
                s->SelectStar();
            } else {
                s->UnselectStar();
            }
        }
    }
    if (GameObject* hint = chooseStarsText.Get()) {
        hint->SetActive(false);
    }
    if (Button* b = rateButton.Get()) {
        b->SetInteractable(true);
    }
}

// Any submitted rating marks the game as rated, even a low one.
void RateUsScreen::OnRateBtnClicked() {
    if (gameDataService_) {
        gameDataService_->GameSettingsService().SetRatedAlready(true);
    }
    if (Button* b = rateButton.Get()) {
        b->SetInteractable(false);
    }
    Hide();
    // The index counts from zero, so of the five stars built below just the fifth, index 4, opens
    // the link.
    if (activeStars > 3) {
        if (auto* os = container_ ? container_->TryResolve<IOperatingSystemBridge>() : nullptr) {
            os->OpenUrl(url);
        }
    }
    // Must precede the reset on the next line, which sets activeStars to -1 and would make the
    // report 0.
    SendRateResult(activeStars);
    SelectStar(nullptr);
}

// Leaving does not mark the game as rated. The -1 is reported as 0 stars, whatever was
// highlighted.
void RateUsScreen::OnExitBtnClicked() {
    SelectStar(nullptr);
    Hide();
    SendRateResult(-1);
}

// Takes an index and reports a count: 4 becomes 5, -1 becomes 0. The log line is written even when
// no analytics service is registered.
void RateUsScreen::SendRateResult(int stars) {
    const int n = stars + 1;
    Log::Info("Rated for : {}", n);
    if (auto* sdk = container_ ? container_->TryResolve<IAnalyticsSdk>() : nullptr) {
        std::string ab;
        if (gameDataService_) {
            // A missing combined group is sent as an empty string, so the event keeps the same two
            // parameters.
            ab = gameDataService_->ABTesting().CombinedAB().value_or("");
        }
        sdk->LogEvent("rate_us", {{"ab_group", ab}, {"rate_result", int64_t(n)}});
    }
    if (n > 4 && gameDataService_) {
        gameDataService_->GameSettingsService().SetRated5Stars(true);
    }
}

namespace {

constexpr Color kInk{0.13f, 0.15f, 0.2f, 1};
// A dark card: a chosen star is drawn white (its own sprite's colour) and must stand out.
constexpr Color kCard{0.14f, 0.18f, 0.3f, 1};

GameObject& Element(Scene& scene, const char* name, Transform& parent, Vector2 pos, Vector2 size) {
    GameObject& go = CreateUiObject(scene, name, &parent);
    go.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, pos, size);
    return go;
}

// Best fit may shrink the text from the given size down to 24, so long captions stay inside their
// box.
Text& Caption(GameObject& go, const std::string& text, int size, Color color, bool bold) {
    Text& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetBestFit(true, 24, size);
    t.SetAlignment(TextAnchor::MiddleCenter);
    t.SetColor(color);
    t.Settings().fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t.SetRaycastTarget(false);
    return t;
}

Button& RoundButton(Scene& scene, const char* name, Transform& parent, Vector2 pos, Vector2 size,
                    const char* caption, Color fill, Color ink) {
    GameObject& go = Element(scene, name, parent, pos, size);
    Image& image = go.AddComponent<Image>();
    image.SetSprite("RoundedRect");
    image.SetType(ImageType::Sliced);
    image.SetColor(fill);
    Button& b = go.AddComponent<Button>();
    GameObject& label = CreateUiObject(scene, "Label", &go.transform());
    label.GetComponent<RectTransform>()->Stretch(16, 8, 16, 8);
    Caption(label, caption, 56, ink, true);
    return b;
}

}  // namespace

// The window component sits on the root while the visuals hang under Content, which is handed over
// as rootView.
GameObject& BuildRateUsScreen(Container& container, Transform* parent) {
    Scene& scene = container.GetScene();
    GameObject& root = CreateUiObject(scene, "RateUsScreen", parent);
    root.GetComponent<RectTransform>()->Stretch();
    RateUsScreen& window = root.AddComponent<RateUsScreen>();
    window.screenType = EScreenType::RateUsScreen;
    GameObject& content = CreateUiObject(scene, "Content", &root.transform());
    content.GetComponent<RectTransform>()->Stretch();
    content.AddComponent<CanvasGroup>();
    window.rootView = &content;
    GameObject& dim = CreateUiObject(scene, "Dim", &content.transform());
    dim.GetComponent<RectTransform>()->Stretch();
    dim.AddComponent<Image>().SetColor({0, 0, 0, 0.6f});

    GameObject& card = Element(scene, "Card", content.transform(), {0, 0}, {940, 900});
    Image& cardImage = card.AddComponent<Image>();
    cardImage.SetSprite("RoundedRect");
    cardImage.SetType(ImageType::Sliced);
    cardImage.SetColor(kCard);
    Transform& t = card.transform();
    Caption(Element(scene, "Title", t, {0, 300}, {840, 140}), "Enjoying the game?", 72,
            Color::White(), true);
    GameObject& hint = Element(scene, "ChooseStars", t, {0, 180}, {840, 90});
    Caption(hint, "Tap a star to rate", 48, {0.7f, 0.74f, 0.82f, 1}, false);
    window.chooseStarsText = &hint;

    // Centres fall at -340, -170, 0, 170 and 340. With 150-wide stars that leaves gaps of 20, and
    // the outer edge at 415 stays within the card's 470.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        GameObject& starObject =
            Element(scene, name.c_str(), t, {float(i - 2) * 170.0f, 20}, {150, 150});
        Image& image = starObject.AddComponent<Image>();
        image.SetSprite("Star");
        image.SetColor({0.32f, 0.37f, 0.5f, 1});
        Button& button = starObject.AddComponent<Button>();
        RateUsStar& star = starObject.AddComponent<RateUsStar>();
        star.starButton = &button;
        star.image = &image;
        star.rateUsScreen = &window;
        // Copied from the image, so the dim tint has to be set first.
        star.defaultColor = image.GetColor();
        // The position in this list is the rating index, so stars must be added from left to
        // right.
        window.starButtons.push_back(&star);
    }
    window.rateButton = &RoundButton(scene, "RateButton", t, {0, -200}, {560, 160}, "Rate",
                                     {0.98f, 0.62f, 0.2f, 1}, Color::White());
    window.exitBtn = &RoundButton(scene, "ExitButton", t, {0, -360}, {400, 120}, "Not now",
                                  {0.9f, 0.91f, 0.94f, 1}, kInk);
    return root;
}

}  // namespace bh
