/*
 * Checks that work handed to the hub with a delay in frames runs at that very frame, on the thread
 * it was asked for, and not at all once the hub is gone. The tests tick an engine by hand, and
 * most callbacks write a label and frame number, such as "sdk@3", which shows both time and order.
 * Some ask for more work from inside a delivery. The hub is declared after its engine, so it is
 * destroyed first.
 */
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
    // Both first deliveries were due at frame 3 and ran in the order asked. At frame 4 the posted
    // work comes before "again", which was due at 3 + 1.
    EXPECT_EQ(log, (std::vector<std::string>{"sdk@3", "main@3", "posted@4", "again@4"}));
    EXPECT_EQ(hub.PendingCount(), 0u);
}

// Frames with nothing due are skipped cheaply; whatever is asked for later, sooner than what
// waits already, or from inside a delivery (either thread), still runs at its own frame.
TEST(SimHubTest, EveryDeliveryRunsAtItsFrameWhateverWasPendingBefore) {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    SimHub hub(engine, nullptr);
    std::vector<std::string> log;
    auto note = [&](const std::string& what) {
        // `what` is captured by value, as the parameter is gone by the time the delivery runs.
        return [&log, &engine, what] {
            log.push_back(what + "@" + std::to_string(engine.GetTime().frameCount));
        };
    };
    hub.OnMainThreadAfter(6, note("late"));
    hub.OnMainThreadAfter(2, [&] {
        note("soon")();
        hub.OnMainThreadAfter(1, note("fromMain"));
        hub.OnSdkThreadAfter(3, note("fromMainOnSdk"));
    });
    hub.OnSdkThreadAfter(4, [&] {
        note("sdk")();
        hub.OnMainThreadAfter(1, note("fromSdk"));
    });
    for (int i = 0; i < 9; ++i) {
        engine.Tick();
        // The hub is empty after "late" at frame 6; work asked for at 7 with a delay of 1 must
        // still run at 8.
        if (engine.GetTime().frameCount == 7) {
            hub.OnMainThreadAfter(1, note("afterIdle"));
        }
    }
    EXPECT_EQ(log, (std::vector<std::string>{"soon@2", "fromMain@3", "sdk@4", "fromMainOnSdk@5",
                                             "fromSdk@5", "late@6", "afterIdle@8"}));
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
    // The hub went after frame 1 and its delivery was due at frame 2, which these ticks pass.
    for (int i = 0; i < 4; ++i) {
        engine.Tick();
    }
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace bh
