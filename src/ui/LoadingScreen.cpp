/*
 * Builds the overlay in code when none was set beforehand, then switches its root on and off and
 * drives the bar with a per-frame coroutine. The object carrying this component stays active while
 * the root is hidden, so the routines run on it and not on the overlay. The fill value lives in
 * the component and is copied to the image, so progress can be read even when there is no image.
 */
#include "ui/LoadingScreen.h"

#include "platform/ui.h"
#include "ui/GameNameReplacer.h"
#include "ui/ui_kit.h"

namespace bh {

void LoadingScreen::Awake() {
    instance_ = this;
    if (!root) {
        Build();
    }
    if (GameObject* r = root.Get()) {
        r->SetActive(false);
    }
}

void LoadingScreen::OnDestroy() {
    // A later instance may already have replaced this one in Awake, so the pointer is cleared only
    // if it still refers to this object.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void LoadingScreen::Build() {
    Scene& scene = GetScene();
    GameObject& self = gameObject();
    GameObject& overlay = uikit::OverlayRoot(self, kSortingOrder, {0.06f, 0.08f, 0.14f, 0.92f});
    root = &overlay;

    GameObject& title = CreateUiObject(scene, "Title", &overlay.transform());
    title.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 160}, {900, 160});
    Text& text = title.AddComponent<Text>();
    text.SetText("{game}");
    text.SetFontSize(110);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.Settings().fontStyle = FontStyle::Bold;
    text.SetColor(Color::White());
    text.SetRaycastTarget(false);
    title.AddComponent<GameNameReplacer>().parameter = "{game}";

    GameObject& track = CreateUiObject(scene, "Bar", &overlay.transform());
    track.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -60}, {720, 48});
    Image& trackImage = track.AddComponent<Image>();
    trackImage.SetSprite("RoundedRect");
    trackImage.SetType(ImageType::Sliced);
    trackImage.SetColor({1, 1, 1, 0.18f});
    trackImage.SetRaycastTarget(false);

    GameObject& fill = CreateUiObject(scene, "Fill", &track.transform());
    fill.GetComponent<RectTransform>()->Stretch(6, 6, 6, 6);
    Image& fillGraphic = fill.AddComponent<Image>();
    fillGraphic.SetType(ImageType::Filled);
    fillGraphic.SetFillMethod(FillMethod::Horizontal);
    fillGraphic.SetFillAmount(0);
    fillGraphic.SetColor({0.98f, 0.62f, 0.2f, 1});
    fillGraphic.SetRaycastTarget(false);
    fillImage = &fillGraphic;
}

void LoadingScreen::StartLoading(bool fromSettings) {
    if (GameObject* r = root.Get()) {
        r->SetActive(true);
    }
    // The earlier routine has to stop first, otherwise two of them would add to the same fill and
    // the bar would run at double speed.
    fillRoutine_.Stop();
    fillRoutine_ = StartRoutine(*this, FillRoutine(this));
    if (fromSettings) {
        StartRoutine(*this, CloseNextFrame(this));
    }
}

void LoadingScreen::CloseLoadingScreen() {
    fillRoutine_.Stop();
    if (GameObject* r = root.Get()) {
        r->SetActive(false);
    }
}

bool LoadingScreen::IsShown() const {
    GameObject* r = root.Get();
    return r && r->ActiveSelf();
}

float LoadingScreen::Fill() const {
    return fill_;
}

Task<> LoadingScreen::FillRoutine(LoadingScreen* self) {
    self->fill_ = 0;
    if (Image* image = self->fillImage.Get()) {
        image->SetFillAmount(0);
    }
    // 1 / 0.00175 is about 571.4, so the loop takes 572 frames and the last step ends slightly
    // above 1, at about 1.001.
    while (self->fill_ < 1) {
        co_await NextFrame();
        self->fill_ += FillPerFrame;
        // The handle is resolved again each frame because the image can be gone by the time the
        // routine resumes.
        if (Image* image = self->fillImage.Get()) {
            image->SetFillAmount(self->fill_);
        }
    }
}

Task<> LoadingScreen::CloseNextFrame(LoadingScreen* self) {
    co_await NextFrame();
    self->CloseLoadingScreen();
}

}  // namespace bh
