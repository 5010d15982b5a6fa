/*
 * Fills the weekly reward panel from the stored endless-mode state and the reward passed in.
 * SetRewardParameters reads the rank and last record, writes the texts, chooses the medal and gem
 * pile, and then swaps the earlier bottle for the new one. It clears the last record as it goes,
 * so it has to run once per reward, and the caller must keep PlayerPositionWhenLeft unchanged
 * until it returns.
 */
#include "meta/LeaderboardReward.h"

#include <cmath>

#include "data/bottles_settings.h"
#include "data/game_data_service.h"
#include "data/leaderboard_service.h"
#include "platform/container.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "ui/ShopBottleItemView.h"
#include "ui/ui_kit.h"

namespace bh {

void LeaderboardReward::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
    prefs_ = container.TryResolve<IPreferenceStore>();
}

void LeaderboardReward::SetRewardParameters(int gems, const BottleData* bottle) {
    int record = 0;
    int position = 0;
    if (gameDataService_) {
        IEndlessMode& endless = gameDataService_->EndlessMode();
        record = static_cast<int>(std::trunc(endless.EndlessModeLastRecord()));
        position = endless.PlayerPositionWhenLeft();
        // The record was copied above before this clear; a second call for the same reward would
        // show "0m".
        endless.SetEndlessModeLastRecord(0);
    }
    if (playerPosition) {
        playerPosition->SetText((position == 0 ? std::string("11") : std::to_string(position)) +
                                ".");
        playerPosition->SetColor(yellowTextColor);
    }
    if (playerNickname) {
        playerNickname->SetText(prefs_ ? prefs_->GetString(LeaderboardService::kNicknameKey, "")
                                       : std::string());
    }
    if (playerDistance) {
        playerDistance->SetText(std::to_string(record) + "m");
    }
    if (gemRewardText) {
        gemRewardText->SetText("+" + std::to_string(gems));
    }
    // The medal is hidden first and shown again only for ranks 1 to 3, so one from an earlier
    // reward does not stay on for rank 5.
    if (positionImage) {
        positionImage->gameObject().SetActive(false);
    }
    SetGemSprite(position);
    if (position >= 1 && position <= 3) {
        if (positionImage) {
            positionImage->SetSprite(positionSprites[size_t(position - 1)]);
            positionImage->SetColor(positionColors[size_t(position - 1)]);
            positionImage->gameObject().SetActive(true);
        }
        if (playerPosition) {
            playerPosition->SetColor(blueTextColor);
        }
    }

    // The old model goes before the choice below, and the pointer is cleared with it, so a reward
    // without a bottle leaves BottleModel null.
    if (bottleModel_) {
        GetScene().Destroy(*bottleModel_);
        bottleModel_ = nullptr;
    }
    const bool withBottle = bottle != nullptr;
    if (bottleModerTr) {
        bottleModerTr->gameObject().SetActive(withBottle);
    }
    uikit::SetActive(bottleReward, withBottle);
    uikit::SetActive(bottleRewardPlayer, withBottle);
    if (withBottle && bottleModerTr) {
        // The bottle's model turning, as the shop's tiles show it.
        Scene& scene = GetScene();
        GameObject& holder =
            uikit::Box(scene, "Model", bottleModerTr, {0.5f, 0.5f}, {0, 0}, {0, 0});
        holder.transform().SetLocalScale({kModelUnits, kModelUnits, kModelUnits});
        if (ShopBottleItemView::CreateSkinModel(scene, bottle, bottle->bottleType,
                                                holder.transform())) {
            // bottleModel_ records whichever object was built, the holder here or the card below,
            // so the next call can destroy it.
            bottleModel_ = &holder;
            return;
        }
        // The empty holder is removed because the card takes its place under the same parent and
        // only one object is tracked.
        scene.Destroy(holder);
        // Without a model: its name on a bottle-shaped card.
        GameObject& card =
            uikit::Box(scene, "Bottle", bottleModerTr, {0.5f, 0.5f}, {0, 0}, {220, 300});
        card.SetLayer(Layers::UI);
        uikit::AddImage(card, uikit::palette::kPurple, "RoundedRect");
        // An empty title falls back to the name of the bottle's type, so the lookup does not
        // depend on the title being filled in.
        const std::string name = bottle->uniqueTitle.empty()
                                     ? std::string(BottleTypeName(bottle->bottleType))
                                     : bottle->uniqueTitle;
        uikit::Label(scene, "Name", &card.transform(), {0.5f, 0.5f}, {0, 0}, {210, 280}, name, 34);
        bottleModel_ = &card;
    }
}

// Maps a rank to one of three piles: rank 5 gives tier 1 and a size of 200 by 200, while 0, not on
// the board, shares tier 2 with ranks 8 to 10.
void LeaderboardReward::SetGemSprite(int position) {
    int tier = -1;
    if (position >= 1 && position <= 3) {
        tier = 0;
    } else if (position >= 4 && position <= 7) {
        tier = 1;
    } else if (position == 0 || (position >= 8 && position <= 10)) {
        tier = 2;
    }
    if (tier < 0 || !gemImage) {
        return;  // another value keeps the pile shown
    }
    gemImage->SetSprite(gemSprites[size_t(tier)]);
    if (auto* rect = gemImage->gameObject().GetComponent<RectTransform>()) {
        rect->SetSizeDelta(gemSpriteSizes[size_t(tier)]);
    }
}

}  // namespace bh
