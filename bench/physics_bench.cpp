// Cost of the physics step in a furnished room: about 40 static boxes and one bottle-like body
// kicked across them, 60 steps (one second of play) per iteration.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace bh {
namespace {

void BM_PhysicsRoomSecond(benchmark::State& state) {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();
    PhysicsWorld world(scene);
    for (int i = 0; i < 40; ++i) {
        GameObject& box = scene.CreateGameObject("Furniture");
        // Boxes 0 to 19 form a floor row, their 1.5 spacing equal to their width. The rest are
        // thin boxes above it at heights 0.4, 1.0 or 1.6: i = 21 gives x = 1.5, y = 0.4.
        float x = float(i % 20) * 1.5f;
        float y = i < 20 ? -0.5f : 0.4f + float(i % 3) * 0.6f;
        box.transform().SetPosition({x, y, 0});
        box.AddComponent<BoxCollider>(Vector3{i < 20 ? 1.5f : 0.8f, i < 20 ? 1.0f : 0.1f, 1});
    }
    GameObject& bottle = scene.CreateGameObject("Bottle");
    bottle.AddComponent<CylinderCollider>(0.12f, 0.6f);
    // Built-in gravity is off because the step loop applies its own downward acceleration; with
    // both, the pulls would add up. The constraints leave movement in x and y and rotation about
    // z.
    auto& rb = bottle.AddComponent<Rigidbody>(
        RigidbodyDef{.useGravity = false,
                     .constraints = RigidbodyConstraints::FreezePositionZ |
                                    RigidbodyConstraints::FreezeRotationX |
                                    RigidbodyConstraints::FreezeRotationY});
    for (auto _ : state) {
        // Resets pose and velocities untimed, so each iteration measures the same flight instead
        // of continuing from where the last one ended.
        state.PauseTiming();
        rb.SetPosition({0, 0.35f, 0});
        rb.SetRotation(Quaternion::Identity());
        rb.SetVelocity({2.615f, 11.138f, 0});
        rb.SetAngularVelocity({0, 0, -12.566f});
        state.ResumeTiming();
        for (int step = 0; step < 60; ++step) {
            rb.AddForce({0, -25.082f, 0}, ForceMode::Acceleration);
            world.Step(1.0f / 60.0f);
            world.DispatchContacts();
        }
        benchmark::DoNotOptimize(bottle.transform().Position());
    }
    // Counts steps, not iterations, so the reported item rate is physics steps per second.
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_PhysicsRoomSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bh
