/*
 * Tests the coroutine scheduler, first alone and then through the engine. In the first part a
 * fixture advances a made-up clock and ticks the scheduler by hand; coroutines write marks with
 * the frame number into a log, which is compared with the exact frames expected. Cancellation is
 * checked with a local object that counts its destruction and a flag that would be set if the
 * coroutine went on. The last part uses a scene harness to check that a component's routines end
 * with its activity or life, while other tasks it owns follow their own rule.
 */
#include "platform/async.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/probe.h"
#include "platform/scene.h"

namespace bh {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Drives a scheduler by hand at a fixed dt. BeginFrame is the start of an engine frame
// (input, Update), RunTick its phase 5; Step does both.
class AsyncTest : public ::testing::Test {
  protected:
    AsyncTest() { Reset(); }
    // Gives each table row a fresh scheduler and a clock back at frame 0. The old scheduler goes
    // first, together with any coroutine still suspended in it, such as a scaled delay at
    // timeScale 0 that never ends.
    void Reset(float timeScale = 1) {
        scheduler.reset();
        scheduler.emplace();
        time = {};
        time.timeScale = timeScale;
        scheduler->SetTimeSource(&time);
        log.clear();
    }
    // The first call makes frame 1. Only deltaTime and time follow timeScale; unscaled and real
    // time advance by kDt in any case, so even realtime waits are exact here and do not depend on
    // the machine's clock.
    void BeginFrame() {
        ++time.frameCount;
        time.unscaledDeltaTime = kDt;
        time.deltaTime = kDt * time.timeScale;
        time.time += time.deltaTime;
        time.unscaledTime += kDt;
        time.realtimeSinceStartup += kDt;
    }
    void RunTick() { scheduler->Tick(time); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            BeginFrame();
            RunTick();
        }
    }
    // A stand-in for a scene object: the scheduler only looks at its control block.
    std::shared_ptr<detail::ObjectControl> MakeOwner() {
        auto c = std::make_shared<detail::ObjectControl>();
        // A non-null object with destroyPending left unset is what counts as alive. Tests end the
        // owner by changing one of the two.
        c->object = &stub;
        return c;
    }

    // Any live object will do as the control block's object.
    struct Stub : Object {};
    Stub stub;
    Time time;
    // Declared after stub and time, so it is destroyed before them: it was given the address of
    // time, and owners' control blocks point to stub.
    std::optional<CoroutineScheduler> scheduler;
    std::vector<std::string> log;
};

void Mark(std::vector<std::string>* log, const Time* time, const std::string& what) {
    log->push_back(what + "@" + std::to_string(time->frameCount));
}

// Records its destruction, to show that a cancelled frame's locals are destroyed.
struct Witness {
    explicit Witness(int* counter) : destroyed(counter) {}
    ~Witness() { ++*destroyed; }
    int* destroyed;
};

// Coroutine parameters are copied into the frame, but here they are pointers, so the log and the
// clock must outlive the task. The fixture's members do.
Task<> FrameWaits(std::vector<std::string>* log, const Time* time) {
    Mark(log, time, "start");
    co_await NextFrame();
    Mark(log, time, "next");
    co_await Frames(3);
    Mark(log, time, "frames3");
    co_await Delay(0);
    Mark(log, time, "delay0");
    co_await Frames(0);
    Mark(log, time, "frames0");
}

TEST_F(AsyncTest, FrameWaitsCountWholeFramesFromTheAwait) {
    Step();
    BeginFrame();  // frame 2: started from Update, its first step runs at once
    scheduler->StartProcessWide(FrameWaits(&log, &time));
    RunTick();
    Step(6);
    // Frames(3) awaited in frame 3 ends in frame 6. Delay(0) still costs a frame and ends in 7,
    // while Frames(0) does not suspend at all, hence two marks in frame 7.
    EXPECT_EQ(
        log, (std::vector<std::string>{"start@2", "next@3", "frames3@6", "delay0@7", "frames0@7"}));
    EXPECT_EQ(scheduler->RunningCount(), 0u);
}

