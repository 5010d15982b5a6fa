// Frame cost of real play, headless, through the whole game (GameApp: services, level, bottle,
// physics):
//  - BM_RegularLevelFrame: regular levels as the bot plays them, with the bot's taps and clicks
//    replayed from a recording, so the time is the game's logic and physics alone; only
//    GameApp::Frame is timed (the replay's own work is outside). staticColliders is the size of the
//    room row, for the physics-only peer; bestMinuteFrameUs is the frame of the fastest of the
//    three replays of the minute, compared with the peer's fastest of three runs.
//  - BM_RegularLevelFrameGrowth/N: the same with N extra static boxes far from the bottle; the
//    growth per extra object is (frame at N - frame at 0) / N. Target: <= 10 ns.
//  - BM_RegularLevelFrameWithBot: the same with the bot deciding live (its planning included);
//    slowestFrameUs is the dearest frame (target <= 2 ms), slowestFrameCpuUs the dearest in the
//    main thread's own CPU time (what a busy shared machine's preemption does not inflate), and
//    realTimeX the speed-up over real time.
//  - BM_EndlessTwoHundredRooms: an endless run that appends 200 rooms (one every half second,
//    as the bottle passing the rooms' triggers would); frame cost and resident memory per
//    stretch of 20 rooms and the most rooms alive at once (at most 9). Flat is the target.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#include "app/autoplay/AutoplayBot.h"
#include "app/game_app.h"
#include "data/game_data_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "world/WorldControl.h"

namespace bh {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// One minute of play: about ten regular levels.
constexpr int kRecordedFrames = 60 * 60;

std::unique_ptr<GameApp> MakeApp(bool autoplay) {
    AppOptions options;
    options.headless = true;
    options.autoplay = autoplay;
    options.seed = 11;
    auto app = std::make_unique<GameApp>(options, std::make_unique<TestClock>());
    if (!app->Init().empty()) {
        return nullptr;
    }
    return app;
}

// What the bot did during kRecordedFrames of play: its taps and clicks with the frame in which
// it made them. A replay makes them after the same frames (a tap is delivered at the start of
// the next frame either way), so it plays the same game as the recording without the bot.
struct RecordedAction {
    int frame = 0;
    AutoplayBot::Action action;
};

const std::vector<RecordedAction>& RecordedActions() {
    static const std::vector<RecordedAction> actions = [] {
        std::vector<RecordedAction> out;
        auto app = MakeApp(true);
        int frame = 0;
        if (app) {
            app->Autoplay()->SetActionObserver([&](const AutoplayBot::Action& action) {
                out.push_back({frame, action});
            });
        }
        for (; app && frame < kRecordedFrames; ++frame) {
            app->Frame(kFrame);
        }
        if (app) {
            app->Autoplay()->SetActionObserver(nullptr);
        }
        return out;
    }();
    return actions;
}

// Static boxes far below and behind the level, where neither the bottle nor the bot's model
// ever reach them.
void AddFarStaticBoxes(GameApp& app, int count) {
    Scene& scene = app.GetEngine().GetScene();
    GameObject& root = scene.CreateGameObject("FarClutter");
    root.transform().SetPosition({-5000, -5000, 0});
    for (int i = 0; i < count; ++i) {
        GameObject& box = scene.CreateGameObject("FarBox", &root.transform());
        box.transform().SetLocalPosition({float(i % 40) * 2.0f, float(i / 40) * 2.0f, 0});
        box.AddComponent<BoxCollider>(Vector3{1, 1, 1});
    }
}

// Replays the recorded minute of play again and again; only GameApp::Frame is timed.
void ReplayFrames(benchmark::State& state, int extraStatics) {
    const std::vector<RecordedAction>& actions = RecordedActions();
    std::unique_ptr<GameApp> app;
    int frame = kRecordedFrames;
    size_t next = 0;
    int64_t levels = 0;
    size_t colliders = 0;
    // Each replay of the minute is one run; the best run's frame is what the peer is compared
    // with, since the peer too reports its best of three runs of a minute.
    double minuteSeconds = 0;
    double bestMinuteSeconds = 0;
    for (auto _ : state) {
        if (frame == kRecordedFrames) {
            app.reset();
            app = MakeApp(false);
            AddFarStaticBoxes(*app, extraStatics);
            frame = 0;
            next = 0;
        }
        const auto t0 = std::chrono::steady_clock::now();
        app->Frame(kFrame);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        minuteSeconds += seconds;
        for (; next < actions.size() && actions[next].frame == frame; ++next) {
            const AutoplayBot::Action& action = actions[next].action;
            if (action.click.empty()) {
                Input& input = app->GetEngine().GetInput();
                input.QueuePointer({PointerPhase::Down, action.tap});
                input.QueuePointer({PointerPhase::Up, action.tap});
            } else {
                app->ClickByPath(action.click, 0);
            }
        }
        ++frame;
        if (frame == kRecordedFrames / 2) {
            colliders = app->Game()->Physics().ColliderCount() - size_t(extraStatics);
        }
        if (frame == kRecordedFrames) {
            if (bestMinuteSeconds == 0 || minuteSeconds < bestMinuteSeconds) {
                bestMinuteSeconds = minuteSeconds;
            }
            minuteSeconds = 0;
            levels += app->GetContainer()
                          .TryResolve<IGameDataService>()
                          ->PlayerProgressService()
                          .TotalProgress();
        }
    }
    state.counters["levelsWonPerMinute"] = benchmark::Counter(
        double(levels) / std::max(1.0, double(state.iterations()) / kRecordedFrames));
    state.counters["staticColliders"] = double(colliders);
    state.counters["bestMinuteFrameUs"] = bestMinuteSeconds * 1e6 / kRecordedFrames;
}

void BM_RegularLevelFrame(benchmark::State& state) {
    ReplayFrames(state, 0);
}
BENCHMARK(BM_RegularLevelFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kRecordedFrames * 3);

void BM_RegularLevelFrameGrowth(benchmark::State& state) {
    ReplayFrames(state, int(state.range(0)));
}
BENCHMARK(BM_RegularLevelFrameGrowth)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kRecordedFrames * 2);

