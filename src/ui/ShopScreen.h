// ShopScreen: the bottle shop window, opened from the main menu. Shows the shop's pages
// (DynamicBuyItemsListPanel), the gems, the random-unlock button of gem pages with its price and
// the gift button that grants 100 gems for a rewarded ad.
//
// Owns: its layout (BuildShopScreen), the panel, its subscriptions to the gem balance and to its
// buttons. Rules: main thread. The page list is rebuilt on every showing. A random unlock pays
// first: the skin is granted (and its unlock reported) only when the gems were deducted; the new
// skin is not selected. A tap on an owned skin selects it (and counts "changeSkin"); on a locked
// ad skin it shows a rewarded ad, and the fourth granted ad unlocks the skin; on a locked
// Instagram skin it opens the maker's page, and the next resume of the game unlocks every
// Instagram skin; other locked tiles do nothing. The gift and ad buttons follow ad availability,
// polled every 0.5 s.
#pragma once

#include "data/bottles_settings.h"
#include "platform/event.h"
#include "ui/WindowUI.h"

namespace bh {

class Button;
class DynamicBuyItemsListPanel;
class FlyingsGems;
class IGameDataService;
class IGameplayAds;
class Text;

class ShopScreen final : public WindowUI {
  public:
    static constexpr int kGiftGems = 100;
    static constexpr float kRewardedPollSeconds = 0.5f;

    Handle<Button> unlockRandomButton;
    Handle<GameObject> unlockRandomButtonDisable;
    Handle<Button> giftAdsButton;
    Handle<Text> diamondsValueText;
    Handle<DynamicBuyItemsListPanel> dynamicBuyItemsListPanel;
    Handle<FlyingsGems> flyingGems;
    Handle<GameObject> currentBottleRoot;
    Handle<GameObject> currentBottleModel;
    const BottlesSettings* bottlesSettings = nullptr;
    // Set by a tap on a locked Instagram skin until the game next resumes.
    bool instagramClicked = false;

    void Construct(Container& container) override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void OnBottleClick(const BottleData& entry);
    void OnUnlockRandomBtnClick();
    void OnGiftAdsBtnClick();
    void OnCloseBtnClick() { GoBack(); }
    void OnChangeGems(int gems);
    void OnRewardedLoaded();
    void CheckUnlockRandomButtonState();
    void ScrollerScrolledCallback(EBottleGroupType group);
    void FillBuyScrollList();
    // The preview: the selected skin's model under currentBottleRoot (none without an entry).
    void UpdateCurrentBottleModel();
    // The debug console's unlock of every skin; the tiles change on their next refresh.
    void UnlockAllBottles();

  protected:
    void OnAwake() override;
    void OnStart() override;
    void OnShowBegin() override;

  private:
    void GiveAdReward(EBottleType type);
    void UpdateGiftButton();

    IGameDataService* gameDataService_ = nullptr;
    IGameplayAds* ads_ = nullptr;
    float rewardedTimer_ = 0;
    ConnectionBag connections_;
};

// The window's objects under `parent`: "Content/Panel" with "Gems/Value", "Title/Text",
// "List" (the paged list), "Dots", "UnlockRandomButton" (with "Price" and "Disabled"),
// "GiftButton" and "BackButton".
GameObject& BuildShopScreen(Container& container, Transform* parent,
                            const BottlesSettings* bottles);

}  // namespace bh