TEST_F(AsyncTest, NextFrameAfterThisFramesTickStillMeansTheNextFrame) {
    struct Row {
        bool withTimeSource;
        bool afterTick;  // started after phase 5 (tween callback, LateUpdate)
        std::string expected;
    };
    const Row rows[] = {
        {true, false, "next@3"},
        {true, true, "next@3"},
        {false, false, "next@3"},
        // Without the engine's time the scheduler cannot tell; it errs towards late.
        {false, true, "next@4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.withTimeSource << row.afterTick);
        Reset();
        if (!row.withTimeSource) {
            // Tick still receives the time as its argument. What is lost is the means to see,
            // between ticks, which frame a new task starts in.
            scheduler->SetTimeSource(nullptr);
        }
        Step();
        if (row.afterTick) {
            Step();  // frame 2's tick has run
        } else {
            BeginFrame();  // frame 2, before its tick
        }
        // The lambda captures nothing and takes parameters instead. Captures live in the lambda
        // object, a temporary that is gone after this statement, and a coroutine resumed later
        // would read them after their end; parameters are kept in its frame.
        scheduler->StartProcessWide([](std::vector<std::string>* l, const Time* t) -> Task<> {
            co_await NextFrame();
            Mark(l, t, "next");
        }(&log, &time));
        if (!row.afterTick) {
            RunTick();
        }
        Step(3);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), row.expected);
    }
}

Task<> DelayThenMark(std::vector<std::string>* log, const Time* time, double seconds,
                     TimeKind kind) {
    co_await Delay(seconds, kind);
    Mark(log, time, "done");
}

// The frame in which the task starts adds nothing to the delay. At timeScale 0.5 a frame adds
// 1/120 s of scaled time, so 0.1 s takes twelve frames after frame 1 and ends in 13. A delay of
// zero ends in frame 2 for scaled and real time alike.
TEST_F(AsyncTest, DelaysInScaledUnscaledAndRealTime) {
    struct Row {
        float timeScale;
        TimeKind kind;
        double seconds;
        std::vector<std::string> expected;
    };
    // Started in frame 1 (before its tick); 0.1 s is six frames of 1/60 s.
    const Row rows[] = {
        {1.0f, TimeKind::Scaled, 0.1, {"done@7"}},
        {0.5f, TimeKind::Scaled, 0.1, {"done@13"}},
        {0.5f, TimeKind::Unscaled, 0.1, {"done@7"}},
        {0.0f, TimeKind::Scaled, 0.1, {}},  // paused time never gets there
        {0.0f, TimeKind::Unscaled, 0.1, {"done@7"}},
        {0.0f, TimeKind::Realtime, 0.1, {"done@7"}},
        {1.0f, TimeKind::Scaled, 0.0, {"done@2"}},
        {1.0f, TimeKind::Realtime, 0.0, {"done@2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "timeScale " << row.timeScale << " kind "
                                        << int(row.kind) << " seconds " << row.seconds);
        Reset(row.timeScale);
        BeginFrame();
        scheduler->StartProcessWide(DelayThenMark(&log, &time, row.seconds, row.kind));
        RunTick();
        Step(30);
        EXPECT_EQ(log, row.expected);
        // A row that expects no mark must still have its task waiting, not dropped.
        EXPECT_EQ(scheduler->RunningCount(), row.expected.empty() ? 1u : 0u);
    }
}

Task<> WaitWithTimeout(std::vector<std::string>* log, const Time* time, const bool* flag,
                       double timeout) {
    // The result is true if the condition held and false if the time ran out.
    bool held = co_await WaitUntil([flag] { return *flag; }, timeout);
    Mark(log, time, held ? "held" : "timeout");
}

TEST_F(AsyncTest, WaitUntilChecksOncePerFrameAndTimesOut) {
    struct Row {
        int setAtFrame;  // 0: never; -1: already true at the await
        double timeout;
        std::string expected;
    };
    const Row rows[] = {
        {-1, 1.0, "held@1"},    // true at the await: no suspension
        {4, 1.0, "held@4"},     // set in frame 4's Update, seen by its tick
        {0, 0.1, "timeout@7"},  // six frames of 1/60 s
        {7, 0.1, "held@7"},     // condition and time-out in the same frame: the condition wins
        {0, 0.0, "timeout@2"},  // a zero time-out still waits for the next frame's check
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.setAtFrame << " " << row.timeout);
        Reset();
        // The task keeps a pointer to this local, so it has to finish within the row. The latest
        // expected end is frame 7, well before the loop stops at 20.
        bool flag = row.setAtFrame < 0;
        BeginFrame();
        scheduler->StartProcessWide(WaitWithTimeout(&log, &time, &flag, row.timeout));
        RunTick();
        for (int f = 2; f <= 20; ++f) {
            BeginFrame();
            // The flag changes between the start of the frame and the tick, as it would if game
            // code set it in Update.
            if (f == row.setAtFrame) {
                flag = true;
            }
            RunTick();
        }
        EXPECT_EQ(log, (std::vector<std::string>{row.expected}));
    }
}

