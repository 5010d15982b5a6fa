/*
 * Fills the prize popup for one of three prize kinds and then shows it. A skin prize is picked,
 * unlocked through the bottle service and drawn as a card, while the gem amounts of kinds 0 and 2
 * are only displayed here. The one gem payment this code starts is the kind 1 fallback, handed to
 * ChallengesUI when no skin could be picked.
 */
#include "meta/ChapterReward.h"

#include "data/bottles_settings.h"
#include "data/game_data_service.h"
#include "meta/ChallengesUI.h"
#include "meta/skin_rewards.h"
#include "platform/container.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

void ChapterReward::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
    random_ = container.TryResolve<Random>();
}

void ChapterReward::Awake() {
    Handle<ChapterReward> self(this);
    if (closeBtn) {
        // The handle is looked up at click time, so a click after this component is gone does
        // nothing.
        closeBtn->onClick.AddForever([self] {
            if (ChapterReward* r = self.Get()) {
                r->OnCloseBtnClicked();
            }
        });
    }
}

void ChapterReward::Toggle(bool on) {
    uikit::SetActive(root, on);
}

bool ChapterReward::IsShown() const {
    return root && root->ActiveSelf();
}

void ChapterReward::SetRewardParameters(int gems, int kind) {
    // Clears what the previous prize left, so a gems-only prize does not keep an old skin card or
    // caption.
    if (bottleObj) {
        GetScene().Destroy(*bottleObj);
        bottleObj = nullptr;
    }
    uikit::SetActive(bottleRewardText, false);
    if (gemRewardText) {
        uikit::SetActive(&gemRewardText->gameObject(), false);
    }
    Log::Info("randomReward: {}", kind);
    if (kind == 2 || kind == 0) {
        if (gemRewardText) {
            gemRewardText->SetText("+" + std::to_string(gems));
            uikit::SetActive(&gemRewardText->gameObject(), true);
        }
    }
    // With 25 gems, kind 2 already shows "+25" and adds a skin if one is left; kind 1 shows "+25"
    // only if none is.
    if (kind == 2) {
        RandomSkinReward(gems, false);
    } else if (kind == 1) {
        RandomSkinReward(gems, true);
    }
    Toggle(true);
}

const BottleData* ChapterReward::GetAvailableSkinReward() {
    return PickLockedGemSkin(bottlesSettings, gameDataService_, random_);
}

void ChapterReward::RandomSkinReward(int gems, bool onlySkin) {
    const BottleData* skin = GetAvailableSkinReward();
    if (skin) {
        // Only the card depends on bottleRoot; the unlock below happens even when there is nowhere
        // to draw it.
        if (bottleRoot) {
            // The skin as the shop shows it: its name on a bottle-shaped card.
            Scene& scene = GetScene();
            GameObject& card =
                uikit::Box(scene, "Bottle", bottleRoot, {0.5f, 0.5f}, {0, 0}, {220, 300});
            card.SetLayer(Layers::UI);
            uikit::AddImage(card, uikit::palette::kBlue, "RoundedRect");
            uikit::Label(scene, "Name", &card.transform(), {0.5f, 0.5f}, {0, 0}, {210, 280},
                         std::string(BottleTypeName(skin->bottleType)), 34);
            bottleObj = &card;
        }
        uikit::SetActive(bottleRewardText, true);
        gameDataService_->BottleService().SetIsUnlockedBottle(skin->bottleType, true, "common",
                                                              "challenge_chapter_reward");
    } else if (onlySkin) {
        if (gemRewardText) {
            gemRewardText->SetText("+" + std::to_string(gems));
            uikit::SetActive(&gemRewardText->gameObject(), true);
        }
        if (challengesUI) {
            challengesUI->GemReward(gems);
        }
    }
}

}  // namespace bh
