// The main thread's cost of one save: serialise the whole record and hand it to the file store
// (the disk write happens on the store's writer thread). Budget: well under 0.2 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/data_persistence_service.h"
#include "data/game_data_json.h"
#include "data/game_data_service.h"
#include "platform/clock.h"
#include "platform/prefs.h"

namespace bh {
namespace {

// A record as a long-running player has it: every list and map with realistic contents.
GameDataDto BusyRecord(const IClock& clock) {
    GameDataDto d = NewGameData(clock);
    GameDataService::FixWorldProgress(d);
    GameDataService::FixBottleStates(d);
    d.SaveVersion = "1.8.0";
    for (int i = 0; i < 40; ++i) {
        d.EndlessOpponents["Opponent_" + std::to_string(i)] = 100.5f + i * 3.25f;
        d.EndlessOpponentResults1["Opponent_" + std::to_string(i)] = i * 0.75f;
    }
    for (int i = 1; i <= 12; ++i) {
        d.ChallengeTimeBestResults[i] = 30.0f + i;
        d.ChallengeJumpBestResults[i] = 10 + i;
        d.UnlockedChallenges.push_back(i);
        d.TowerJumpLevelResults[i] = 3;
    }
    for (const char* kind : {"jump", "doubleJump", "activateObj", "completeLevels", "login"}) {
        d.SavedDailyTasks.emplace_back(kind);
        d.DailyTaskProgression[kind] = 17;
        d.WeeklyTaskProgression[std::string(kind) + "Weekly"] = 170;
    }
    d.TargetDailyTime = DateTime::NextLocalMidnight(clock);
    d.TargetWeeklyTime = DateTime::NextLocalMidnight(clock);
    d.LastDayLeaderboard = DateTime::NextLocalMidnight(clock);
    return d;
}

void BM_WriteGameDataText(benchmark::State& state) {
    auto clock = CreateSystemClock();
    GameDataDto d = BusyRecord(*clock);
    std::string out;
    for (auto _ : state) {
        out.clear();
        AppendGameData(out, d, *clock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_WriteGameDataText)->Unit(benchmark::kMicrosecond);

// One saving setter: the whole record serialised and stored through the file store.
void BM_SaveThroughFileStore(benchmark::State& state) {
    auto dir =
        std::filesystem::temp_directory_path() / ("bottlehop-bench-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    {
        auto clock = CreateSystemClock();
        auto prefs = CreateFilePreferenceStore(dir.string());
        DataPersistenceService persistence(*prefs, *clock, "001");
        GameDataDto d = BusyRecord(*clock);
        for (auto _ : state) {
            d.Gems += 1;
            persistence.Save(d);
        }
        prefs->Flush();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveThroughFileStore)->Unit(benchmark::kMicrosecond);

void BM_ReadGameDataText(benchmark::State& state) {
    auto clock = CreateSystemClock();
    std::string text = WriteGameData(BusyRecord(*clock), *clock);
    for (auto _ : state) {
        auto read = ReadGameData(text, *clock);
        benchmark::DoNotOptimize(read.record);
    }
}
BENCHMARK(BM_ReadGameDataText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bh