TEST_F(AsyncTest, WaitUntilWithoutTimeoutWaitsAsLongAsItTakes) {
    int checks = 0;
    bool flag = false;
    scheduler->StartProcessWide(
        [](int* c, bool* f, std::vector<std::string>* l, const Time* t) -> Task<> {
            co_await WaitUntil([c, f] {
                ++*c;
                return *f;
            });
            Mark(l, t, "held");
        }(&checks, &flag, &log, &time));
    EXPECT_EQ(checks, 1);  // at the await
    // The task started before any tick, so frame 1's tick counts as its starting frame and makes
    // no check. Frames 2 to 100 add 99 checks to the one made at the await.
    Step(100);
    EXPECT_EQ(checks, 100);  // then once per frame
    flag = true;
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"held@101"}));
}

Task<int> AddLater(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

Task<> AwaitsValues(std::vector<std::string>* log, const Time* time) {
    int sum = co_await AddLater(1, 2);
    sum += co_await AddLater(sum, 4);
    Mark(log, time, "sum" + std::to_string(sum));
}

TEST_F(AsyncTest, AwaitedTasksRunInsideTheirAwaiterAndGiveTheirResult) {
    scheduler->StartProcessWide(AwaitsValues(&log, &time));
    Step(3);
    // The first child returns 3 in frame 2. The awaiter goes on in that same tick and starts the
    // second child, which returns 3 + 4 = 7 in frame 3, so the sum is 10. Handing over a result
    // costs no extra frame.
    EXPECT_EQ(log, (std::vector<std::string>{"sum10@3"}));
}

// The delay lasts 60 frames. Tests that cancel this task then step 100 frames, so a task that was
// wrongly kept would have set resumed by then.
Task<> HoldsWitness(int* destroyed, bool* resumed) {
    Witness w(destroyed);
    co_await Delay(1.0);
    *resumed = true;
}

// Both this frame and the awaited one hold a Witness on the same counter, so a complete
// cancellation raises it by 2.
Task<> NestedHoldsWitness(int* destroyed, bool* resumed) {
    Witness outer(destroyed);
    co_await HoldsWitness(destroyed, resumed);
    *resumed = true;
}

TEST_F(AsyncTest, OwnerDeathCancelsWithoutResumingAndDestroysLocals) {
    struct Row {
        const char* name;
        bool freeInsteadOfPending;
    };
    for (const Row& row : {Row{"destroy pending", false}, Row{"freed", true}}) {
        SCOPED_TRACE(row.name);
        Reset();
        auto owner = MakeOwner();
        int destroyed = 0;
        bool resumed = false;
        auto handle = scheduler->Start(owner, NestedHoldsWitness(&destroyed, &resumed));
        Step(10);
        EXPECT_TRUE(handle.IsRunning());
        // An owner can end in two ways: its object is already gone and the test's reference to the
        // control block dropped, or the object still exists but is marked for destruction. The
        // scheduler must treat both as dead.
        if (row.freeInsteadOfPending) {
            owner->object = nullptr;
            owner.reset();
        } else {
            owner->destroyPending = true;
        }
        EXPECT_EQ(destroyed, 0);  // lazily, at the next tick
        Step(100);
        EXPECT_FALSE(resumed);
        EXPECT_EQ(destroyed, 2);  // both frames' locals
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(scheduler->RunningCount(), 0u);
    }
}

TEST_F(AsyncTest, DeadOwnerNeverStarts) {
    struct Case {
        const char* what;
        std::shared_ptr<detail::ObjectControl> owner;
    };
    auto pending = MakeOwner();
    pending->destroyPending = true;
    auto gone = MakeOwner();
    gone->object = nullptr;
    const Case cases[] = {
        {"being destroyed", pending}, {"destroyed", gone}, {"no control at all", nullptr}};
    for (const Case& c : cases) {
        int destroyed = 0;
        bool resumed = false;
        Owner owner(c.owner);
        EXPECT_FALSE(owner.Alive()) << c.what;
        // An empty control pointer must not be taken for the process-wide owner, or a task meant
        // for a dead object would run with nothing to end it.
        EXPECT_FALSE(owner.IsProcessWide()) << c.what;
        auto handle = scheduler->Start(owner, HoldsWitness(&destroyed, &resumed));
        EXPECT_FALSE(handle.IsRunning()) << c.what;
        EXPECT_EQ(destroyed, 0) << c.what;  // the body never ran, so its local never existed
        EXPECT_EQ(scheduler->RunningCount(), 0u) << c.what;
    }
}

TEST_F(AsyncTest, StopDestroysTheFrameAtOnceAndStaleHandlesAreNoOps) {
    int destroyed = 0;
    bool resumed = false;
    auto handle = scheduler->StartProcessWide(HoldsWitness(&destroyed, &resumed));
    auto copy = handle;
    Step();
    handle.Stop();
    // No tick has run since Stop, so the frame was destroyed inside the call. This differs from
    // the death of an owner, which takes effect at the next tick.
    EXPECT_EQ(destroyed, 1);
    copy.Stop();  // already stopped
    RoutineHandle().Stop();
    Step(100);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(destroyed, 1);
}

Task<> StopsItself(RoutineHandle* self, int* destroyed, std::vector<std::string>* log,
                   const Time* time) {
    Witness w(destroyed);
    co_await NextFrame();
    // A coroutine may only be destroyed while it is suspended, so Stop cannot free the frame it is
    // called from. The body goes on, and the Witness dies once the next co_await is reached.
    self->Stop();
    Mark(log, time, "after stop");  // runs on to the next suspension
    co_await NextFrame();
    Mark(log, time, "never");
}

TEST_F(AsyncTest, StopFromInsideEndsAtTheNextSuspension) {
    int destroyed = 0;
    RoutineHandle self;
    // The handle is assigned only after StartProcessWide returns. That is early enough, because
    // the first step suspends at NextFrame and the body reads self in frame 2.
    RoutineHandle copy = self =
        scheduler->StartProcessWide(StopsItself(&self, &destroyed, &log, &time));
    Step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"after stop@2"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(copy.IsRunning());
}

TEST_F(AsyncTest, StopFromAnotherTaskOrATimerCallback) {
    int destroyed = 0;
    bool resumed = false;
    RoutineHandle victim = scheduler->StartProcessWide(HoldsWitness(&destroyed, &resumed));
    // The callback runs inside a tick, so this also covers stopping one task while the scheduler
    // is working through its frame.
    scheduler->Timer(Owner::ProcessWide(), 0.05, [&] { victim.Stop(); });
    Step(3);  // started before frame 1's tick: counts from frame 2 on
    EXPECT_EQ(destroyed, 0);
    Step(1);  // 0.05 s: three frames
    EXPECT_EQ(destroyed, 1);
    Step(100);
    EXPECT_FALSE(resumed);
}

TEST_F(AsyncTest, TimersFireOnceUnlessDisposedOrTheirOwnerDies) {
    auto owner = MakeOwner();
    int fired = 0;
    int disposedFired = 0;
    int orphanFired = 0;
    scheduler->Timer(Owner::ProcessWide(), 0.1, [&] { ++fired; });
    auto disposed = scheduler->Timer(Owner::ProcessWide(), 0.1, [&] { ++disposedFired; });
    scheduler->Timer(owner, 0.1, [&] { ++orphanFired; });
    Step(3);
    // Both the disposal and the owner's end come in frame 3, before the timers are due in frame 7,
    // so neither callback may run.
    disposed.Dispose();
    owner->destroyPending = true;
    Step(3);
    EXPECT_EQ(fired, 0);
    Step(1);  // frame 7: six frames counted from frame 2 on
    EXPECT_EQ(fired, 1);
    Step(100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(disposedFired, 0);
    EXPECT_EQ(orphanFired, 0);
}

Task<> Throws(std::vector<std::string>* log, const Time* time) {
    // Waiting first makes the exception leave the coroutine during a tick and not during the call
    // that starts it.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Task<> CatchesFromChild(std::vector<std::string>* log, const Time* time) {
    try {
        co_await Throws(log, time);
    } catch (const std::runtime_error& e) {
        Mark(log, time, std::string("caught ") + e.what());
    }
}

// Captures the error log for the scope of a test.
class ErrorCapture {
  public:
    // SetSink returns the sink it replaces, which is kept for the destructor to put back. The new
    // sink captures this, so it must not stay installed after the object's end. The member errors
    // is declared before previous_ and is therefore constructed before messages can arrive. Levels
    // other than Error are dropped while the capture lasts.
    ErrorCapture()
        : previous_(Log::SetSink([this](LogLevel level, std::string_view message) {
              if (level == LogLevel::Error) {
                  errors.emplace_back(message);
              }
          })) {}
    ~ErrorCapture() { Log::SetSink(std::move(previous_)); }
    std::vector<std::string> errors;

  private:
    Log::Sink previous_;
};

TEST_F(AsyncTest, ExceptionsAreLoggedAndEndTheTaskOrReachTheAwaiter) {
    ErrorCapture capture;
    auto failing = scheduler->StartProcessWide(Throws(&log, &time));
    scheduler->StartProcessWide(CatchesFromChild(&log, &time));
    scheduler->StartProcessWide([](std::vector<std::string>* l, const Time* t) -> Task<> {
        try {
            // WaitUntil makes its first check at the await, so this throws during the start,
            // before any frame has begun: the mark carries frame 0.
            co_await WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
        } catch (const std::runtime_error& e) {
            Mark(l, t, std::string("caught ") + e.what());
        }
    }(&log, &time));
    Step(3);
    // Just the exception that nobody caught is logged. The other two reach a catch block in a
    // coroutine and leave no error.
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_NE(capture.errors[0].find("boom"), std::string::npos);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"caught bad condition@0", "caught boom@2"}));
    EXPECT_EQ(scheduler->RunningCount(), 0u);
}

