// Cost of building a level: WorldControl::SetupScene of a regular level from the real room
// files (templates already read), with the physics world registering every collider, and the
// end-of-frame destruction of the previous level included. Target: under 5 ms.
#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace bh
