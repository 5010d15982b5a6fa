/*
 * Builds the full-screen advert and runs its life by counting frames. Present creates the canvas,
 * artwork, buttons and countdown, then attaches a RewardedAdWindow to the root and hands it the
 * viewing and the report callbacks. From there Update drives everything: shown on the first frame,
 * watched when the count is reached, closed after a short pause or when the simulated viewer
 * leaves. The buttons reach the same window through a handle, and each way of closing passes
 * through Close, which lets only the first call act.
 */
#include "platform/sim/sim_rewarded_ad_screen.h"

#include <algorithm>
#include <string>

#include "platform/ui.h"

namespace bh {

namespace {

constexpr Color kNight{0.05f, 0.06f, 0.12f, 1};
constexpr Color kPoster{0.98f, 0.42f, 0.22f, 1};
constexpr Color kPosterDeep{0.86f, 0.2f, 0.34f, 1};
constexpr Color kFizz{1.0f, 0.93f, 0.55f, 1};
constexpr Color kGlass{0.55f, 0.9f, 0.98f, 0.9f};
constexpr Color kChip{0, 0, 0, 0.55f};
// Used only to turn frames into seconds for the label; the ad itself is timed in frames, whatever
// the real frame rate.
constexpr int kFramesPerSecond = 60;

// The text may shrink from size down to 20 to fit its box; the min keeps the lower bound from
// exceeding a size below 20. Labels take no taps, so a label on a button does not get in the way
// of the button.
Text& AddLabel(GameObject& go, const std::string& text, Color color, int size, bool bold) {
    Text& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetColor(color);
    t.SetFontSize(size);
    t.SetBestFit(true, std::min(20, size), size);
    t.SetAlignment(TextAnchor::MiddleCenter);
    t.Settings().fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t.Settings().richText = false;
    t.SetRaycastTarget(false);
    return t;
}

// Places the shape relative to the centre of its parent and leaves it out of tap handling. Callers
// that need another anchor call Place again on the result.
GameObject& AddShape(Scene& scene, const char* name, Transform& parent, const char* sprite,
                     Vector2 pos, Vector2 size, Color color) {
    GameObject& go = CreateUiObject(scene, name, &parent);
    go.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, pos, size);
    Image& image = go.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return go;
}

// Counts the ad's frames and closes it; lives on the window's root.
class RewardedAdWindow final : public Component {
  public:
    SimAdViewing viewing;
    SimAdPresenterReports reports;
    Text* countdown = nullptr;
    Image* ring = nullptr;

    // The order of the checks decides the outcome. With frames = 300 and no early close, onShown
    // comes at frame 1, onWatched at frame 300 and onClosed at frame 330, which is kGrantedFrames
    // later.
    void Update() override {
        if (closed_) {
            return;
        }
        ++frame_;
        if (frame_ == 1 && reports.onShown) {
            reports.onShown();
        }
        // A negative viewerClosesAt means the viewer stays to the end. This check comes before the
        // reward, so a viewer who closes at exactly the last frame gets none: with both values at
        // 300, frame 300 closes the ad unrewarded.
        if (viewing.viewerClosesAt >= 0 && frame_ >= viewing.viewerClosesAt && !earned_) {
            Close();
            return;
        }
        // earned_ makes the reward report happen once, and also switches off the early-close check
        // above for the frames that follow.
        if (!earned_ && frame_ >= viewing.frames) {
            earned_ = true;
            grantedAt_ = frame_;
            if (reports.onWatched) {
                reports.onWatched();
            }
        }
        if (earned_ && frame_ - grantedAt_ >= RewardedAdScreen::kGrantedFrames) {
            Close();
            return;
        }
        ShowCountdown();
    }

    // A click leaves the ad open and the count running, and repeated clicks are each reported.
    void Click() {
        if (!closed_ && reports.onClicked) {
            reports.onClicked();
        }
    }

    void Close() {
        if (closed_) {
            return;
        }
        // Set before anything else, so a second Close, from a button or from inside the onClosed
        // report, returns at once and onClosed is sent only once.
        closed_ = true;
        // The window goes first: the report may show the next screen under it.
        GetScene().Destroy(gameObject());
        if (reports.onClosed) {
            reports.onClosed();
        }
    }

    void ShowCountdown() {
        // Held at 0 because frame_ goes on rising past viewing.frames while the reward text is
        // shown.
        const int left = std::max(0, viewing.frames - frame_);
        if (countdown) {
            // Seconds are rounded up, so the label does not reach 0 while frames remain: 61 frames
            // left give (61 + 59) / 60 = 2, and 60 or 1 left give 1.
            countdown->SetText(
                earned_
                    ? "Reward granted"
                    : "Reward in " +
                          std::to_string((left + kFramesPerSecond - 1) / kFramesPerSecond) + " s");
        }
        if (ring) {
            // The fill is the share of the ad still to run, 0.5 with 150 of 300 frames left. The
            // max avoids a division by zero for an ad of no frames.
            ring->SetFillAmount(float(left) / float(std::max(1, viewing.frames)));
        }
    }

  private:
    int frame_ = 0;
    int grantedAt_ = 0;
    bool earned_ = false;
    bool closed_ = false;
};

}  // namespace

