#include "meta/meta_layouts.h"

#include "meta/RefillLivesPopUp.h"
#include "platform/container.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

using namespace uikit;
namespace pal = uikit::palette;

constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kTopRight{1, 1};

}  // namespace

RefillLivesPopUp& BuildRefillLivesPopUp(Container& c, Transform* parent) {
    Scene& scene = c.GetScene();
    GameObject& self = Fill(scene, "RefillLivesPopUp", parent);
    RefillLivesPopUp& popup = self.AddComponent<RefillLivesPopUp>();
    c.BindInstance<IChallengeLives>(popup);

    GameObject& root = Fill(scene, "Root", &self.transform());
    popup.refillLivesPopUp = &root;
    popup.refillLivesBackgroundImage = &AddImage(root, pal::kDim, "White", true);

    GameObject& panel = Box(scene, "Panel", &root.transform(), kCentre, {0, 0}, {880, 980});
    AddImage(panel, pal::kPanel, "RoundedRect", true);
    popup.refillLivesMainBackground = &panel.transform();
    Transform* p = &panel.transform();
    Label(scene, "Title", p, kTop, {0, -110}, {820, 120}, "MORE LIVES", 88, pal::kGold);

    GameObject& heart = Box(scene, "Heart", p, kCentre, {0, 130}, {320, 300});
    popup.heartImage = &AddImage(heart, pal::kRed, "Heart");
    popup.healthCountText =
        &Label(scene, "Count", &heart.transform(), kCentre, {0, 10}, {260, 160}, "05", 110);
    popup.healthTimerText = &Label(scene, "Timer", p, kCentre, {0, -70}, {600, 80}, "FULL", 60);
    popup.refillLivesTimer =
        &Label(scene, "NextLife", p, kCentre, {0, -150}, {700, 70}, "FULL", 48, pal::kShadowText);

    Button& ad = MakeButton(scene, "AdButton", p, kBottom, {0, 260}, {640, 170}, "  +1 LIFE  (AD)",
                            pal::kGreen, 60);
    popup.refillLivesAdBtn = &ad;
    GameObject& adHeart =
        Box(scene, "Heart", &ad.gameObject().transform(), {0, 0.5f}, {80, 0}, {90, 84});
    popup.buttonHeartImage = &AddImage(adHeart, pal::kRed, "Heart");
    Button& back =
        MakeButton(scene, "BackButton", p, kBottom, {0, 95}, {420, 120}, "BACK", pal::kGrey, 52);
    popup.refillLivesBackBtn = &back;
    Button& close =
        MakeButton(scene, "CloseButton", p, kTopRight, {-70, -70}, {100, 100}, "X", pal::kRed, 52);
    Handle<RefillLivesPopUp> h(&popup);
    close.onClick.AddForever([h] {
        if (RefillLivesPopUp* r = h.Get()) {
            r->ToggleRefillLivesPopUp(false);
        }
    });
    root.SetActive(false);
    return popup;
}

}  // namespace bh
