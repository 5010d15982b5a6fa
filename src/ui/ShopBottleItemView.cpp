/*
 * Builds a shop tile and dresses it for one skin. Build creates the objects once; Init then stores
 * the entry, binds the tap and calls UpdateView, which makes the 3D model if asked and sets
 * badges, border and lock from the bottle service. SetIsUnlocked finishes by colouring the swatch
 * or the model. Since the unlock state is read anew on each UpdateView, a refresh after an unlock
 * or a new choice needs no new model.
 */
#include "ui/ShopBottleItemView.h"

#include <algorithm>
#include <cmath>

#include "data/bottle_service.h"
#include "data/game_settings.h"
#include "gameplay/Bottle.h"
#include "gameplay/VfxLiquidRotation.h"
#include "gameplay/VfxRotator.h"
#include "gameplay/utilities.h"
#include "platform/animator.h"
#include "platform/container.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

using namespace uikit;
using namespace uikit::anchor;
namespace pal = uikit::palette;

// Every skin gets its own swatch colour, spread around the colour wheel by its value.
Color SwatchColour(EBottleType type) {
    // Neighbouring values lie 0.137 of a turn (about 49 degrees) apart. Value 2 gives 0.274 * 6 =
    // 1.644, so sector 1 with x = 0.356, and the colour is {0.517, 1, 0.25}.
    const float hue = std::fmod(float(static_cast<int32_t>(type)) * 0.137f, 1.0f) * 6.0f;
    const float x = 1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f);
    const float lo = 0.25f;
    // Maps 0..1 to 0.25..1, so no channel falls below 0.25.
    auto mix = [lo](float v) { return lo + (1.0f - lo) * v; };
    switch (int(hue)) {
        case 0:
            return {1, mix(x), lo, 1};
        case 1:
            return {mix(x), 1, lo, 1};
        case 2:
            return {lo, 1, mix(x), 1};
        case 3:
            return {lo, mix(x), 1, 1};
        case 4:
            return {mix(x), lo, 1, 1};
        default:
            return {1, lo, mix(x), 1};
    }
}

// The skin's name as a player reads it: "BottleBeer" gives "Beer".
std::string DisplayName(const BottleData& entry) {
    // A unique skin without a title falls through to the name of its type.
    if (entry.groupType == EBottleGroupType::UniqueSkins && !entry.uniqueTitle.empty()) {
        return entry.uniqueTitle;
    }
    std::string name(BottleTypeName(entry.bottleType));
    // The length check keeps a bare "Bottle" from becoming an empty name.
    if (name.rfind("Bottle", 0) == 0 && name.size() > 6) {
        name = name.substr(6);
    }
    return name.empty() ? std::to_string(static_cast<int32_t>(entry.bottleType)) : name;
}

}  // namespace

// Init may run many times on one tile, and the check keeps a single subscription. The handler
// reads onClick and bottleData_ at the moment of the tap, so changing either needs no new binding.
void ShopBottleItemView::BindTap() {
    if (tap_.Connected()) {
        return;
    }
    if (Button* b = button.Get()) {
        tap_ = b->onClick.Add([this] {
            if (onClick) {
                onClick(bottleData_);
            }
        });
    }
}

void ShopBottleItemView::OnDestroy() {
    tap_.Disconnect();
    onClick = nullptr;
}

std::string ShopBottleItemView::AdsCounterText(int adsShowed) {
    // Clamped at both ends: with a limit of 5, 2 ads shown give "x3", 7 give "x0" and a negative
    // count gives "x5".
    const int left =
        std::max(0, Constants_Morrowfen::SHP_ADS_COUNT_FOR_UNLOCK - std::max(0, adsShowed));
    return "x" + std::to_string(left);
}

GameObject* ShopBottleItemView::CreateSkinModel(Scene& scene, const BottlesSettings* settings,
                                                EBottleType type, Transform& parent) {
    // Null settings become null data, which the other overload answers with null.
    return CreateSkinModel(scene, settings ? settings->GetBottleData(type) : nullptr, type, parent);
}

// Returns null when the skin has no data, no prefab name or no template in the scene's container;
// UpdateView then shows the flat swatch. A model that is made hangs under `parent`, at its origin,
// with the bottle's effects off and a steady turn about the y axis.
GameObject* ShopBottleItemView::CreateSkinModel(Scene& scene, const BottleData* data,
                                                EBottleType type, Transform& parent) {
    Container* container = scene.GetContainer();
    if (!data || data->bottlePrefab.empty() || !container ||
        !container->HasTemplate(data->bottlePrefab)) {
        Log::Info("No model for skin {}", BottleTypeName(type));
        return nullptr;
    }
    GameObject* model = container->Instantiate(data->bottlePrefab, &parent);
    if (!model) {
        return nullptr;
    }
    model->transform().SetLocalPosition({0, 0, 0});
    if (auto* bottle = model->GetComponent<Bottle>()) {
        bottle->DisableVFX();
    }
    for (auto* liquid : model->GetComponentsInChildren<Vfx::LiquidRotation>(true)) {
        liquid->Config.EnergyDamping = 0;
    }
    // Set on the whole tree, since child meshes are objects with layers of their own.
    LayersHelper::SetLayerRecursively(model, Layers::UI);
    auto& spin = model->AddComponent<Vfx::Rotator>();
    spin._rotationDirection = {0, 1, 0};
    spin._rotationSpeed = kTurnDegreesPerSecond;
    return model;
}

