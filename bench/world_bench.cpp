// Cost of building a level: WorldControl::SetupScene of a regular level from the real room
// files (templates already read), with the physics world registering every collider, and the
// end-of-frame destruction of the previous level included. Target: under 5 ms.
// BM_BusiestRoomFrame/<world>: the engine frame (scene passes, physics sync and step) of the
// level with the most colliders among a world's first 40, a bottle-sized body kicked across
// its first room once a second; no UI and no game services.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/container.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "world/WorldControl.h"

namespace bh {
namespace {

void BM_SetupRegularScene(benchmark::State& state) {
    Engine engine(EngineOptions{.fixedFrameTime = true});
    Scene& scene = engine.GetScene();
    Container container(scene);
    scene.SetContainer(&container);
    Resources resources(Resources::DefaultRoot());
    container.BindInstance<Resources>(resources);
    PhysicsWorld physics(scene);
    engine.SetPhysics(&physics);
    auto& world = scene.CreateGameObject("World").AddComponent<WorldControl>();
    world.SetCurrentWorld(WorldType::House);
    world.SetCurrentWorldProgressLevel(static_cast<int>(state.range(0)));
    world.SetupScene();  // reads the files once
    engine.Tick();
    for (auto _ : state) {
        world.SetupScene();
        scene.FlushDestroyed();
        physics.SyncTransforms();
    }
    benchmark::DoNotOptimize(world.Rooms().data());
}
BENCHMARK(BM_SetupRegularScene)->Arg(0)->Arg(7)->Arg(30)->Unit(benchmark::kMicrosecond);

struct RoomBench {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Container container{engine.GetScene()};
    Resources resources{Resources::DefaultRoot()};
    PhysicsWorld physics{engine.GetScene()};
    WorldControl* world = nullptr;

    RoomBench() {
        Scene& scene = engine.GetScene();
        scene.SetContainer(&container);
        container.BindInstance<Resources>(resources);
        engine.SetPhysics(&physics);
        world = &scene.CreateGameObject("World").AddComponent<WorldControl>();
    }
    size_t Build(WorldType type, int level) {
        world->SetCurrentWorld(type);
        world->SetCurrentWorldProgressLevel(level);
        world->SetupScene();
        engine.Tick();
        return physics.ColliderCount();
    }
};

void BM_BusiestRoomFrame(benchmark::State& state) {
    const auto type = static_cast<WorldType>(state.range(0));
    RoomBench bench;
    int busiest = 0;
    size_t most = 0;
    for (int level = 0; level < 40; ++level) {
        if (size_t n = bench.Build(type, level); n > most) {
            most = n;
            busiest = level;
        }
    }
    most = bench.Build(type, busiest);
    Scene& scene = bench.engine.GetScene();
    GameObject& bottle = scene.CreateGameObject("BenchBottle");
    bottle.AddComponent<CylinderCollider>(0.12f, 0.6f);
    auto& rb = bottle.AddComponent<Rigidbody>(
        RigidbodyDef{.constraints = RigidbodyConstraints::FreezePositionZ |
                                    RigidbodyConstraints::FreezeRotationX |
                                    RigidbodyConstraints::FreezeRotationY});
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) {
            rb.SetPosition({0, 1.5f, 0});
            rb.SetRotation(Quaternion::Identity());
            rb.SetVelocity({2.615f, 11.138f, 0});
            rb.SetAngularVelocity({0, 0, -12.566f});
        }
        const auto t0 = std::chrono::steady_clock::now();
        bench.engine.Tick();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["level"] = busiest;
    state.counters["colliders"] = double(most);
}
BENCHMARK(BM_BusiestRoomFrame)
    ->Arg(int(WorldType::House))
    ->Arg(int(WorldType::Park))
    ->Arg(int(WorldType::NYC))
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(3600);

}  // namespace
}  // namespace bh
