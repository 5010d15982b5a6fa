#include "app/scene_ads.h"

#include "ads/ads_controller.h"
#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "gameplay/LevelEndContinuation.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/network.h"
#include "world/WorldControl.h"

namespace bh {

void SceneAds::Construct(Container& container) {
    container_ = &container;
    events_ = container.TryResolve<EventLog>();
}

void SceneAds::Update() {
    if (timerEnabled_) {
        timeElapsed_ += float(GetTime().deltaTime);
    }
}

bool SceneAds::ShowRewarded(std::function<void()> onReward, const std::string& placement,
                            const std::string& rewardPlacement) {
    if (events_) {
        events_->Write("ads", {{"event", "rewarded-unavailable"}, {"placement", placement}});
    }
    return false;
}

bool SceneAds::IsInternetReachable() const {
    // Looked up when asked: the start-up flows bind the service after the scene is built.
    INetworkReachability* network =
        container_ ? container_->TryResolve<INetworkReachability>() : nullptr;
    return !network || network->IsReachable();
}

void SceneAds::ShowInterstitialIfAvailable(const std::string& placement) {
    placement_ = placement;
    if (!controller_ && container_) {
        controller_ = container_->TryResolve<IAdsController>();
        if (controller_) {
            Handle<SceneAds> self(this);
            controller_->SetInterstitialContinuation([self](const std::string&) {
                if (SceneAds* s = self.Get()) {
                    s->AfterInterstitial();
                }
            });
        }
    }
    if (controller_) {
        controller_->ShowInterstitialIfAvailable(placement);
        return;
    }
    if (events_) {
        events_->Write("ads", {{"event", "interstitial-request"}, {"placement", placement}});
    }
    GetEngine().Async().Timer(*this, 0, [this] { AfterInterstitial(); });
}

void SceneAds::AfterInterstitial() {
    if (!container_) {
        return;
    }
    GameManager* manager = container_->TryResolve<GameManager>();
    GamePlayControl* gamePlay = container_->TryResolve<GamePlayControl>();
    IGameDataService* data = container_->TryResolve<IGameDataService>();
    if (!manager || !gamePlay || !data) {
        return;
    }
    ContinueAfterInterstitial(*manager, *gamePlay, container_->TryResolve<WorldControl>(),
                              data->PlayerProgressService());
}

}  // namespace bh