TEST_F(AsyncTest, TasksStartedDuringATickRunTheirFirstStepAndWaitForTheNextFrame) {
    scheduler->StartProcessWide(
        [](CoroutineScheduler* s, std::vector<std::string>* l, const Time* t) -> Task<> {
            co_await NextFrame();
            s->StartProcessWide(FrameWaits(l, t));
        }(&*scheduler, &log, &time));
    Step(3);
    // FrameWaits takes its first step within the tick of frame 2, but its NextFrame does not end
    // in that same tick. It is still waiting in Frames(3) when Reset below destroys it.
    EXPECT_EQ(log, (std::vector<std::string>{"start@2", "next@3"}));

    // A task that starts many while it runs (the scheduler's list grows and moves under it) goes
    // on as itself; what it started waits for the next frame; a task after it still runs.
    Reset();
    scheduler->StartProcessWide(
        [](CoroutineScheduler* s, std::vector<std::string>* l, const Time* t) -> Task<> {
            co_await NextFrame();
            for (int i = 0; i < 64; ++i) {
                s->StartProcessWide(
                    [](std::vector<std::string>* out, const Time* now, int index) -> Task<> {
                        co_await NextFrame();
                        // The first and last of the 64 are enough to show that the whole batch
                        // ran, and in order.
                        if (index == 0 || index == 63) {
                            Mark(out, now, "started " + std::to_string(index));
                        }
                    }(l, t, i));
            }
            Mark(l, t, "starter");
            co_await NextFrame();
            Mark(l, t, "starter again");
        }(&*scheduler, &log, &time));
    scheduler->StartProcessWide([](std::vector<std::string>* l, const Time* t) -> Task<> {
        co_await NextFrame();
        Mark(l, t, "later");
    }(&log, &time));
    Step(3);
    // Within a tick, tasks run in the order they were started. "later" was started before the
    // batch and runs in frame 2; in frame 3 the starter comes before the tasks it started.
    EXPECT_EQ(log, (std::vector<std::string>{"starter@2", "later@2", "starter again@3",
                                             "started 0@3", "started 63@3"}));
    EXPECT_EQ(scheduler->RunningCount(), 0u);
}