void RewardedAdScreen::Present(const SimAdViewing& viewing, SimAdPresenterReports reports) {
    GameObject& root = CreateUiObject(scene_, "RewardedAd", nullptr);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    // Without a font engine the canvas is left with whatever font setting it starts with.
    if (font_) {
        canvas.SetFont(font_);
    }
    Transform& t = root.transform();

    // The backdrop takes every tap meant for the game under the ad.
    GameObject& backdrop = CreateUiObject(scene_, "Backdrop", &t);
    backdrop.GetComponent<RectTransform>()->Stretch();
    // The backdrop ignores the safe area so that it also covers the screen edges outside it.
    backdrop.GetComponent<RectTransform>()->SetFitSafeArea(false);
    backdrop.AddComponent<Image>().SetColor(kNight);

    // The advert: a sunset poster of a made-up fizzy drink.
    AddShape(scene_, "Poster", t, "RoundedRect", {0, 60}, {900, 1300}, kPoster)
        .GetComponent<Image>()
        ->SetType(ImageType::Sliced);
    AddShape(scene_, "Sun", t, "Circle", {0, 330}, {620, 620}, kPosterDeep);
    AddShape(scene_, "Glow", t, "SoftGlow", {0, 330}, {800, 800}, kFizz);
    AddShape(scene_, "Bottle", t, "RoundedRect", {0, 200}, {180, 520}, kGlass);
    AddShape(scene_, "Neck", t, "RoundedRect", {0, 500}, {80, 140}, kGlass);
    AddShape(scene_, "BubbleA", t, "Circle", {-150, 420}, {60, 60}, kFizz);
    AddShape(scene_, "BubbleB", t, "Circle", {170, 300}, {44, 44}, kFizz);
    AddShape(scene_, "BubbleC", t, "Circle", {-120, 120}, {34, 34}, kFizz);
    GameObject& headline = CreateUiObject(scene_, "Headline", &t);
    headline.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -200}, {820, 150});
    AddLabel(headline, "SUNSET FIZZ", Color::White(), 110, true);
    GameObject& tagline = CreateUiObject(scene_, "Tagline", &t);
    tagline.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -330}, {820, 90});
    AddLabel(tagline, "Every sip lands on its feet.", kFizz, 52, false);

    // The learn-more button is the ad itself: a click counts as a click on the ad.
    GameObject& learn = CreateUiObject(scene_, "LearnMoreButton", &t);
    learn.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -500}, {560, 140});
    Image& learnImage = learn.AddComponent<Image>();
    learnImage.SetSprite("RoundedRect");
    learnImage.SetType(ImageType::Sliced);
    learnImage.SetColor(Color::White());
    // The handler is attached at the end of Present, once the window component it calls exists.
    Button& learnButton = learn.AddComponent<Button>();
    GameObject& learnLabel = CreateUiObject(scene_, "Label", &learn.transform());
    learnLabel.GetComponent<RectTransform>()->Stretch(20, 10, 20, 10);
    AddLabel(learnLabel, "LEARN MORE", kPosterDeep, 56, true);

    // The top strip: the sponsor chip, the countdown and the close button.
    GameObject& chip =
        AddShape(scene_, "SponsoredChip", t, "RoundedRect", {0, 0}, {260, 70}, kChip);
    // AddShape centred the chip; this second Place moves it to the top left corner.
    chip.GetComponent<RectTransform>()->Place({0, 1}, {170, -90}, {260, 70});
    GameObject& chipLabel = CreateUiObject(scene_, "Label", &chip.transform());
    chipLabel.GetComponent<RectTransform>()->Stretch(10, 5, 10, 5);
    AddLabel(chipLabel, "Sponsored", Color::White(), 40, false);

    GameObject& count = CreateUiObject(scene_, "Countdown", &t);
    count.GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -90}, {460, 80});
    Text& countText = AddLabel(count, "", Color::White(), 48, true);

    GameObject& ringObj = AddShape(scene_, "Ring", t, "Ring", {0, 0}, {120, 120}, {1, 1, 1, 0.85f});
    // Same anchor and offset as the close button below. At 120 against 96 units, the ring shows
    // around the button as a frame that empties with the countdown.
    ringObj.GetComponent<RectTransform>()->Place({1, 1}, {-100, -90}, {120, 120});
    Image* ring = ringObj.GetComponent<Image>();
    ring->SetType(ImageType::Filled);
    ring->SetFillMethod(FillMethod::Radial360);

    GameObject& close = CreateUiObject(scene_, "CloseButton", &t);
    close.GetComponent<RectTransform>()->Place({1, 1}, {-100, -90}, {96, 96});
    Image& closeImage = close.AddComponent<Image>();
    closeImage.SetSprite("Circle");
    closeImage.SetColor(kChip);
    Button& closeButton = close.AddComponent<Button>();
    AddShape(scene_, "Cross", close.transform(), "Cross", {0, 0}, {48, 48}, Color::White());

    // An event system that is present but disabled does not count. One added here sits on the
    // root, so it goes away with the window.
    bool haveEventSystem = false;
    for (EventSystem* e : scene_.FindObjectsOfType<EventSystem>()) {
        haveEventSystem = haveEventSystem || e->IsActiveAndEnabled();
    }
    if (!haveEventSystem) {
        root.AddComponent<EventSystem>();
    }

    RewardedAdWindow& window = root.AddComponent<RewardedAdWindow>();
    // These fields must be filled before the first Update, which reads the frame limits and sends
    // the first report.
    window.viewing = viewing;
    window.reports = std::move(reports);
    window.countdown = &countText;
    window.ring = ring;
    // Fills in the label and the ring now, since the label was created empty and Update has not
    // run yet.
    window.ShowCountdown();
    // The buttons die with the window, and their handlers with them.
    Handle<RewardedAdWindow> handle(&window);
    // Closing by hand sends onClosed alone if the reward is not earned yet; after that it merely
    // cuts the "Reward granted" pause short.
    closeButton.onClick.AddForever([handle] {
        if (RewardedAdWindow* w = handle.Get()) {
            w->Close();
        }
    });
    learnButton.onClick.AddForever([handle] {
        if (RewardedAdWindow* w = handle.Get()) {
            w->Click();
        }
    });
}

}  // namespace bh
