/*
 * Ties the data and ad services to the shop's page list, buttons and preview, and builds the
 * objects they act on. BuildShopScreen fills the window's handles, Construct passes the services
 * to the panel, OnAwake and OnStart subscribe, and OnShowBegin brings the view up to date. From
 * then on a tap changes a service first and then has the panel redraw the tiles concerned. Ad
 * rewards arrive later through callbacks, which hold a Handle to the window and look it up again
 * before they touch it.
 */
#include "ui/ShopScreen.h"

#include "data/bottle_service.h"
#include "data/debug_actions.h"
#include "data/game_data_service.h"
#include "data/game_settings.h"
#include "data/player_progress_service.h"
#include "data/task_progress_service.h"
#include "gameplay/gameplay_ads.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/os_bridge.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "ui/DynamicBuyItemsListPanel.h"
#include "ui/FlyingsGems.h"
#include "ui/ShopBottleItemView.h"
#include "ui/ui_kit.h"

namespace bh {

// The services are optional here: a missing data service leaves gameDataService_ null, and the
// methods that use it check for that first.
void ShopScreen::Construct(Container& container) {
    WindowUI::Construct(container);
    gameDataService_ = container.TryResolve<IGameDataService>();
    ads_ = container.TryResolve<IGameplayAds>();
    // The null service stands in when no ads are registered, so ads_ is not null after this and
    // the later calls on it need no check.
    if (!ads_) {
        ads_ = &IGameplayAds::Null();
    }
    // The panel gets its sources here, ahead of the first UpdateList in OnShowBegin. Without a
    // data service its bottleService is null.
    if (DynamicBuyItemsListPanel* panel = dynamicBuyItemsListPanel.Get()) {
        panel->bottlesSettings = bottlesSettings;
        panel->gameSettings = GameSettings::Instance();
        panel->bottleService = gameDataService_ ? &gameDataService_->BottleService() : nullptr;
        panel->random = container.TryResolve<Random>();
    }
}

void ShopScreen::OnAwake() {
    if (gameDataService_) {
        // The callback captures the bare window pointer, so it is valid only as long as OnDestroy
        // clears connections_.
        connections_ += gameDataService_->PlayerProgressService().OnChangeGems().Add(
            [this](int gems) { OnChangeGems(gems); });
    }
    // One wrapper for both action buttons. An empty handle is skipped, so a layout without one of
    // the buttons still works.
    auto bind = [this](Handle<Button>& handle, void (ShopScreen::*method)()) {
        if (Button* b = handle.Get()) {
            connections_ += b->onClick.Add([this, method] {
                // Tested at the tap, not at binding: a tap that lands while the window is disabled
                // or hidden must not spend gems or start an ad.
                if (IsActiveAndEnabled() && IsShown()) {
                    (this->*method)();
                }
            });
        }
    };
    bind(unlockRandomButton, &ShopScreen::OnUnlockRandomBtnClick);
    bind(giftAdsButton, &ShopScreen::OnGiftAdsBtnClick);
}

void ShopScreen::OnStart() {
    // The action is reached without an instance of this window, so the connection goes in the bag
    // and ends with the window.
    connections_ += DebugActions::UnlockAllBottlesAction().Add([this] { UnlockAllBottles(); });
    if (DynamicBuyItemsListPanel* panel = dynamicBuyItemsListPanel.Get()) {
        // The panel is a separate component, so its callback keeps a Handle: once the window is
        // gone, Get gives null and the scroll is ignored.
        Handle<ShopScreen> self(this);
        panel->onScrolled = [self](EBottleGroupType group) {
            if (ShopScreen* s = self.Get()) {
                s->ScrollerScrolledCallback(group);
            }
        };
    }
}

void ShopScreen::UnlockAllBottles() {
    if (gameDataService_) {
        gameDataService_->BottleService().UnlockAllBottles();
    }
}

void ShopScreen::OnDestroy() {
    // Ends the callbacks that captured the window itself. The panel's two callbacks are plain
    // functions outside the bag and are reset on their own below.
    connections_.Clear();
    if (DynamicBuyItemsListPanel* panel = dynamicBuyItemsListPanel.Get()) {
        panel->onScrolled = nullptr;
        panel->onBottleClick = nullptr;
    }
}

void ShopScreen::OnShowBegin() {
    // The window's own show event is not raised for the shop.
    if (Text* t = diamondsValueText.Get(); t && gameDataService_) {
        // OnChangeGems writes this text only when the balance changes, so the starting value has
        // to be set on showing.
        t->SetText(std::to_string(gameDataService_->PlayerProgressService().Gems()));
    }
    // The list is refilled before the button check, because that check asks the panel for its
    // price and for a skin that can still be unlocked.
    FillBuyScrollList();
    CheckUnlockRandomButtonState();
    UpdateCurrentBottleModel();
    UpdateGiftButton();
}

void ShopScreen::UpdateCurrentBottleModel() {
    if (GameObject* old = currentBottleModel.Get()) {
        // Switched off first, so the old model is out of sight at once even if the scene removes
        // it later, and two skins do not overlap in the preview.
        old->SetActive(false);
        GetScene().Destroy(*old);
    }
    // Reset before the early return below, so that a missing root or service does not leave the
    // handle on the destroyed model.
    currentBottleModel = {};
    GameObject* root = currentBottleRoot.Get();
    if (!root || !gameDataService_) {
        return;
    }
    // A skin without a catalogue entry has no preview (the helper says so in the log).
    currentBottleModel = Handle<GameObject>(ShopBottleItemView::CreateSkinModel(
        GetScene(), bottlesSettings, gameDataService_->BottleService().CurrentBottle(),
        root->transform()));
}

void ShopScreen::Update() {
    rewardedTimer_ += GetTime().deltaTime;
    if (rewardedTimer_ >= kRewardedPollSeconds) {
        // Restarts from zero and drops the overshoot: with frames of 0.2 s the sum goes 0.2, 0.4,
        // 0.6, so the poll comes at 0.6 s and the next one 0.6 s later.
        rewardedTimer_ = 0;
        OnRewardedLoaded();
    }
}

void ShopScreen::OnRewardedLoaded() {
    UpdateGiftButton();
}

void ShopScreen::UpdateGiftButton() {
    if (Button* b = giftAdsButton.Get()) {
        b->SetInteractable(ads_->IsRewardedLoaded());
    }
}

void ShopScreen::FillBuyScrollList() {
    DynamicBuyItemsListPanel* panel = dynamicBuyItemsListPanel.Get();
    if (!panel) {
        return;
    }
    panel->UpdateList();
    Handle<ShopScreen> self(this);
    // Assigned, not added: refilling on each showing replaces the former callback, so one tap is
    // still handled once.
    panel->onBottleClick = [self](const BottleData& entry) {
        if (ShopScreen* s = self.Get()) {
            s->OnBottleClick(entry);
        }
    };
}

// The passed amount is ignored. The label and the button both read the balance from the service,
// the same source OnShowBegin uses.
void ShopScreen::OnChangeGems(int) {
    if (Text* t = diamondsValueText.Get(); t && gameDataService_) {
        t->SetText(std::to_string(gameDataService_->PlayerProgressService().Gems()));
    }
    CheckUnlockRandomButtonState();
}

void ShopScreen::CheckUnlockRandomButtonState() {
    DynamicBuyItemsListPanel* panel = dynamicBuyItemsListPanel.Get();
    const int gems = gameDataService_ ? gameDataService_->PlayerProgressService().Gems() : 0;
    // The panel is tested first because the other two terms call it. A balance equal to the price
    // is enough: at a price of 250, 250 gems enable the button and 249 do not. Without a data
    // service the balance counts as 0.
    const bool enabled = panel && gems >= panel->GetPrice() && panel->CanGetRandomBottleForUnlock();
    if (Button* b = unlockRandomButton.Get()) {
        b->SetInteractable(enabled);
    }
    uikit::SetActive(unlockRandomButtonDisable.Get(), !enabled);
}

void ShopScreen::ScrollerScrolledCallback(EBottleGroupType group) {
    if (Button* b = unlockRandomButton.Get()) {
        // The random unlock sells only skins of the gem pages, so the whole button goes away on
        // other pages instead of being greyed out.
        b->gameObject().SetActive(group == EBottleGroupType::ForCurrency);
    }
    UpdateGiftButton();
    // On other pages the button is hidden, so its state is worked out again when a gem page comes
    // back.
    if (group == EBottleGroupType::ForCurrency) {
        CheckUnlockRandomButtonState();
    }
}

void ShopScreen::OnBottleClick(const BottleData& entry) {
    if (!gameDataService_) {
        return;
    }
    IBottleService& bottles = gameDataService_->BottleService();
    // Copied out of the entry because the ad callback below needs the type after this call has
    // returned.
    const EBottleType t = entry.bottleType;
    DynamicBuyItemsListPanel* panel = dynamicBuyItemsListPanel.Get();
    // Ownership is tested before the kind of skin, so an Instagram or ad skin that is already
    // unlocked gets selected and does not open the page or an ad again.
    if (bottles.IsBottleUnlocked(t)) {
        // A tap on the selected skin stops here, so it cannot count towards the "changeSkin" task.
        if (bottles.CurrentBottle() == t) {
            return;
        }
        // Read before SetCurrentBottle replaces it: both tiles are redrawn, the old one to lose
        // its border and the new one to gain it.
        const EBottleType old = bottles.CurrentBottle();
        bottles.SetCurrentBottle(t);
        if (panel) {
            panel->UpdateBottle(old);
            panel->UpdateBottle(t);
        }
        UpdateCurrentBottleModel();
        gameDataService_->TaskProgressService().UpdateDailyTaskProgression("changeSkin");
        return;
    }
    // Comes before the group test, so an Instagram skin listed in the ad group opens the page and
    // shows no ad.
    if (entry.isInstagram) {
        Log::Info("Instagram clicked");
        // The bridge comes with the start-up flows, after the windows: looked up at the tap.
        Container* c = GetScene().GetContainer();
        if (auto* os = c ? c->TryResolve<IOperatingSystemBridge>() : nullptr) {
            os->OpenUrl(Constants_Morrowfen::INSTAGRAM_URL);
        }
        instagramClicked = true;
        return;
    }
    if (entry.groupType == EBottleGroupType::ForAds) {
        // The ad can end after the shop has closed, so the callback holds a Handle and its own
        // copy of the type. With the window gone no reward is counted.
        Handle<ShopScreen> self(this);
        ads_->ShowRewarded(
            [self, t] {
                if (ShopScreen* s = self.Get()) {
                    s->GiveAdReward(t);
                }
            },
            "get_bottle_shop", "shop_skin");
    }
}

void ShopScreen::OnApplicationPause(bool paused) {
    // Leaving for the browser calls this with true and returns here with the flag kept. The resume
    // calls it with false and goes on to the grant.
    if (paused || !instagramClicked) {
        return;
    }
    // Back from the maker's page: every Instagram skin is granted, visited or not.
    Log::Info("Instagram check");
    if (gameDataService_ && bottlesSettings) {
        IBottleService& bottles = gameDataService_->BottleService();
        DynamicBuyItemsListPanel* panel = dynamicBuyItemsListPanel.Get();
        for (const BottleData& b : bottlesSettings->bottleList) {
            if (!b.isInstagram) {
                continue;
            }
            bottles.SetIsUnlockedBottle(b.bottleType, true, "common", "instagram");
            if (panel) {
                panel->UpdateBottle(b.bottleType);
            }
        }
    }
    // Cleared even when the services were missing, so one tap leads to one check and later resumes
    // do nothing.
    instagramClicked = false;
}

void ShopScreen::GiveAdReward(EBottleType type) {
    if (!gameDataService_) {
        return;
    }
    IBottleService& bottles = gameDataService_->BottleService();
    // The ad is counted first and the new total is compared, so the ad that reaches the limit also
    // unlocks the skin in the same call.
    const int n = bottles.IncreaseShowedAdsBottle(type);
    if (n >= Constants_Morrowfen::SHP_ADS_COUNT_FOR_UNLOCK) {
        bottles.SetIsUnlockedBottle(type, true, "common", "specific_ads");
    }
    if (DynamicBuyItemsListPanel* panel = dynamicBuyItemsListPanel.Get()) {
        // Redrawn after each ad, not just at the unlock: the tile's counter goes from "x4" to "x3"
        // after the first one.
        panel->UpdateBottle(type);
    }
}

void ShopScreen::OnUnlockRandomBtnClick() {
    DynamicBuyItemsListPanel* panel = dynamicBuyItemsListPanel.Get();
    if (!panel || !gameDataService_) {
        return;
    }
    // Picked once and kept: the grant, the log and the redraw must all mean the same skin.
    // BottleDefault is the answer for nothing to unlock, and it leaves before any gems are taken.
    const EBottleType t = panel->GetRandomBottleForUnlock();
    if (t == EBottleType::BottleDefault) {
        return;
    }
    // Pay first: a skin is granted only for gems that were really taken.
    const int price = panel->GetPrice();
    if (!gameDataService_->PlayerProgressService().DeductGems(price)) {
        Log::Info("Random unlock of {} refused: {} gems do not cover {}", BottleTypeName(t),
                  gameDataService_->PlayerProgressService().Gems(), price);
        // The button was enabled although the payment failed, so its state is worked out again
        // from the present balance.
        CheckUnlockRandomButtonState();
        return;
    }
    gameDataService_->BottleService().SetIsUnlockedBottle(t, true, "common", "random_currency");
    Log::Info("Random unlock: {} for {} gems", BottleTypeName(t), price);
    panel->UpdateBottle(t);
    // The gem change may already have run this check, but that was before the skin was granted.
    // Run again here, it also sees that the pool has one skin fewer, which matters after the last
    // one.
    CheckUnlockRandomButtonState();
}

void ShopScreen::OnGiftAdsBtnClick() {
    Handle<ShopScreen> self(this);
    ads_->ShowRewarded(
        [self] {
            ShopScreen* s = self.Get();
            if (!s || !s->gameDataService_) {
                return;
            }
            // The label is not written here: the balance's change signal reaches OnChangeGems,
            // which does it.
            s->gameDataService_->PlayerProgressService().AddGems(kGiftGems);
            // An ad has just been used up, so availability is read now and not at the next poll.
            s->UpdateGiftButton();
            FlyingsGems* fx = s->flyingGems.Get();
            // The gems are already added at this point; the flying effect is decoration and is
            // left out when its object is not active.
            if (fx && fx->gameObject().ActiveInHierarchy()) {
                fx->Show(true);
            }
        },
        "get_gems_shop", "shop_gems");
}

// --- layout -------------------------------------------------------------------------------------

namespace {

using namespace uikit;
using namespace uikit::anchor;
namespace pal = uikit::palette;

// Used both as the list's width and as the panel's cellSize, so one page fills the view exactly.
// Change them together.
constexpr float kPageWidth = 900;
constexpr float kPreviewScale = 170;

}  // namespace

GameObject& BuildShopScreen(Container& c, Transform* parent, const BottlesSettings* bottles) {
    Scene& scene = c.GetScene();
    GameObject& root = Fill(scene, std::string(ScreenTypeName(EScreenType::ShopScreen)), parent);
    GameObject& content = Fill(scene, "Content", &root.transform());
    content.AddComponent<CanvasGroup>();
    GameObject& panel = Fill(scene, "Panel", &content.transform());
    AddImage(panel, {0.07f, 0.09f, 0.16f, 0.97f}, "White", true);
    Transform* p = &panel.transform();

    Label(scene, "Heading", p, kTop, {0, -130}, {800, 120}, "BOTTLE SHOP", 80, pal::kGold);
    Text& gems = GemCounter(scene, "Gems", p, kTop, {300, -260});
    // The selected skin, turning beside the heading.
    GameObject& preview = Box(scene, "Preview", p, kTop, {-390, -270}, {0, 0});
    // The box has no size of its own; the scale alone sets how large the model placed under it
    // appears.
    preview.transform().SetLocalScale({kPreviewScale, kPreviewScale, kPreviewScale});
    GameObject& title = Box(scene, "Title", p, kTop, {0, -400}, {700, 110});
    Image& titleImage = AddImage(title, pal::kBlue);
    Text& titleText = Label(scene, "Text", &title.transform(), kCentre, {0, 0}, {680, 100}, "", 60);

    GameObject& listObject = Box(scene, "List", p, kCentre, {0, 20}, {kPageWidth, 1060});
    AddImage(listObject, {0, 0, 0, 0}, "White", true);  // catches drags between the pages
    // Clips the pages to the list's 900 by 1060 box, so neighbouring pages do not show beside it.
    listObject.AddComponent<RectMask2D>();
    ScrollSnapList& list = listObject.AddComponent<ScrollSnapList>();
    GameObject& dots = Box(scene, "Dots", p, kCentre, {0, -540}, {600, 40});

    Button& unlock = MakeButton(scene, "UnlockRandomButton", p, kBottom, {0, 330}, {640, 170},
                                "RANDOM UNLOCK", pal::kGreen, 54);
    if (Text* caption = Caption(unlock)) {
        // Moved up by 26 to make room for the price line, which sits 44 below the button's centre.
        caption->GetComponent<RectTransform>()->SetAnchoredPosition({0, 26});
    }
    Text& price = Label(scene, "Price", &unlock.gameObject().transform(), kCentre, {0, -44},
                        {400, 60}, "", 46, pal::kGem);
    GameObject& disabled = Fill(scene, "Disabled", &unlock.gameObject().transform());
    AddImage(disabled, {0.05f, 0.05f, 0.08f, 0.55f});
    // CheckUnlockRandomButtonState shows this cover exactly when the button cannot be used.
    disabled.SetActive(false);

    Button& gift = MakeButton(scene, "GiftButton", p, kBottom, {0, 150}, {640, 140},
                              "FREE +100 GEMS", pal::kPurple, 48);
    Button& back = MakeButton(scene, "BackButton", p, kTopLeft, {110, -130}, {170, 100}, "BACK",
                              pal::kGrey, 40);
    SetIcon(back, "icons/back", 0.8f);
    // GemCounter returns the value text. The effect is given the whole counter block around it, or
    // the text itself when it has no parent.
    Transform* gemsBlock = gems.gameObject().transform().Parent();
    FlyingsGems& gemsFx = BuildFlyingGems(scene, p, &gift.gameObject(),
                                          gemsBlock ? &gemsBlock->gameObject() : &gems.gameObject(),
                                          "+" + std::to_string(ShopScreen::kGiftGems));

    DynamicBuyItemsListPanel& listPanel = panel.AddComponent<DynamicBuyItemsListPanel>();
    listPanel.listTitleImage = Handle<Image>(&titleImage);
    listPanel.listTitleText = Handle<Text>(&titleText);
    listPanel.scroller = Handle<ScrollSnapList>(&list);
    listPanel.randomUnlockGemsLabel = Handle<Text>(&price);
    listPanel.dotsRoot = Handle<GameObject>(&dots);
    listPanel.cellSize = kPageWidth;
    // One row for each page group: its two title colours and its heading. A new group needs a row
    // here to have a title of its own.
    listPanel.titlesData = {
        {EBottleGroupType::ForCurrency, pal::kBlue, pal::kText, "BOTTLES"},
        {EBottleGroupType::UniqueSkins, pal::kPurple, pal::kText, "UNIQUE BOTTLES"},
        {EBottleGroupType::ForAds, pal::kOrange, pal::kText, "WATCH AND WIN"},
        {EBottleGroupType::Premium, pal::kGold, pal::kPanel, "VIP BOTTLES"},
    };

    ShopScreen& window = root.AddComponent<ShopScreen>();
    window.screenType = EScreenType::ShopScreen;
    window.rootView = &content;
    window.bottlesSettings = bottles;
    // A handle left out here raises no error, because the window's methods skip empty handles: the
    // widget would just stay without effect.
    window.diamondsValueText = Handle<Text>(&gems);
    window.unlockRandomButton = Handle<Button>(&unlock);
    window.unlockRandomButtonDisable = Handle<GameObject>(&disabled);
    window.giftAdsButton = Handle<Button>(&gift);
    window.flyingGems = Handle<FlyingsGems>(&gemsFx);
    window.currentBottleRoot = Handle<GameObject>(&preview);
    window.dynamicBuyItemsListPanel = Handle<DynamicBuyItemsListPanel>(&listPanel);
    Handle<ShopScreen> self(&window);
    // This connection is not in the window's bag, so it relies on the Handle after the window is
    // destroyed. The IsShown test keeps a late tap from going back a second time.
    back.onClick.AddForever([self] {
        if (ShopScreen* s = self.Get(); s && s->IsShown()) {
            s->OnCloseBtnClick();
        }
    });
    return root;
}

}  // namespace bh
