// Frame cost of the busiest hand-made room of each world (the one with the most room objects:
// props, movers, carriers) against the plainest one, headless through the whole game, with the
// bottle standing at the spawn point while the room's objects run; and the cost of building
// that level. Targets: a busy room's frame within 1.5x of the plain room's, its build < 2 ms.
//  - BM_RoomObjectsFrame/<world>: 0 the plainest House room, 1 House, 2 Park, 3 NYC (busiest).
//  - BM_RoomObjectsBuild/<world>: the same rooms' level build (rooms, colliders, objects).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "gameplay/BottleControl.h"
#include "world/RoomLibrary.h"
#include "world/WorldControl.h"

namespace bh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct BusyRoom {
    WorldType world = WorldType::House;
    int index = 0;
    std::string name;
    size_t objects = 0;
};

// The regular room of `world` with the most (busiest) or the fewest room objects.
BusyRoom PickRoom(GameApp& app, WorldType world, bool busiest) {
    WorldControl& control = *app.Game()->World();
    control.SetCurrentWorld(world);
    auto* library = app.GetContainer().TryResolve<RoomLibrary>();
    BusyRoom best;
    best.world = world;
    const RoomsList* rooms = control.RegularRooms();
    for (int i = 0; rooms && library && i < int(rooms->prefabs.size()); ++i) {
        std::vector<std::string> errors;
        auto room = library->Read(rooms->prefabs[size_t(i)], errors);
        if (!room) {
            continue;
        }
        const size_t n = room->objects.size();
        if (best.name.empty() || (busiest ? n > best.objects : n < best.objects)) {
            best = {world, i, rooms->prefabs[size_t(i)], n};
        }
    }
    return best;
}

std::unique_ptr<GameApp> MakeApp() {
    AppOptions options;
    options.headless = true;
    options.seed = 11;
    auto app = std::make_unique<GameApp>(options, std::make_unique<TestClock>());
    if (!app->Init().empty()) {
        return nullptr;
    }
    app->Frame(kFrame);
    return app;
}

BusyRoom Build(GameApp& app, int which) {
    const WorldType worlds[] = {WorldType::House, WorldType::House, WorldType::Park,
                                WorldType::NYC};
    BusyRoom room = PickRoom(app, worlds[which], which != 0);
    WorldControl& world = *app.Game()->World();
    world.SetCurrentWorld(room.world);
    world.SetCurrentWorldProgressLevel(room.index);
    world.SetupRegularScene();
    return room;
}

void BM_RoomObjectsFrame(benchmark::State& state) {
    auto app = MakeApp();
    const BusyRoom room = Build(*app, int(state.range(0)));
    BottleControl& bottle = *app->Game()->Bottle();
    bottle.SpawnAtPosition(app->Game()->World()->SpawnPoint());
    for (int f = 0; f < 120; ++f) {
        app->Frame(kFrame);  // the rooms are dressed, the objects start
    }
    for (auto _ : state) {
        app->Frame(kFrame);
    }
    state.SetLabel(room.name);
    state.counters["roomObjects"] = double(room.objects);
}
BENCHMARK(BM_RoomObjectsFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->Iterations(1800);

void BM_RoomObjectsBuild(benchmark::State& state) {
    auto app = MakeApp();
    BusyRoom room = Build(*app, int(state.range(0)));  // reads the files once
    app->Frame(kFrame);
    WorldControl& world = *app->Game()->World();
    for (auto _ : state) {
        world.SetupRegularScene();
        state.PauseTiming();
        app->Frame(kFrame);  // the old rooms are freed at the end of the frame
        state.ResumeTiming();
    }
    state.SetLabel(room.name);
}
BENCHMARK(BM_RoomObjectsBuild)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bh