// The calling thread's CPU time so far.
double ThreadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) * 1e-3;
}

void BM_RegularLevelFrameWithBot(benchmark::State& state) {
    auto app = MakeApp(true);
    double slowest = 0;
    double slowestCpu = 0;
    double total = 0;
    for (auto _ : state) {
        const double cpu0 = ThreadCpuMicros();
        const auto t0 = std::chrono::steady_clock::now();
        app->Frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        slowestCpu = std::max(slowestCpu, ThreadCpuMicros() - cpu0);
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        slowest = std::max(slowest, us);
        total += us;
    }
    // The frames in which the bot plans a flight are the slow ones.
    state.counters["slowestFrameUs"] = slowest;
    state.counters["slowestFrameCpuUs"] = slowestCpu;
    state.counters["realTimeX"] = double(state.iterations()) * kFrame * 1e6 / std::max(total, 1.0);
    state.counters["levelsWon"] = double(app->GetContainer()
                                             .TryResolve<IGameDataService>()
                                             ->PlayerProgressService()
                                             .TotalProgress());
}
// Ten minutes of play.
BENCHMARK(BM_RegularLevelFrameWithBot)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kRecordedFrames * 10);

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_EndlessTwoHundredRooms(benchmark::State& state) {
    constexpr int kRooms = 200;
    constexpr int kFramesPerRoom = 30;
    constexpr int kStretch = 20;
    for (auto _ : state) {
        auto app = MakeApp(false);
        GameManager& manager = *app->Game()->Manager();
        WorldControl& world = *app->Game()->World();
        app->Frame(kFrame);
        manager.PrepareSceneForEndless();
        // The bottle stays put while the run grows around it: the cost measured is the rooms'.
        app->Game()->Bottle()->Freeze();
        for (int f = 0; f < 60; ++f) {
            app->Frame(kFrame);
        }
        size_t mostRooms = 0;
        std::vector<double> stretchMicros, stretchMegabytes;
        double micros = 0;
        for (int room = 1; room <= kRooms; ++room) {
            world.EndlessTrigger();
            for (int f = 0; f < kFramesPerRoom; ++f) {
                const auto t0 = std::chrono::steady_clock::now();
                app->Frame(kFrame);
                micros +=
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count();
            }
            mostRooms = std::max(mostRooms, world.Rooms().size());
            if (room % kStretch == 0) {
                stretchMicros.push_back(micros / (kStretch * kFramesPerRoom));
                stretchMegabytes.push_back(ResidentMegabytes());
                micros = 0;
            }
        }
        state.counters["mostRoomsLive"] = double(mostRooms);
        state.counters["firstStretchFrameUs"] = stretchMicros.front();
        state.counters["lastStretchFrameUs"] = stretchMicros.back();
        state.counters["firstStretchRssMB"] = stretchMegabytes.front();
        state.counters["lastStretchRssMB"] = stretchMegabytes.back();
        state.counters["maxStretchFrameUs"] =
            *std::max_element(stretchMicros.begin(), stretchMicros.end());
    }
}
BENCHMARK(BM_EndlessTwoHundredRooms)->Unit(benchmark::kMillisecond)->Iterations(1);

// Building the next regular level through the game manager, as the main menu does after each
// level end: the room row, the physics of its colliders, the bottle's spawn. Target: < 5 ms.
void BM_PrepareRegularLevel(benchmark::State& state) {
    auto app = MakeApp(false);
    GameManager& manager = *app->Game()->Manager();
    app->Frame(kFrame);
    for (auto _ : state) {
        manager.PrepareScene();
        state.PauseTiming();
        app->Frame(kFrame);  // the old rooms are freed at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrepareRegularLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bh
