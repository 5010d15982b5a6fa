#include "platform/async.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace bh {
namespace {
Task<int> Two() {
    co_await NextFrame();
    co_return 2;
}
Task<> Outer(int* out) {
    *out = co_await Two();
}
TEST(AsyncSmoke, Compiles) {
    CoroutineScheduler s;
    Time t;
    int v = 0;
    s.StartProcessWide(Outer(&v));
    t.frameCount = 1;
    s.Tick(t);
    t.frameCount = 2;
    s.Tick(t);
    EXPECT_EQ(v, 2);
}
}  // namespace
}  // namespace bh
