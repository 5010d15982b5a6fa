// ShopBottleItemView: one skin tile of the shop. Shows the skin's name on its swatch, the
// selection border on the selected skin, a dark tint while the skin is locked, the lock on a
// locked unique skin, the Instagram mark on a locked Instagram skin, the VIP mark on premium
// skins and, on a locked ad skin, how many ads are still to watch ("x4".."x1").
//
// Owns: its tap subscription and its model (the skin's turning 3D model, drawn by the UI camera;
// a coloured swatch when the catalogue has no model). Rules: a tap raises onClick with the
// tile's entry; the tile reads the skin states from the bottle service it was given (none:
// everything reads as locked). The tint goes on the model's own material instances, multiplied
// with the skin's colours, so the same skin elsewhere (the level's bottle) keeps its look.
#pragma once

#include <functional>
#include <string>

#include <memory>

#include "data/bottles_settings.h"
#include "platform/event.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class Button;
class IBottleService;
class Image;
class Text;

class ShopBottleItemView final : public Component {
  public:
    static constexpr float kModelScale = 200;  // canvas units per model unit
    static constexpr float kTurnDegreesPerSecond = 60;

    Handle<Image> bgImage;
    Handle<Image> borderImage;
    Handle<Image> modelImage;  // the skin's swatch, shown (and tinted) when it has no model
    Handle<GameObject> modelRoot;
    Vector3 modelRootForUnique{0, 10, 0};  // where unique tiles hold their model
    const BottlesSettings* bottlesSettings = nullptr;
    Handle<GameObject> modelObj;
    std::shared_ptr<Material> modelMat;
    Handle<Text> nameText;
    Handle<GameObject> vipIconImage;
    Handle<GameObject> instaIconImage;
    Handle<GameObject> adsCountRoot;
    Handle<Text> adsCountText;
    Handle<GameObject> lockImage;
    Handle<Button> button;
    IBottleService* bottleService = nullptr;
    std::function<void(const BottleData&)> onClick;

    void OnDestroy() override;

    void Init(const BottleData& entry);
    void UpdateView(bool createModel = false);
    void CreateModel(EBottleType type);
    void SetIsUnlocked(bool unlocked);
    // The skin's model from the catalogue under `parent` at its origin, still, on the "UI" layer
    // with its effects off and turning about its axis; null (and a log line) without an entry.
    static GameObject* CreateSkinModel(Scene& scene, const BottlesSettings* settings,
                                       EBottleType type, Transform& parent);
    static GameObject* CreateSkinModel(Scene& scene, const BottleData* data, EBottleType type,
                                       Transform& parent);
    const BottleData& GetBottleData() const { return bottleData_; }

    // The counter of an ad skin after `adsShowed` ads: "x4" before the first, "x1" before the
    // fourth, never below "x0".
    static std::string AdsCounterText(int adsShowed);
    // The tile's objects under `parent` (named "Tile " and the skin's type name by Init):
    // "Background" (the tap target), "Border", "Model", "Name", "Vip", "Insta",
    // "AdsCount/Text" and "Lock".
    static ShopBottleItemView& Build(Scene& scene, Transform& parent);

  private:
    void BindTap();

    BottleData bottleData_;
    Connection tap_;
};

}  // namespace bh
