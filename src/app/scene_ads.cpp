/*
 * Passes the level flow's ad requests to an ads controller that may join the container late, and
 * leads the game on after an interstitial request. Requests go through Controller(), which
 * searches until it finds one. Whichever route an interstitial request takes, the controller's
 * continuation or this component's own timer, it ends in AfterInterstitial. The elapsed time grows
 * in Update and returns to zero around rewarded ads.
 */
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

IAdsController* SceneAds::Controller() const {
    // Only a hit is cached: after a null result the next call looks again, so a controller bound
    // later is still found.
    if (!controller_ && container_) {
        controller_ = container_->TryResolve<IAdsController>();
    }
    return controller_;
}

bool SceneAds::IsRewardedLoaded() const {
    IAdsController* c = Controller();
    return c && c->IsRewardedLoaded();
}

bool SceneAds::IsRewardedPlaying() const {
    IAdsController* c = Controller();
    return c && c->IsRewardedPlaying();
}

Connection SceneAds::OnRewardedLoaded(std::function<void()> handler) {
    IAdsController* c = Controller();
    // With no controller the handler is dropped, not kept for later, and the caller gets an empty
    // Connection.
    return c ? c->RewardedLoaded().Add(std::move(handler)) : Connection{};
}

bool SceneAds::ShowRewarded(std::function<void()> onReward, const std::string& placement,
                            const std::string& rewardPlacement) {
    IAdsController* c = Controller();
    Handle<SceneAds> self(this);
    const bool shown = c && c->ShowRewarded(
                                [self, onReward = std::move(onReward)] {
                                    if (SceneAds* s = self.Get()) {
                                        // Reset before onReward runs, so the callback already sees
                                        // zero. The reset at the show is not enough: with the
                                        // timer on, 30 seconds of updates during the ad would stay
                                        // counted.
                                        s->timeElapsed_ = 0;
                                        if (onReward) {
                                            onReward();
                                        }
                                    }
                                },
                                placement, rewardPlacement);
    if (shown) {
        timeElapsed_ = 0;
    } else if (events_) {
        events_->Write("ads", {{"event", "rewarded-unavailable"}, {"placement", placement}});
    }
    return shown;
}

bool SceneAds::IsInternetReachable() const {
    // Looked up when asked: the start-up flows bind the service after the scene is built.
    INetworkReachability* network =
        container_ ? container_->TryResolve<INetworkReachability>() : nullptr;
    return !network || network->IsReachable();
}

void SceneAds::ShowInterstitialIfAvailable(const std::string& placement) {
    placement_ = placement;
    IAdsController* c = Controller();
    if (c && !continuationBound_) {
        // Registered once and used for later requests too; the handle turns a call that comes
        // after this component is gone into a no-op.
        continuationBound_ = true;
        Handle<SceneAds> self(this);
        c->SetInterstitialContinuation([self](const std::string&) {
            if (SceneAds* s = self.Get()) {
                s->AfterInterstitial();
            }
        });
    }
    if (c) {
        c->ShowInterstitialIfAvailable(placement);
        return;
    }
    if (events_) {
        events_->Write("ads", {{"event", "interstitial-request"}, {"placement", placement}});
    }
    // Deferred through a timer so that the caller's own code finishes before the game moves on.
    GetEngine().Async().Timer(*this, 0, [this] { AfterInterstitial(); });
}

void SceneAds::AfterInterstitial() {
    if (!container_) {
        return;
    }
    GameManager* manager = container_->TryResolve<GameManager>();
    GamePlayControl* gamePlay = container_->TryResolve<GamePlayControl>();
    IGameDataService* data = container_->TryResolve<IGameDataService>();
    // These three are dereferenced below, so the game does not continue without them; WorldControl
    // is passed as a pointer and may be null.
    if (!manager || !gamePlay || !data) {
        return;
    }
    ContinueAfterInterstitial(*manager, *gamePlay, container_->TryResolve<WorldControl>(),
                              data->PlayerProgressService());
}

}  // namespace bh
