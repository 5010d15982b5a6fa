/*
 * Takes the bot through a shop visit one step per call: open the shop from the main menu, buy on
 * the first page, select what was bought, leave. bought_ carries the new skin from the call that
 * bought it to the later calls that tap its tile, and that selection is tried before another
 * purchase. Buying repeats while the unlock button stays interactable on the first page; after
 * that comes the back button. Leaving the main menu drops both the visit and the pending skin.
 */
#include "app/autoplay/AutoplayShop.h"

#include <nlohmann/json.hpp>

#include "app/autoplay/AutoplayMenuVisit.h"
#include "data/bottle_service.h"
#include "data/game_data_service.h"
#include "data/game_settings.h"
#include "data/player_progress_service.h"
#include "gameplay/GameManager.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/ui.h"
#include "ui/DynamicBuyItemsListPanel.h"
#include "ui/ShopScreen.h"
#include "ui/UIManager.h"

namespace bh {

namespace {

constexpr const char* kShop = "UI/Screens/ShopScreen/Content/Panel";

}  // namespace

bool AutoplayShopHandler::Handle(AutoplayBot& bot) {
    GameManager* manager = bot.Manager();
    IGameDataService* data = AutoplayGameData(bot);
    if (!bot.Options().visitShop || !manager || !data) {
        return false;
    }
    if (manager->CurrentState() != GameManager::State::MainMenu) {
        visit_.Leave();
        bought_ = -1;
        return false;
    }
    auto* shop = dynamic_cast<ShopScreen*>(UIManager::GetScreen(EScreenType::ShopScreen));
    if (!shop || !shop->IsShown()) {
        if (visit_.Visited() || !bot.Find(kAutoplayMenu)) {
            return false;
        }
        // Only when the gems cover the cheapest page (the first one).
        if (data->PlayerProgressService().Gems() <
            Constants_Morrowfen::SHP_MONEY_FOR_RANDOM_UNLOCK) {
            // The visit is not marked here, so a later call in the same menu looks at the gems
            // again.
            return false;
        }
        // A button that does not open the shop (play not yet allowed) is left for this menu.
        return visit_.Open(bot, std::string(kAutoplayMenu) + "/ShopButton");
    }
    visit_.SetVisited();
    IBottleService& bottles = data->BottleService();
    // Once the skin is current, or its tile cannot be found, the code falls through to the steps
    // below, so a missing tile does not hold up the visit.
    if (bought_ >= 0) {
        const auto skin = static_cast<EBottleType>(bought_);
        const std::string tile = std::string(kShop) + "/List/Content/Cell 0/Bottles/Tile " +
                                 std::string(BottleTypeName(skin)) + "/Background";
        if (bottles.CurrentBottle() != skin && bot.Find(tile)) {
            return visit_.ClickWhenReady(bot, tile);
        }
        bought_ = -1;
    }
    DynamicBuyItemsListPanel* panel = shop->dynamicBuyItemsListPanel.Get();
    Button* unlock = shop->unlockRandomButton.Get();
    if (panel && unlock && unlock->IsInteractable() && unlock->gameObject().ActiveInHierarchy() &&
        panel->CurrentCellIndex() == 0) {
        const std::string path = std::string(kShop) + "/UnlockRandomButton";
        if (!visit_.ClicksNext(path)) {
            return visit_.ClickWhenReady(bot, path);
        }
        // The click happens now: note what it bought.
        std::vector<bool> before;
        // The click does not tell which skin it unlocked, so the page is compared before and
        // after: {true, false, false} turning into {true, false, true} means the third skin was
        // bought.
        for (const BottleData& b : panel->CurItemsData()[0].BottleDataList) {
            before.push_back(bottles.IsBottleUnlocked(b.bottleType));
        }
        // Read before the click, so that the log shows the price it was made at.
        const int price = panel->GetPrice();
        visit_.ClickWhenReady(bot, path);
        const auto& list = panel->CurItemsData()[0].BottleDataList;
        for (size_t i = 0; i < list.size() && i < before.size(); ++i) {
            // If nothing was newly unlocked, bought_ stays -1 and no event is written.
            if (!before[i] && bottles.IsBottleUnlocked(list[i].bottleType)) {
                bought_ = static_cast<int>(list[i].bottleType);
                if (EventLog* events = bot.Events()) {
                    events->Write("bot_shop",
                                  {{"skin", std::string(BottleTypeName(list[i].bottleType))},
                                   {"price", price},
                                   {"gems", data->PlayerProgressService().Gems()}});
                }
            }
        }
        return true;
    }
    return visit_.ClickWhenReady(bot, std::string(kShop) + "/BackButton");
}

}  // namespace bh
