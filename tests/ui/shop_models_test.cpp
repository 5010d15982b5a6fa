// The skin models inside the shop: the UI camera's share of the scene, the tiles' tint on their
// own material instances, and the preview of the selected skin.
#include <gtest/gtest.h>

#include "data/bottle_service.h"
#include "gameplay/BottleSkins.h"
#include "platform/render.h"
#include "ui/DynamicBuyGroupListView.h"
#include "ui/DynamicBuyItemsListPanel.h"
#include "ui/ShopBottleItemView.h"
#include "ui/ShopScreen.h"
#include "ui/screens_harness.h"

namespace bh {
namespace {

// Checks how skin models are drawn inside the shop, first with bare cameras and meshes, then in
// the full game scene. The camera test needs just an engine and decides per mesh which camera
// draws it, from its layer and the canvas above it. The shop tests share a fixture that registers
// a small catalogue and hands it to the shop before it opens; they then find tiles by skin and
// read colours from the materials. Comparing drawn with shared materials shows whether a tint
// stayed on its own tile.
TEST(UiCameraTest, DrawsOnlyTheUiLayerUnderItsOwnCanvas) {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();
    GameObject& canvasObject = CreateUiObject(scene, "UI", nullptr);
    canvasObject.AddComponent<Canvas>();
    GameObject& other = CreateUiObject(scene, "Other", nullptr);
    other.AddComponent<Canvas>();
    auto mesh = [&scene](const char* name, Transform* parent, int layer) -> MeshRenderer& {
        GameObject& go = scene.CreateGameObject(name, parent);
        go.SetLayer(layer);
        return go.AddComponent<MeshRenderer>(Mesh::Box(), Material::Create("m", Color::White()));
    };
    // Layer and parent canvas are varied separately, so that neither alone can pass for the rule:
    // two meshes under the UI canvas, one under another canvas and one without a parent.
    MeshRenderer& tileModel = mesh("TileModel", &canvasObject.transform(), Layers::UI);
    MeshRenderer& otherModel = mesh("OtherModel", &other.transform(), Layers::UI);
    MeshRenderer& levelBottle = mesh("Bottle", nullptr, Layers::Default);
    MeshRenderer& stray = mesh("Stray", &canvasObject.transform(), Layers::Default);

    GameObject& mainObject = scene.CreateGameObject("MainCamera");
    mainObject.SetTag("MainCamera");
    Camera& main = mainObject.AddComponent<Camera>();
    // Takes the UI bit out of the world camera's mask. The UI camera below gets that bit alone, so
    // no layer is drawn by both.
    main.cullingMask &= ~(1u << uint32_t(Layers::UI));
    GameObject& uiObject = scene.CreateGameObject("UICamera", &canvasObject.transform());
    Camera& ui = uiObject.AddComponent<Camera>();
    ui.drawsOverCanvas = true;
    ui.cullingMask = 1u << uint32_t(Layers::UI);

    // The canvas is not assigned anywhere; it follows from the camera's place beneath it in the
    // hierarchy.
    EXPECT_EQ(ui.OverCanvas(), &canvasObject);
    EXPECT_EQ(Camera::Main(scene), &main);
    struct Row {
        const char* what;
        MeshRenderer* renderer;
        bool byMain, byUi;
    };
    // The UI camera asks for both its layer and its canvas. The second model has the layer but
    // sits under another canvas, so neither camera draws it. The last one sits under the right
    // canvas on the default layer, so it falls to the world camera.
    const Row rows[] = {
        {"a tile's model", &tileModel, false, true},
        {"a model under another canvas", &otherModel, false, false},
        {"the level's bottle", &levelBottle, true, false},
        {"a default-layer mesh under the canvas", &stray, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(main.Draws(*r.renderer), r.byMain);
        EXPECT_EQ(ui.Draws(*r.renderer), r.byUi);
    }
    // Without a world camera the UI camera still never becomes the main one.
    mainObject.SetActive(false);
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

// A catalogue whose skins have models: a gem skin, a second gem skin and an ad skin.
BottlesSettings ModelCatalogue() {
    BottlesSettings c;
    // The order of the entries matters: the preview test picks its skin by position, and index 2
    // has to stay Bottle2.
    c.bottleList.push_back(
        {EBottleType::BottleDefault, "test/BottleDefault", EBottleGroupType::ForCurrency, ""});
    c.bottleList.push_back(
        {EBottleType::Bottle1, "test/Bottle1", EBottleGroupType::ForCurrency, ""});
    c.bottleList.push_back(
        {EBottleType::Bottle2, "test/Bottle2", EBottleGroupType::ForCurrency, ""});
    c.bottleList.push_back({static_cast<EBottleType>(40), "test/Ad", EBottleGroupType::ForAds, ""});
    return c;
}

// Runs on the game scene of the harness with its own catalogue. The shop and its list panel hold
// separate pointers to it, and both have to be set before Open, or tiles and preview would work
// from different skins.
struct ShopModelsTest : test::ScreensHarness {
    BottlesSettings catalogue = ModelCatalogue();
    ShopScreen* shop = nullptr;

    void SetUp() override {
        // Makes the model names of the catalogue known to the container, which is what lets a test
        // instantiate "test/Bottle1" itself.
        RegisterBottleSkins(container, catalogue);
        shop = &Window<ShopScreen>(EScreenType::ShopScreen);
        shop->bottlesSettings = &catalogue;
        shop->dynamicBuyItemsListPanel.Get()->bottlesSettings = &catalogue;
    }
    IBottleService& Bottles() { return Data().BottleService(); }
    void Open() {
        ASSERT_TRUE(Click("UI/Screens/MainMenuScreen/Content/ShopButton"));
        Frames(2);
    }
    // Searches the cells the scroller currently shows, so a tile scrolled out of view gives null
    // just like an unknown skin. Callers check the result first.
    ShopBottleItemView* Tile(EBottleType t) {
        for (const auto& [index, view] :
             shop->dynamicBuyItemsListPanel.Get()->scroller.Get()->VisibleViews()) {
            (void)index;
            auto* cell = dynamic_cast<DynamicBuyGroupListView*>(view.Get());
            // A view that is not a group cell yields an empty list here, so the loop body is
            // skipped for it.
            for (const auto& tile : cell ? cell->BottleItems() : decltype(cell->BottleItems()){}) {
                if (tile.Get() && tile.Get()->GetBottleData().bottleType == t) {
                    return tile.Get();
                }
            }
        }
        return nullptr;
    }
    // With `drawn` set, reads the materials the renderers really draw with, otherwise the shared
    // ones behind them. A tint on a tile's own instance shows in the first and leaves the second
    // as it was.
    static std::vector<Color> Colours(GameObject& model, bool drawn) {
        std::vector<Color> out;
        for (auto* r : model.GetComponentsInChildren<MeshRenderer>(true)) {
            for (const auto& m : drawn ? r->DrawMaterials() : r->SharedMaterials()) {
                out.push_back(m->GetMainColor());
            }
        }
        return out;
    }
};

TEST_F(ShopModelsTest, TintingATileNeverTintsTheSameSkinElsewhere) {
    // The same skin as the level would show it, from the same template.
    GameObject* level = container.Instantiate("test/Bottle1");
    ASSERT_NE(level, nullptr);
    // The reference colours are taken before the shop opens, so no tile can have tinted anything
    // yet.
    const std::vector<Color> own = Colours(*level, true);
    Open();
    ShopBottleItemView* tile = Tile(EBottleType::Bottle1);
    ASSERT_NE(tile, nullptr);
    GameObject* model = tile->modelObj.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(tile->modelImage.Get()->gameObject().ActiveSelf());  // the model, not a swatch
    EXPECT_EQ(model->Layer(), Layers::UI);

    // Locked: the tile's bottle is black, the level's keeps its colours.
    for (const Color& c : Colours(*model, true)) {
        // A sum of zero over the three channels means plain black.
        EXPECT_EQ(c.r + c.g + c.b, 0);
    }
    EXPECT_EQ(Colours(*level, true), own);
    EXPECT_EQ(Colours(*model, false), own);  // the shared materials were not touched

    Bottles().SetIsUnlockedBottle(EBottleType::Bottle1, true, "common", "t");
    // Unlocking changes the stored state; this call makes the tile take it over. The tint has to
    // go and the original colours return on the same model.
    shop->dynamicBuyItemsListPanel.Get()->UpdateBottle(EBottleType::Bottle1);
    EXPECT_EQ(Colours(*model, true), own);
    EXPECT_EQ(tile->modelObj.Get(), model);  // a refresh keeps the model
}

TEST_F(ShopModelsTest, ThePreviewShowsTheSelectedSkin) {
    // Unlocked before the shop opens, so the click below meets a skin the player already owns.
    Bottles().SetIsUnlockedBottle(EBottleType::Bottle2, true, "common", "t");
    Open();
    GameObject* first = shop->currentBottleModel.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().Parent(), &shop->currentBottleRoot.Get()->transform());
    EXPECT_EQ(first->Layer(), Layers::UI);
    shop->OnBottleClick(catalogue.bottleList[2]);
    Frames(1);
    GameObject* second = shop->currentBottleModel.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The old preview is removed and not just hidden: a frame after the click the root holds the
    // new model alone.
    EXPECT_EQ(shop->currentBottleRoot.Get()->transform().ChildCount(), 1u);

    // A selected skin that the catalogue lacks has no preview, and nothing fails.
    Bottles().SetIsUnlockedBottle(static_cast<EBottleType>(55), true, "common", "t");
    // Set through the service, since a skin outside the catalogue has no tile to click. The
    // preview is then refreshed by hand and must end up empty, without keeping the model of the
    // skin before.
    Bottles().SetCurrentBottle(static_cast<EBottleType>(55));
    shop->UpdateCurrentBottleModel();
    Frames(1);
    EXPECT_EQ(shop->currentBottleModel.Get(), nullptr);
    EXPECT_EQ(shop->currentBottleRoot.Get()->transform().ChildCount(), 0u);
}

}  // namespace
}  // namespace bh
