// The data-service facade: loads the save record once, repairs it, and hands out one facet
// service per concern over that same record. SaveAll writes the whole record.
//
// Coalescing (deps.deferSaves, the game's setting: "inside a frame"): while it says so, a facet's
// save only marks the record as changed, and SavePending() (called once at the end of every
// frame) writes it once; many saves in a frame make one write, a frame without any makes none.
// A save asked for outside a frame, and SaveAll (focus loss, quit), write at once. Without
// deferSaves every save writes.
//
// Rules: the constructor loads, applies the load-time fixes (version stamp and the 1.8.0 patch
// flag, one progress entry per world, one skin state per skin type) and creates the facets in a
// fixed order; it never saves. The record and the facets live as long as the facade. Main thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/ab_testing.h"
#include "data/ads_options.h"
#include "data/bottle_service.h"
#include "data/challenge_service.h"
#include "data/consent.h"
#include "data/data_persistence_service.h"
#include "data/endless_mode.h"
#include "data/game_modes_service.h"
#include "data/game_settings_service.h"
#include "data/in_app.h"
#include "data/leaderboard_service.h"
#include "data/notification_service.h"
#include "data/player_progress_service.h"
#include "data/task_progress_service.h"
#include "data/tower_jump_mode.h"

namespace bh {

class IClock;
class IPreferenceStore;
class IDataAnalytics;
class IChallengeNotificationScheduler;
class IWorldBuilderFlags;

class IGameDataService {
  public:
    virtual ~IGameDataService() = default;

    virtual IDataPersistenceService<GameDataDto>& PersistenceService() = 0;
    virtual IPlayerProgressService& PlayerProgressService() = 0;
    virtual IChallengeService& ChallengeService() = 0;
    virtual IBottleService& BottleService() = 0;
    virtual ITaskProgressService& TaskProgressService() = 0;
    virtual IGameSettingsService& GameSettingsService() = 0;
    virtual IGameModesService& GameModesService() = 0;
    virtual ILeaderboardService& LeaderboardService() = 0;
    virtual IEndlessMode& EndlessMode() = 0;
    virtual ITowerJumpMode& TowerJumpMode() = 0;
    virtual IConsent& Consent() = 0;
    virtual IInApp& InApp() = 0;
    virtual IABTesting& ABTesting() = 0;
    virtual IAdsOptions& AdsOptions() = 0;
    virtual INotificationService& NotificationService() = 0;
    virtual GameDataDto& GetData() = 0;
    virtual void SaveAll() = 0;
    // Writes the record when a save was asked for since the last write (see Coalescing).
    virtual void SavePending() {}
};

// What the facade needs from around it. The seams default to ones that do nothing.
struct GameDataServiceDeps {
    const IClock* clock = nullptr;            // required
    const IPreferenceStore* prefs = nullptr;  // required: the leaderboard reads "nickname"
    std::string appVersion = BH_APP_VERSION;
    IDataAnalytics* analytics = nullptr;
    IChallengeNotificationScheduler* notifications = nullptr;
    IWorldBuilderFlags* worldFlags = nullptr;
    std::function<bool()> deferSaves = nullptr;  // see Coalescing above
};

class GameDataService final : public IGameDataService {
  public:
    GameDataService(IDataPersistenceService<GameDataDto>& persistence, GameDataServiceDeps deps);
    GameDataService(const GameDataService&) = delete;
    GameDataService& operator=(const GameDataService&) = delete;

    IDataPersistenceService<GameDataDto>& PersistenceService() override { return persistence_; }
    IPlayerProgressService& PlayerProgressService() override { return *playerProgress_; }
    IChallengeService& ChallengeService() override { return *challenges_; }
    IBottleService& BottleService() override { return *bottles_; }
    ITaskProgressService& TaskProgressService() override { return *tasks_; }
    IGameSettingsService& GameSettingsService() override { return *settings_; }
    IGameModesService& GameModesService() override { return *modes_; }
    ILeaderboardService& LeaderboardService() override { return *leaderboard_; }
    IEndlessMode& EndlessMode() override { return *endless_; }
    ITowerJumpMode& TowerJumpMode() override { return *towerJump_; }
    IConsent& Consent() override { return *consent_; }
    IInApp& InApp() override { return *inApp_; }
    IABTesting& ABTesting() override { return *abTesting_; }
    IAdsOptions& AdsOptions() override { return *adsOptions_; }
    INotificationService& NotificationService() override { return *notificationService_; }
    GameDataDto& GetData() override { return *data_; }
    void SaveAll() override;
    void SavePending() override;
    bool HasPendingSave() const { return pendingSave_; }

    // The load-time fixes, in order; exposed for tests. Returns whether the 1.8.0 patch is due.
    static bool FixVersion(GameDataDto& data, const std::string& appVersion);
    static void FixWorldProgress(GameDataDto& data);
    // Keeps each world's progress within 0..kMaxWorldProgress and the gem balance and the play
    // counters from 0 up, with a logged error for each value changed.
    static void FixCounterRanges(GameDataDto& data);
    static constexpr int kMaxWorldProgress = 100'000'000;
    static void FixBottleStates(GameDataDto& data);

  private:
    void RequestSave();

    IDataPersistenceService<GameDataDto>& persistence_;
    std::unique_ptr<GameDataDto> data_;
    std::function<bool()> deferSaves_;
    bool pendingSave_ = false;
    std::unique_ptr<bh::TaskProgressService> tasks_;
    std::unique_ptr<bh::PlayerProgressService> playerProgress_;
    std::unique_ptr<bh::ChallengeService> challenges_;
    std::unique_ptr<bh::BottleService> bottles_;
    std::unique_ptr<bh::GameSettingsService> settings_;
    std::unique_ptr<bh::GameModesService> modes_;
    std::unique_ptr<bh::LeaderboardService> leaderboard_;
    std::unique_ptr<bh::EndlessMode> endless_;
    std::unique_ptr<bh::TowerJumpMode> towerJump_;
    std::unique_ptr<bh::Consent> consent_;
    std::unique_ptr<bh::AdsOptions> adsOptions_;
    std::unique_ptr<bh::InApp> inApp_;
    std::unique_ptr<bh::ABTesting> abTesting_;
    std::unique_ptr<bh::NotificationService> notificationService_;
};

// A dotted version major.minor[.build[.revision]] with numeric parts; a missing part ranks below
// 0, so 1.8 is lower than 1.8.0. Parse fails on anything else.
struct DottedVersion {
    int parts[4] = {-1, -1, -1, -1};
    static bool Parse(std::string_view text, DottedVersion& out);
    friend auto operator<=>(const DottedVersion&, const DottedVersion&) = default;
};

}  // namespace bh
