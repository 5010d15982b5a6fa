/*
 * Owns the loaded save record, repairs it at start-up and hands it to the services that work on
 * it. The constructor loads the record, brings version, progress, counters and bottle states into
 * order, and only then builds the services. They are all given the same record and the same save
 * callback. That callback leads to RequestSave, which writes at once or, while deferSaves_ says
 * so, just marks a save as pending for SavePending to carry out.
 */
#include "data/game_data_service.h"

#include <algorithm>
#include <charconv>

#include "data/data_seams.h"
#include "platform/log.h"

namespace bh {

// Accepts two to four non-negative numbers separated by dots. "1.8" and "1.8.0" pass; "1",
// "1.2.3.4.5", "1..2" and "1.8." do not. The result is built in a local, so out changes only on
// success.
bool DottedVersion::Parse(std::string_view text, DottedVersion& out) {
    DottedVersion v;
    int count = 0;
    size_t pos = 0;
    while (true) {
        if (count == 4) {
            return false;
        }
        size_t end = text.find('.', pos);
        std::string_view part =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        int value = 0;
        auto r = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first odd character and accepts a minus sign, so leftovers and
        // negative values need their own tests.
        if (part.empty() || r.ec != std::errc{} || r.ptr != part.data() + part.size() ||
            value < 0) {
            return false;
        }
        v.parts[count++] = value;
        if (end == std::string_view::npos) {
            break;
        }
        pos = end + 1;
    }
    if (count < 2) {
        return false;
    }
    out = v;
    return true;
}

// Returns true only on the step up to exactly 1.8.0. A save from 1.7.3 opened by 1.8.0 needs the
// patch; opened by 1.9.0 it does not. A record with no version counts as 0.0.0, so it qualifies
// too.
bool GameDataService::FixVersion(GameDataDto& data, const std::string& appVersion) {
    if (!data.SaveVersion || data.SaveVersion->empty()) {
        data.SaveVersion = "0.0.0";
    }
    bool patch = false;
    DottedVersion app, saved, patchVersion;
    DottedVersion::Parse("1.8.0", patchVersion);
    if (DottedVersion::Parse(appVersion, app) && DottedVersion::Parse(*data.SaveVersion, saved) &&
        app > saved && app == patchVersion) {
        Log::Warning("Needs patching! 1.8.0");
        patch = true;
    }
    // Stamped after the comparison, which needs the old value. Once this is saved, the next start
    // finds equal versions and does not patch again.
    data.SaveVersion = appVersion;
    return patch;
}

void GameDataService::FixWorldProgress(GameDataDto& data) {
    for (WorldType w : kAllWorlds) {
        data.CurrentProgress.insert(w, 0);
    }
}

void GameDataService::FixCounterRanges(GameDataDto& data) {
    // A stored counter outside what the game can count up from and show (a level number is the
    // total progress plus one; five worlds at the cap still sum within an int).
    for (auto& [world, progress] : data.CurrentProgress) {
        // Applies to every stored world, so -3 becomes 0 and anything above the cap becomes the
        // cap.
        const int kept = std::clamp(progress, 0, kMaxWorldProgress);
        if (kept != progress) {
            Log::Error("Saved progress {} of world {} is outside 0..{}; {} is used", progress,
                       WorldTypeName(world), kMaxWorldProgress, kept);
            progress = kept;
        }
    }
    for (auto [name, counter] : {std::pair<const char*, int32_t*>{"Gems", &data.Gems},
                                 {"GamesPlayed", &data.GamesPlayed},
                                 {"LevelCount", &data.LevelCount}}) {
        if (*counter < 0) {
            Log::Error("Saved {} {} is negative; 0 is used", name, *counter);
            *counter = 0;
        }
    }
}

// Adds an entry for each bottle type that has none and leaves existing entries as they are. Of the
// added ones, only type 0 starts unlocked.
void GameDataService::FixBottleStates(GameDataDto& data) {
    for (int v = 0; v < kBottleTypeCount; ++v) {
        auto type = static_cast<EBottleType>(v);
        bool present = false;
        for (const auto& s : data.BottlesStates) {
            if (s.bottleType == type) {
                present = true;
                break;
            }
        }
        if (!present) {
            data.BottlesStates.push_back({type, v == 0, 0});
        }
    }
}

GameDataService::GameDataService(IDataPersistenceService<GameDataDto>& persistence,
                                 GameDataServiceDeps deps)
    : persistence_(persistence),
      data_(std::make_unique<GameDataDto>(persistence.Load())),
      deferSaves_(std::move(deps.deferSaves)) {
    BH_ASSERT(deps.clock && deps.prefs, "GameDataService needs a clock and a preference store");
    IDataAnalytics& analytics = deps.analytics ? *deps.analytics : NullDataAnalytics::Get();
    IChallengeNotificationScheduler& notifications =
        deps.notifications ? *deps.notifications : NullChallengeNotificationScheduler::Get();
    IWorldBuilderFlags& world = deps.worldFlags ? *deps.worldFlags : NullWorldBuilderFlags::Get();

    // FixVersion overwrites the saved version, so its answer has to be used here; asking a second
    // time would give false.
    if (FixVersion(*data_, deps.appVersion)) {
        world.ForceEqualizeProgress();
    }
    FixWorldProgress(*data_);
    FixCounterRanges(*data_);
    FixBottleStates(*data_);

    GameDataDto& d = *data_;
    // Captures this, so the object must stay at the same address for as long as a service may call
    // it.
    auto save = [this] { RequestSave(); };
    // Built before the player progress service, which takes a reference to it.
    tasks_ = std::make_unique<bh::TaskProgressService>(d, save, *deps.clock, analytics);
    playerProgress_ = std::make_unique<bh::PlayerProgressService>(d, save, *tasks_);
    challenges_ =
        std::make_unique<bh::ChallengeService>(d, save, *deps.clock, analytics, notifications);
    bottles_ = std::make_unique<bh::BottleService>(d, save, analytics);
    settings_ = std::make_unique<bh::GameSettingsService>(d, save);
    modes_ = std::make_unique<bh::GameModesService>(d, save);
    leaderboard_ = std::make_unique<bh::LeaderboardService>(d, save, *deps.clock, *deps.prefs);
    endless_ = std::make_unique<bh::EndlessMode>(d, save);
    towerJump_ = std::make_unique<bh::TowerJumpMode>(d, save);
    consent_ = std::make_unique<bh::Consent>(d, save);
    adsOptions_ = std::make_unique<bh::AdsOptions>(d, save);
    inApp_ = std::make_unique<bh::InApp>(d, save);
    abTesting_ = std::make_unique<bh::ABTesting>(d, save);
    notificationService_ = std::make_unique<bh::NotificationService>(d, save);
}

void GameDataService::SaveAll() {
    // Cleared before saving, so a request deferred while Save is running stays pending.
    pendingSave_ = false;
    persistence_.Save(*data_);
}

void GameDataService::RequestSave() {
    // With no deferSaves_ callback set, each request saves immediately.
    if (deferSaves_ && deferSaves_()) {
        pendingSave_ = true;
    } else {
        SaveAll();
    }
}

// Does not ask deferSaves_ again, so the caller decides when the delay is over. Several deferred
// requests end in one save.
void GameDataService::SavePending() {
    if (pendingSave_) {
        SaveAll();
    }
}

}  // namespace bh