void ShopBottleItemView::CreateModel(EBottleType type) {
    if (GameObject* old = modelObj.Get()) {
        // Takes the old model off the screen at once, whenever Destroy gets to remove it.
        old->SetActive(false);
        GetScene().Destroy(*old);
    }
    // Cleared before the new attempt, so a failed one leaves the tile with no model rather than a
    // handle to the old one.
    modelObj = {};
    modelMat = nullptr;
    GameObject* root = modelRoot.Get();
    GameObject* model =
        root ? CreateSkinModel(GetScene(), bottlesSettings, type, root->transform()) : nullptr;
    if (!model) {
        return;
    }
    modelObj = Handle<GameObject>(model);
    // For these three skins modelMat stays null, which tells SetIsUnlocked to leave the root mesh
    // untinted.
    const bool ownMaterial = type != EBottleType::BottleDefault &&
                             type != EBottleType::UniqueSkin1 && type != EBottleType::UniqueSkin2;
    if (auto* r = model->GetComponent<MeshRenderer>(); r && ownMaterial) {
        modelMat = r->GetMaterials().empty() ? nullptr : r->GetMaterials().front();
    }
}

void ShopBottleItemView::Init(const BottleData& entry) {
    BindTap();
    // Must be worked out before bottleData_ is overwritten below, or the types would always match
    // and a reused tile would keep the previous skin's model.
    const bool recreate = !modelObj.Get() || entry.bottleType != bottleData_.bottleType;
    bottleData_ = entry;
    // Named after the skin, so scripts and the bot reach a skin's tile by path.
    gameObject().SetName("Tile " + std::string(BottleTypeName(entry.bottleType)));
    if (Image* bg = bgImage.Get()) {
        bg->SetColor(entry.groupType == EBottleGroupType::UniqueSkins ? pal::kPurple : pal::kGrey);
    }
    if (Text* t = nameText.Get()) {
        t->SetText(DisplayName(entry));
    }
    if (GameObject* root = modelRoot.Get();
        root && entry.groupType == EBottleGroupType::UniqueSkins) {
        root->transform().SetLocalPosition(modelRootForUnique);
    }
    UpdateView(recreate);
}

// With `createModel` false the present model stays and only the states are refreshed. Without a
// bottle service the skin counts as locked and not chosen.
void ShopBottleItemView::UpdateView(bool createModel) {
    const EBottleType t = bottleData_.bottleType;
    if (createModel) {
        CreateModel(t);
    }
    // The flat swatch stands in only while there is no model.
    SetActive(modelImage.Get() ? &modelImage.Get()->gameObject() : nullptr, !modelObj.Get());
    SetActive(vipIconImage.Get(), bottleData_.groupType == EBottleGroupType::Premium);
    const bool unlocked = bottleService && bottleService->IsBottleUnlocked(t);
    const bool ads = bottleData_.groupType == EBottleGroupType::ForAds;
    SetActive(adsCountRoot.Get(), ads && !unlocked);
    if (ads) {
        // A skin with no stored state counts as 0 ads shown, so the full number is displayed.
        const BottleStateData* state =
            bottleService ? bottleService->GetBottleStateData(t) : nullptr;
        if (Text* text = adsCountText.Get()) {
            text->SetText(AdsCounterText(state ? state->adsShowed : 0));
        }
    }
    if (Image* border = borderImage.Get()) {
        border->gameObject().SetActive(bottleService && bottleService->CurrentBottle() == t);
    }
    SetActive(instaIconImage.Get(), bottleData_.isInstagram && !unlocked);
    SetIsUnlocked(unlocked);
}

