/*
 * Simulates a rewarded-ad SDK whose outcomes follow from the configuration. StartPreload begins a
 * load, a finished load fills the preloader's buffer, PollRewardedAd takes an ad out and starts
 * the refill, and the ad's Show leads through ShowAd to the presenter. Results come back through
 * callbacks scheduled on the hub's SDK thread. The mutex guards the preloaders and counters and is
 * released before game callbacks run, while weak references to alive_ let ads and most delayed
 * work notice that the network is gone.
 */
#include "platform/sim/sim_ad_network.h"

#include <algorithm>

#include "platform/engine.h"

namespace bh {

namespace {

// One loaded rewarded ad handed out by a preloader; shown once, through the network.
class SimRewardedAd final : public IRewardedAd {
  public:
    // The network is held by plain reference, so alive has to be checked before each use of it.
    SimRewardedAd(SimAdNetwork& network, std::weak_ptr<bool> alive, std::string preloadId,
                  int serial)
        : network_(network),
          alive_(std::move(alive)),
          preloadId_(std::move(preloadId)),
          serial_(serial) {}

    AdResponseInfo GetResponseInfo() const override {
        AdResponseInfo info;
        info.responseId = "sim-response-" + std::to_string(serial_);
        info.loadedAdSourceName = SimAdNetwork::kAdSource;
        return info;
    }

    void Show(FullScreenAdHandlers handlers,
              std::function<void(const AdReward&)> onReward) override {
        if (alive_.expired()) {
            return;
        }
        // A serial of -1 tells ShowAd that this ad was used already; real serials start at 1.
        network_.ShowAd(preloadId_, shown_ ? -1 : serial_, std::move(handlers),
                        std::move(onReward));
        shown_ = true;
    }

  private:
    SimAdNetwork& network_;
    std::weak_ptr<bool> alive_;
    std::string preloadId_;
    int serial_;
    bool shown_ = false;
};

}  // namespace

// The configuration and hub are kept by reference and must outlive the network.
SimAdNetwork::SimAdNetwork(const SimConfig& config, SimHub& hub,
                           std::unique_ptr<IRewardedAdPresenter> presenter)
    : config_(config),
      hub_(hub),
      presenter_(std::move(presenter)),
      alive_(std::make_shared<bool>(true)) {}

SimAdNetwork::~SimAdNetwork() = default;

void SimAdNetwork::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    std::lock_guard lock(mutex_);
    onMainThread_ = onMainThread;
}

bool SimAdNetwork::RaisesOnMainThread() const {
    std::lock_guard lock(mutex_);
    return onMainThread_;
}

void SimAdNetwork::OpenAdInspector(std::function<void(const std::string& error)> onClosed) {
    // Decided when the inspector is opened, not when it closes.
    const std::string error = config_.reachable ? "" : kInspectorOfflineError;
    hub_.Write("ads", {{"event", "inspector-open"}});
    std::weak_ptr<bool> alive = alive_;
    hub_.OnSdkThreadAfter(1, [this, alive, error, onClosed = std::move(onClosed)] {
        if (alive.expired()) {
            return;
        }
        hub_.Write("ads", {{"event", "inspector-closed"}, {"error", error}});
        if (onClosed) {
            onClosed(error);
        }
    });
}

void SimAdNetwork::Initialize(
    std::function<void(const std::map<std::string, AdapterStatus>&)> onComplete) {
    hub_.Write("ads", {{"event", "sdk-initialize"}});
    std::map<std::string, AdapterStatus> adapters;
    for (const auto& [name, state] : config_.adapters) {
        // The states are collected now and carried into the delayed call; any configured value
        // other than 1 reads as NotReady.
        adapters[name] = {state == 1 ? AdapterState::Ready : AdapterState::NotReady, ""};
    }
    hub_.OnSdkThreadAfter(config_.adsInitFrames, [this, adapters, onComplete] {
        hub_.Write("ads", {{"event", "sdk-initialized"}, {"adapters", adapters.size()}});
        onComplete(adapters);
    });
}