TEST_F(AsyncTest, DestroyingTheSchedulerDestroysSuspendedFrames) {
    int destroyed = 0;
    bool resumed = false;
    scheduler->StartProcessWide(HoldsWitness(&destroyed, &resumed));
    scheduler->Start(MakeOwner(), HoldsWitness(&destroyed, &resumed));
    // Destroyed here and not left to the fixture, because the witnesses write to this test's
    // locals. No tick has run, so both frames are suspended in their delay.
    scheduler.reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// A component whose routine records its steps; its local Witness shows when the frame dies.
class Walker : public Component {
  public:
    // The loop has no exit, so the routine ends only by being cancelled. Its frame holds just the
    // this pointer, not the component: a step taken after the component's death would write to
    // ownSteps in freed memory.
    Task<> Walk(int* steps, int* destroyed) {
        Witness w(destroyed);
        for (;;) {
            co_await NextFrame();
            ++*steps;  // touches this component's world only while it lives
            ++ownSteps;
        }
    }
    int ownSteps = 0;
};

class RoutineTest : public ::testing::Test, protected test::SceneHarness {};

TEST_F(RoutineTest, RoutinesStopWhenTheObjectGoesInactiveOrTheComponentDies) {
    struct Row {
        const char* name;
        std::function<void(GameObject&, Walker&)> end;
    };
    const Row rows[] = {
        {"inactive self", [](GameObject& go, Walker&) { go.SetActive(false); }},
        {"inactive parent",
         [](GameObject& go, Walker&) { go.transform().Parent()->gameObject().SetActive(false); }},
        {"component destroyed", [](GameObject& go, Walker& w) { go.GetScene().Destroy(w); }},
        {"object destroyed", [](GameObject& go, Walker&) { go.GetScene().Destroy(go); }},
        {"StopAllRoutines", [](GameObject&, Walker& w) { StopAllRoutines(w); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject& parent = scene.CreateGameObject("Parent");
        GameObject& go = scene.CreateGameObject("Go", &parent.transform());
        Walker& walker = go.AddComponent<Walker>();
        int steps = 0;
        int destroyed = 0;
        RoutineHandle h = StartRoutine(walker, walker.Walk(&steps, &destroyed));
        // Some rows destroy the object, which leaves the reference go dangling. The handle tells
        // afterwards whether go may still be used.
        Handle<GameObject> alive(&go);
        engine.Tick();
        engine.Tick();
        const int walked = steps;
        // Only a minimum is checked: the first row starts before the engine's first tick and later
        // rows after one, which changes how many of the two ticks count as a next frame.
        EXPECT_GE(walked, 1);
        row.end(go, walker);
        engine.Tick();
        engine.Tick();
        EXPECT_EQ(steps, walked);
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(h.IsRunning());
        if (alive) {
            go.SetActive(true);  // reactivation does not bring a routine back
            parent.SetActive(true);
            engine.Tick();
            EXPECT_EQ(steps, walked);
        }
        // Clears the row's objects away, so that the next row starts without them and the final
        // count covers every row.
        scene.Destroy(parent);
        engine.Tick();
    }
    EXPECT_EQ(engine.Async().RunningCount(), 0u);
}

TEST_F(RoutineTest, NoRoutineOnAnInactiveObjectAndStopAllLeavesOtherTasks) {
    GameObject& go = scene.CreateGameObject("Go");
    Walker& walker = go.AddComponent<Walker>();
    int steps = 0;
    int destroyed = 0;
    go.SetActive(false);
    // Starting on an inactive object gives a handle that is not running, and activating the object
    // afterwards does not start the routine.
    EXPECT_FALSE(StartRoutine(walker, walker.Walk(&steps, &destroyed)).IsRunning());
    go.SetActive(true);
    int taskSteps = 0;
    int taskDestroyed = 0;
    RoutineHandle task = engine.Async().Start(walker, walker.Walk(&taskSteps, &taskDestroyed));
    RoutineHandle routine = StartRoutine(walker, walker.Walk(&steps, &destroyed));
    StopAllRoutines(walker);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(task.IsRunning());  // owned by the component, but not one of its routines
    engine.Tick();
    engine.Tick();
    // The first tick belongs to the frame the task started in, so two ticks make one step.
    EXPECT_EQ(taskSteps, 1);
    // StopRoutine also accepts a handle that did not come from StartRoutine, and destroys the
    // frame at once, while the counters it points to still exist.
    StopRoutine(task);
    EXPECT_EQ(taskDestroyed, 1);
}

}  // namespace
}  // namespace bh