// Takes one of three paths: the default bottle never shows a lock, unique skins show it and keep
// their colours, and the others have no lock but turn black while locked. Premium skins stay lit
// even when locked.
void ShopBottleItemView::SetIsUnlocked(bool unlocked) {
    const Color own = SwatchColour(bottleData_.bottleType);
    Image* swatch = modelImage.Get();
    if (bottleData_.bottleType == EBottleType::BottleDefault) {
        if (swatch) {
            swatch->SetColor(own);
        }
        SetActive(lockImage.Get(), false);
        return;
    }
    if (bottleData_.groupType == EBottleGroupType::UniqueSkins) {
        // Unique skins keep their colours and show the lock instead.
        if (swatch) {
            swatch->SetColor(own);
        }
        SetActive(lockImage.Get(), !unlocked);
        return;
    }
    SetActive(lockImage.Get(), false);
    const bool lit = unlocked || bottleData_.groupType == EBottleGroupType::Premium;
    const Color tint = lit ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    if (swatch) {
        swatch->SetColor(lit ? own : tint);
    }
    GameObject* model = modelObj.Get();
    if (!model) {
        return;
    }
    // The tile's own instances of the materials: the shared ones (the level's bottle) keep
    // their colours. The tint multiplies the skin's colour, white gives it back.
    auto apply = [&tint](MeshRenderer& r) {
        const auto shared = r.SharedMaterials();
        const auto& instances = r.GetMaterials();
        for (size_t i = 0; i < instances.size() && i < shared.size(); ++i) {
            // The base comes from the shared material on every call, so tints do not pile up: base
            // 0.8 under black gives 0, and a later call with white gives 0.8 again. Alpha is kept,
            // and a null shared material counts as white.
            const Color base = shared[i] ? shared[i]->GetMainColor() : Color::White();
            instances[i]->SetMainColor({base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a});
        }
    };
    // Reaches direct children only; the root's own mesh follows below under its own condition.
    for (Transform* child : model->transform().Children()) {
        if (auto* r = child->gameObject().GetComponent<MeshRenderer>()) {
            apply(*r);
        }
    }
    if (auto* r = model->GetComponent<MeshRenderer>(); r && modelMat) {
        apply(*r);
    }
    // Ends the skin's own animation, while the turn added by CreateSkinModel goes on. The default
    // and unique skins have returned earlier and keep their animator.
    if (auto* animator = model->GetComponent<Animator>()) {
        GetScene().Destroy(*animator);
    }
}

// Gives an undressed tile: the name is empty and no tap is bound until Init. Set bottleService and
// bottlesSettings before calling Init, or the skin shows as locked and without a model.
ShopBottleItemView& ShopBottleItemView::Build(Scene& scene, Transform& parent) {
    GameObject& root = Box(scene, "Tile", &parent, kCentre, {0, 0}, {240, 300});
    ShopBottleItemView& view = root.AddComponent<ShopBottleItemView>();
    // 18 units larger than the background each way, which leaves a rim of 9 units on every side.
    GameObject& border = Box(scene, "Border", &root.transform(), kCentre, {0, 0}, {250, 310});
    view.borderImage = Handle<Image>(&AddImage(border, pal::kGold));
    GameObject& bg = Box(scene, "Background", &root.transform(), kCentre, {0, 0}, {232, 292});
    Image& bgImage = AddImage(bg, pal::kGrey, "RoundedRect", true);
    view.bgImage = Handle<Image>(&bgImage);
    Button& b = bg.AddComponent<Button>();
    b.SetTargetGraphic(&bgImage);
    view.button = Handle<Button>(&b);
    GameObject& model = Box(scene, "Model", &bg.transform(), kCentre, {0, 30}, {110, 190});
    view.modelImage = Handle<Image>(&AddImage(model, pal::kText));
    // Shares the swatch's centre, so a model appears where the swatch would be. The scale sits on
    // this root and leaves the models' own scales alone.
    GameObject& modelRoot = Box(scene, "ModelRoot", &bg.transform(), kCentre, {0, 30}, {0, 0});
    modelRoot.transform().SetLocalScale({kModelScale, kModelScale, kModelScale});
    view.modelRoot = Handle<GameObject>(&modelRoot);
    view.nameText =
        Handle<Text>(&Label(scene, "Name", &bg.transform(), kBottom, {0, 34}, {220, 50}, "", 30));
    GameObject& vip = Box(scene, "Vip", &bg.transform(), kTopRight, {-40, -30}, {70, 40});
    AddImage(vip, pal::kGold);
    Label(scene, "Text", &vip.transform(), kCentre, {0, 0}, {70, 40}, "VIP", 26, pal::kPanel);
    view.vipIconImage = Handle<GameObject>(&vip);
    GameObject& insta = Box(scene, "Insta", &bg.transform(), kTopRight, {-40, -30}, {70, 40});
    AddImage(insta, pal::kPurple);
    Label(scene, "Text", &insta.transform(), kCentre, {0, 0}, {70, 40}, "INSTA", 18);
    view.instaIconImage = Handle<GameObject>(&insta);
    insta.SetActive(false);
    GameObject& ads = Box(scene, "AdsCount", &bg.transform(), kTopRight, {-46, -30}, {84, 46});
    AddImage(ads, pal::kOrange);
    view.adsCountText =
        Handle<Text>(&Label(scene, "Text", &ads.transform(), kCentre, {0, 0}, {84, 46}, "", 30));
    view.adsCountRoot = Handle<GameObject>(&ads);
    GameObject& lock = Box(scene, "Lock", &bg.transform(), kCentre, {0, 30}, {90, 90});
    AddImage(lock, pal::kPanel);
    Label(scene, "Text", &lock.transform(), kCentre, {0, 0}, {90, 90}, "LOCK", 24);
    view.lockImage = Handle<GameObject>(&lock);
    // The badges start hidden; UpdateView switches on those that suit the entry.
    vip.SetActive(false);
    ads.SetActive(false);
    lock.SetActive(false);
    return view;
}

}  // namespace bh
