// Frame cost of the engine loop itself.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace bh {
namespace {

class Idle : public Component {
  public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// One headless frame with 1,000 started components whose Update does nothing.
void BM_EngineFrameIdleComponents(benchmark::State& state) {
    Engine engine(EngineOptions{.fixedFrameTime = true});
    Scene& scene = engine.GetScene();
    const int count = int(state.range(0));
    for (int i = 0; i < count / 10; ++i) {
        GameObject& parent = scene.CreateGameObject("Group");
        for (int k = 0; k < 10; ++k) {
            scene.CreateGameObject("Item", &parent.transform()).AddComponent<Idle>();
        }
    }
    engine.Tick();  // runs the Starts
    for (auto _ : state) {
        engine.Tick();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineFrameIdleComponents)->Arg(1000);

}  // namespace
}  // namespace bh
