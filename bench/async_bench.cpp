// Frame cost of the asynchronous machinery: 100 running tweens and 100 waiting coroutines.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/async.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace bh {
namespace {

// The coroutine keeps a copy of the pointer, not of the flag, so the flag must outlive the waiting
// task.
Task<> WaitForever(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
}

void BM_HundredTweensAndHundredWaitingTasks(benchmark::State& state) {
    TweenManager tweens;
    CoroutineScheduler scheduler;
    // Sized once and never grown, because the tween lambdas below hold references to its elements,
    // which a reallocation would leave dangling.
    std::vector<float> values(100, 0.0f);
    for (float& v : values) {
        tweens
            .Value<float>(
                Owner::ProcessWide(), [&v] { return v; }, [&v](float x) { v = x; }, 1, 1)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    // Never set to true, so no wait completes and each timed frame still polls the full hundred.
    bool flag = false;
    for (int i = 0; i < 100; ++i) {
        scheduler.StartProcessWide(WaitForever(&flag));
    }
    Time time;
    time.deltaTime = time.unscaledDeltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        ++time.frameCount;
        scheduler.Tick(time);
        tweens.Tick(time);
    }
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_HundredTweensAndHundredWaitingTasks);

}  // namespace
}  // namespace bh
