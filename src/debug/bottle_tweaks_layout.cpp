/*
 * Builds the tuning panel in code: a card under a root that can be hidden, one slider row per
 * table entry, a motion read-out and a hide button. Row creates the widgets and hands them to a
 * TweakableFloat; BuildBottleTweaksPanel then passes those components, the bottle and the root to
 * BottleTweaks, which it returns. Positions are offsets from anchors, with Y growing upwards, so
 * places below a top anchor are negative.
 */
#include "debug/bottle_tweaks_layout.h"

#include "debug/BottleTweaks.h"
#include "debug/RigidBodyInfoUI.h"
#include "debug/TweakableFloat.h"
#include "gameplay/BottleControl.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

struct SliderRow {
    const char* object;
    const char* nameParam;
    float minValue;
    float maxValue;
};

// The sliders' names and ranges: the stored keys are "pp" + name.
constexpr SliderRow kRows[] = {
    {"Gravity", "gravity", 5, 50},
    {"HorizontalSpeed", "horizontalSpeed", 0, 10},
    {"VerticalSpeed", "verticalSpeed", 0, 20},
    {"SpeedFlip", "speedFlip", 1, 5},
    {"Overshoot", "overshootKoeff", 0.5f, 3},
};

// The card's height is computed from these and the number of rows, so an added row makes the card
// taller.
constexpr float kCardWidth = 1000;
constexpr float kRowHeight = 190;
constexpr float kTop = 130;  // the title's band

TweakableFloat& Row(Scene& scene, Transform* card, const SliderRow& row, int index) {
    using namespace uikit;
    // The row's upper edge, measured down from the card's top. Index 2 gives -130 - 380 = -510,
    // and half a row less puts its centre at -605.
    const float y = -kTop - float(index) * kRowHeight;
    GameObject& go = Box(scene, row.object, card, {0.5f, 1}, {0, y - kRowHeight / 2},
                         {kCardWidth - 60, kRowHeight});
    Text& label = Label(scene, "Label", &go.transform(), {0, 1}, {260, -40}, {500, 70}, "", 48,
                        palette::kText, TextAnchor::MiddleLeft);
    Text& value = Label(scene, "Value", &go.transform(), {1, 1}, {-180, -40}, {340, 70}, "", 48,
                        palette::kGold, TextAnchor::MiddleRight);
    GameObject& track =
        Box(scene, "Slider", &go.transform(), {0.5f, 0}, {0, 60}, {kCardWidth - 100, 56});
    AddImage(track, palette::kGrey, "RoundedRect", true);
    Slider& slider = track.AddComponent<Slider>();
    GameObject& fill = Fill(scene, "Fill", &track.transform());
    AddImage(fill, palette::kBlue);
    GameObject& handle = Box(scene, "Handle", &track.transform(), {0, 0.5f}, {0, 0}, {56, 84});
    AddImage(handle, palette::kText);
    slider.SetFillRect(fill.GetComponent<RectTransform>());
    slider.SetHandleRect(handle.GetComponent<RectTransform>());

    TweakableFloat& t = go.AddComponent<TweakableFloat>();
    // These fields must be filled before Load runs: it builds the preference key from nameParam
    // and takes the range and the fallback value from the limits.
    t.slider = &slider;
    t.label = &label;
    t.value = &value;
    t.minValue = row.minValue;
    t.maxValue = row.maxValue;
    t.nameParam = row.nameParam;
    return t;
}

}  // namespace

BottleTweaks& BuildBottleTweaksPanel(Scene& scene, Transform* parent, BottleControl& bottle) {
    using namespace uikit;
    GameObject& holder = Fill(scene, "BottleTweaks", parent);
    GameObject& root = Fill(scene, "Root", &holder.transform());
    // Title band, rows and 330 for the read-out and button below them: 130 + 5 x 190 + 330 = 1410.
    // The card's centre then lies at -140 - 705 = -845, leaving 140 free above it.
    const float height = kTop + kRowHeight * float(std::size(kRows)) + 330;
    GameObject& card = Box(scene, "Card", &root.transform(), {0.5f, 1}, {0, -140 - height / 2},
                           {kCardWidth, height});
    AddImage(card, palette::kPanel, "RoundedRect", true);  // taps on the card stay on it
    Label(scene, "Title", &card.transform(), {0.5f, 1}, {0, -70}, {kCardWidth - 80, 90},
          "Bottle tuning", 60);

    BottleTweaks& tweaks = holder.AddComponent<BottleTweaks>();
    TweakableFloat* sliders[std::size(kRows)] = {};
    for (size_t i = 0; i < std::size(kRows); ++i) {
        sliders[i] = &Row(scene, &card.transform(), kRows[i], int(i));
    }
    // The indices follow the order of kRows, so moving a row there means changing these lines too.
    tweaks.gravity = sliders[0];
    tweaks.horizontalSpeed = sliders[1];
    tweaks.verticalSpeed = sliders[2];
    tweaks.speedFlip = sliders[3];
    tweaks.overshootKoeff = sliders[4];
    tweaks.bottle = &bottle;
    tweaks.rootView = &root;

    Text& infoLabel = Label(scene, "Info", &card.transform(), {0, 0}, {300, 200}, {520, 190}, "",
                            40, palette::kShadowText, TextAnchor::MiddleLeft);
    infoLabel.SetBestFit(false, 40, 40);
    RigidBodyInfoUI& info = infoLabel.gameObject().AddComponent<RigidBodyInfoUI>();
    info.label = &infoLabel;
    info.body = bottle.gameObject().GetComponent<Rigidbody>();
    tweaks.info = &info;

    Button& hide = MakeButton(scene, "HideButton", &card.transform(), {1, 0}, {-200, 200},
                              {300, 130}, "HIDE", palette::kOrange, 52);
    // The click handler holds a handle instead of a pointer, so a click after the component is
    // gone does nothing.
    Handle<BottleTweaks> self(&tweaks);
    hide.onClick.AddForever([self] {
        if (BottleTweaks* t = self.Get()) {
            t->Hide();
        }
    });
    return tweaks;
}

}  // namespace bh