// Each load adds the fill share to a running credit, and a load fills when the credit reaches 1.
// With adFill 0.5 the credit goes 0.5 (no fill), 1.0 (fill, back to 0), so every second load
// fills. The credit is shared by all preloaders and stays untouched while offline. The caller
// holds mutex_.
bool SimAdNetwork::NextLoadFills() {
    if (!config_.reachable) {
        return false;
    }
    fillCredit_ += config_.adFill;
    // The small tolerance absorbs rounding: 0.1 added ten times gives slightly less than 1 and
    // must still count as a fill.
    if (fillCredit_ >= 1 - 1e-9) {
        fillCredit_ -= 1;
        return true;
    }
    return false;
}

void SimAdNetwork::StartPreload(const std::string& preloadId, const PreloadConfiguration& config,
                                PreloadCallbacks callbacks) {
    std::lock_guard lock(mutex_);
    Preloader& p = preloaders_[preloadId];
    // Starting an id again empties its buffer and raises the generation, which makes a load still
    // on its way recognisable as outdated.
    ++p.generation;
    p.buffered = 0;
    p.bufferSize = std::max(1, config.bufferSize);
    p.loading = false;
    p.callbacks = std::move(callbacks);
    hub_.Write("ads", {{"event", "preload-start"},
                       {"id", preloadId},
                       {"adUnitId", config.adUnitId},
                       {"bufferSize", config.bufferSize}});
    LoadLocked(preloadId, p);
}

void SimAdNetwork::LoadLocked(const std::string& preloadId, Preloader& p) {
    // At most one load per preloader is under way, and a full buffer needs none, so callers may
    // ask freely.
    if (p.loading || p.buffered >= p.bufferSize) {
        return;
    }
    p.loading = true;
    const int generation = p.generation;
    // The outcome is drawn when the load starts, so the fill pattern follows the order of starts,
    // not of completions.
    const bool fill = NextLoadFills();
    // A run without fill fails its loads once; with some fill a failed load is tried again.
    const bool retry = !fill && config_.adFill > 0 && config_.reachable;
    std::weak_ptr<bool> alive = alive_;
    hub_.OnSdkThreadAfter(config_.preloadFrames, [this, alive, preloadId, generation, fill, retry] {
        if (alive.expired()) {
            return;
        }
        PreloadCallbacks callbacks;
        {
            std::lock_guard lock(mutex_);
            Preloader& loaded = preloaders_[preloadId];
            if (loaded.generation != generation) {
                return;  // a restarted preloader drops the older load
            }
            // Has to be cleared before the retry below, which would otherwise return at once.
            loaded.loading = false;
            if (fill) {
                // One successful load fills the whole buffer, however many ads were missing.
                loaded.buffered = loaded.bufferSize;
            }
            // Copied so they can be called after the lock is released: a callback that polls or
            // starts a preloader takes mutex_ again, and the mutex is not recursive.
            callbacks = loaded.callbacks;
            hub_.Write("ads",
                       {{"event", fill ? "preloaded" : "preload-failed"}, {"id", preloadId}});
            // The next attempt is scheduled before onFailed runs, so the game hears of each failed
            // attempt while the preloader carries on by itself.
            if (retry) {
                LoadLocked(preloadId, loaded);
            }
        }
        if (fill && callbacks.onPreloaded) {
            callbacks.onPreloaded(preloadId);
        } else if (!fill && callbacks.onFailed) {
            callbacks.onFailed(preloadId, "No fill");
        }
    });
}

bool SimAdNetwork::IsAdAvailable(const std::string& preloadId) const {
    std::lock_guard lock(mutex_);
    auto it = preloaders_.find(preloadId);
    return it != preloaders_.end() && it->second.buffered > 0;
}

// Takes one ad and asks for a refill straight away. With a buffer of 3, the first poll leaves 2
// and starts a load; a second poll before it finishes leaves 1 and starts nothing new. An unknown
// id or an empty buffer gives null and starts no load.
std::shared_ptr<IRewardedAd> SimAdNetwork::PollRewardedAd(const std::string& preloadId) {
    PreloadCallbacks callbacks;
    std::shared_ptr<IRewardedAd> ad;
    bool exhausted = false;
    {
        std::lock_guard lock(mutex_);
        auto it = preloaders_.find(preloadId);
        if (it == preloaders_.end() || it->second.buffered <= 0) {
            return nullptr;
        }
        Preloader& p = it->second;
        --p.buffered;
        // True when this poll took the last ad; with a buffer of 1 that is every successful poll.
        exhausted = p.buffered == 0;
        ad = std::make_shared<SimRewardedAd>(*this, alive_, preloadId, ++servedAds_);
        hub_.Write("ads", {{"event", "rewarded-taken"}, {"id", preloadId}, {"left", p.buffered}});
        callbacks = p.callbacks;
        LoadLocked(preloadId, p);
    }
    if (exhausted && callbacks.onExhausted) {
        std::weak_ptr<bool> alive = alive_;
        // Delayed rather than called here, so the game has its ad in hand before it is told that
        // the buffer ran out.
        hub_.OnSdkThreadAfter(1, [alive, callbacks, preloadId] {
            if (!alive.expired()) {
                callbacks.onExhausted(preloadId);
            }
        });
    }
    return ad;
}

