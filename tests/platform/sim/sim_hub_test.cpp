#include "platform/sim/sim_hub.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine.h"

namespace bh {
namespace {

TEST(SimHubTest, DeliveriesRunAtTheirFrameOnTheSdkThreadInOrder) {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    SimHub hub(engine, nullptr);
    std::vector<std::string> log;
    std::thread::id mainId = std::this_thread::get_id();
    hub.OnSdkThreadAfter(3, [&] {
        log.push_back("sdk@" + std::to_string(engine.GetTime().frameCount));
        EXPECT_NE(std::this_thread::get_id(), mainId);
        EXPECT_TRUE(hub.OnSdkThread());
        // Work for the game goes through the main-thread queue: next frame.
        engine.MainThread().Post(
            [&] { log.push_back("posted@" + std::to_string(engine.GetTime().frameCount)); });
        // An SDK callback may ask the SDK again.
        hub.OnSdkThreadAfter(
            1, [&] { log.push_back("again@" + std::to_string(engine.GetTime().frameCount)); });
    });
    hub.OnMainThreadAfter(3, [&] {
        log.push_back("main@" + std::to_string(engine.GetTime().frameCount));
        EXPECT_EQ(std::this_thread::get_id(), mainId);
    });
    for (int i = 0; i < 6; ++i) {
        engine.Tick();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"sdk@3", "main@3", "posted@4", "again@4"}));
    EXPECT_EQ(hub.PendingCount(), 0u);
}

TEST(SimHubTest, DestroyingTheHubDropsWhatIsPending) {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    bool ran = false;
    {
        SimHub hub(engine, nullptr);
        hub.OnSdkThreadAfter(2, [&] { ran = true; });
        engine.Tick();
    }
    for (int i = 0; i < 4; ++i) {
        engine.Tick();
    }
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace bh
