/*
 * Checks how an Event behaves when its handlers add, remove or destroy things in the middle of a
 * dispatch, and whether quaternions give the expected rotations. The event tests gather calls in a
 * list or counter and compare it after an Invoke. The quaternion tests allow a tolerance for
 * ordinary angles, but compare raw bits where a turn by zero takes a shortcut.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/math.h"

namespace bh {
namespace {

TEST(EventTest, HandlersAddedOrRemovedDuringDispatch) {
    Event<int> e;
    std::vector<std::string> calls;
    Connection second;
    Connection late;
    auto first = e.Add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        second.Disconnect();  // removed before it is reached: not called
        // Added while Invoke(1) is running, so Invoke(2) is the first to call it.
        late = e.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = e.Add([&](int v) { calls.push_back("second" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
    first.Disconnect();
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
    EXPECT_TRUE(e.HasListeners());
    late.Disconnect();
    EXPECT_FALSE(e.HasListeners());
}

TEST(EventTest, ScopedConnectionDropsHandler) {
    Event<> e;
    int n = 0;
    {
        ScopedConnection c = e.Add([&] { ++n; });
        e.Invoke();
    }
    e.Invoke();
    EXPECT_EQ(n, 1);
}

TEST(EventTest, HandlerMayDestroyTheEvent) {
    auto e = std::make_unique<Event<>>();
    int n = 0;
    // The event dies during its own Invoke, yet the next handler must still run, so the dispatch
    // has to keep the handlers alive without the event.
    e->AddForever([&] { e.reset(); });
    e->AddForever([&] { ++n; });
    e->Invoke();
    EXPECT_EQ(n, 1);

    // A lone handler (held without a list) may destroy the event and still use what it holds.
    auto lone = std::make_unique<Event<>>();
    auto state = std::make_shared<int>(0);
    // The captured copy of state lives inside the handler, so the increment after the reset works
    // only if the handler outlives the event.
    lone->AddForever([&lone, state] {
        lone.reset();
        ++*state;
    });
    lone->Invoke();
    EXPECT_EQ(*state, 1);
}

TEST(EventTest, ALoneHandlerAddingAnotherOnlyReachesItNextTime) {
    Event<> e;
    std::vector<std::string> calls;
    Connection added;
    Connection first = e.Add([&] {
        calls.push_back("first");
        // Limits the test to one added handler, since the Disconnect below reaches only the
        // connection stored last.
        if (!added.Connected()) {
            added = e.Add([&] { calls.push_back("added"); });
        }
    });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
    first.Disconnect();
    added.Disconnect();
    e.Invoke();
    EXPECT_EQ(calls.size(), 3u);
}

TEST(MathTest, EulerRoundTrip) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    Vector3 e = q.EulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    // A quarter turn about z carries (1, 0, 0) to (0, 1, 0), which pins down both the unit,
    // degrees, and the direction of turning.
    Vector3 r = Quaternion::Euler(0, 0, 90) * Vector3::Right();
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
}

// A rotation by no angle skips sin and cos, yet is bit for bit what they give, signed zeros
// included (a zero's sign reaches later products, and through atan2 the angles read back).
TEST(MathTest, AngleAxisOfNoAngleIsExactlyWhatSinAndCosGive) {
    // Bit patterns are compared because == treats 0.0 and -0.0 as equal.
    const auto bits = [](const Quaternion& q) {
        return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                       std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    };
    const auto bySinCos = [](float degrees, const Vector3& axis) {
        Vector3 n = axis.Normalized();
        float half = degrees * Mathf::Deg2Rad * 0.5f;
        volatile float h = half;  // computed at run time, as the library does
        float s = std::sin(h);
        return Quaternion{n.x * s, n.y * s, n.z * s, std::cos(h)};
    };
    for (float degrees : {0.0f, -0.0f}) {
        // The axis signs matter: 0 degrees about (-1, 0, 0) gives x = -1 * 0 = -0.0, and -0.0
        // degrees gives +0.0.
        for (const Vector3& axis : {Vector3::Up(), Vector3{-1, 0, 0}, Vector3{0.3f, -0.4f, 0.5f}}) {
            EXPECT_EQ(bits(Quaternion::AngleAxis(degrees, axis)), bits(bySinCos(degrees, axis)))
                << degrees << " about " << axis.x << "," << axis.y << "," << axis.z;
        }
    }
    // Each case has two zero angles, so two of the three factors are turns by nothing. The factors
    // are multiplied in the order y, x, z, which Euler must match.
    for (const Vector3& e : {Vector3{0, 0, -7.5f}, Vector3{-0.0f, 0, 30}, Vector3{12, -0.0f, 0}}) {
        Quaternion full = bySinCos(e.y, Vector3::Up()) * bySinCos(e.x, Vector3::Right()) *
                          bySinCos(e.z, Vector3::Forward());
        EXPECT_EQ(bits(Quaternion::Euler(e)), bits(full));
    }
}

}  // namespace
}  // namespace bh