void SimAdNetwork::ShowAd(const std::string& preloadId, int serial, FullScreenAdHandlers handlers,
                          std::function<void(const AdReward&)> onReward) {
    // Shared because several reports, each running at its own time, need the same handlers after
    // ShowAd has returned.
    auto h = std::make_shared<FullScreenAdHandlers>(std::move(handlers));
    std::weak_ptr<bool> alive = alive_;
    // Every report reaches the game on the SDK thread, a frame after it happened.
    auto report = [this, alive](std::function<void()> fn) {
        hub_.OnSdkThreadAfter(1, [alive, fn = std::move(fn)] {
            if (!alive.expired()) {
                fn();
            }
        });
    };
    // A refused show reports the failure and returns without touching the presenter or the focus.
    if (serial < 0 || !presenter_) {
        const std::string error = serial < 0 ? "The ad has already been shown." : "No activity.";
        hub_.Write("ads", {{"event", "rewarded-failed"}, {"id", preloadId}, {"error", error}});
        report([h, error] {
            if (h->onFailedToOpen) {
                h->onFailedToOpen(error);
            }
        });
        return;
    }
    hub_.Write("ads", {{"event", "rewarded-show"}, {"id", preloadId}, {"ad", serial}});
    SimAdViewing viewing;
    viewing.frames = config_.rewardedFrames;
    // A viewer who does not watch to the end leaves halfway: 300 frames give a close at frame 150,
    // and -1 means no early close.
    viewing.viewerClosesAt = config_.watchToEnd ? -1 : config_.rewardedFrames / 2;
    // Kept apart from the handlers because the reward hangs on onWatched alone; closing the ad
    // does not grant it.
    auto reward = std::make_shared<std::function<void(const AdReward&)>>(std::move(onReward));
    SimAdPresenterReports reports;
    reports.onShown = [this, alive, h, report, serial] {
        if (alive.expired()) {
            return;
        }
        // A full-screen ad takes the application's focus while it is up.
        hub_.GetEngine().SetApplicationFocus(false);
        hub_.Write("ads", {{"event", "rewarded-opened"}, {"ad", serial}, {"micros", kPaidMicros}});
        // Opened, impression and paid travel in one report, so the game receives them in this
        // order with nothing of this ad in between.
        report([h] {
            if (h->onOpened) {
                h->onOpened();
            }
            if (h->onImpression) {
                h->onImpression();
            }
            if (h->onPaid) {
                h->onPaid(AdValue{kPaidMicros, "USD"});
            }
        });
    };
    reports.onClicked = [this, alive, h, report, serial] {
        if (alive.expired()) {
            return;
        }
        hub_.Write("ads", {{"event", "rewarded-clicked"}, {"ad", serial}});
        report([h] {
            if (h->onClicked) {
                h->onClicked();
            }
        });
    };
    reports.onWatched = [this, alive, reward, report, serial] {
        if (alive.expired()) {
            return;
        }
        hub_.Write("ads", {{"event", "rewarded-earned"}, {"ad", serial}});
        report([reward] {
            if (*reward) {
                (*reward)(AdReward{});
            }
        });
    };
    reports.onClosed = [this, alive, h, report, serial] {
        if (alive.expired()) {
            return;
        }
        hub_.Write("ads", {{"event", "rewarded-closed"}, {"ad", serial}});
        // Focus returns at once while onClosed is still queued, so the application is asked to
        // resume before the game's handler is scheduled.
        hub_.GetEngine().SetApplicationFocus(true);
        report([h] {
            if (h->onClosed) {
                h->onClosed();
            }
        });
    };
    presenter_->Present(viewing, std::move(reports));
}

}  // namespace bh
