/*
 * Ticks an engine and checks the order of calls within a frame, the number of fixed steps and the
 * resulting Time values. The recording physics and renderer write to the same log as the probe
 * components, so one list shows how their calls interleave. With fixed frame time a frame counts
 * as 1/60 s whatever Tick is given; otherwise the frame time handed in is clamped and scaled
 * before it turns into steps.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/probe.h"

namespace bh {
namespace {

using test::CallLog;
using test::Probe;

// Holds the engine's Time by reference, so Step reads the flag as it stands in the middle of the
// tick.
class RecordingPhysics : public IPhysicsStepper {
  public:
    explicit RecordingPhysics(CallLog& log, const Time& time) : log_(log), time_(time) {}
    void Step(float dt) override {
        ++steps;
        lastDt = dt;
        EXPECT_TRUE(time_.inFixedStep);
        log_.push_back("physics.Step");
    }
    void DispatchContacts() override { log_.push_back("physics.Contacts"); }
    int steps = 0;
    float lastDt = 0;

  private:
    CallLog& log_;
    const Time& time_;
};

class RecordingRenderer : public IRenderer {
  public:
    explicit RecordingRenderer(CallLog& log) : log_(log) {}
    void Render(Scene&) override { log_.push_back("render"); }

  private:
    CallLog& log_;
};

TEST(EngineTest, FrameOrder) {
    test::SceneHarness h;
    RecordingPhysics physics(h.log, h.engine.GetTime());
    RecordingRenderer renderer(h.log);
    h.engine.SetPhysics(&physics);
    h.engine.SetRenderer(&renderer);
    ScopedConnection input =
        h.engine.GetInput().OnPointer.Add([&](const PointerEvent&) { h.log.push_back("input"); });

    GameObject& go = h.scene.CreateGameObject("Go");
    Probe& p = h.AddProbe(go, "P");
    // Destroy does not end the object at once: its OnDisable and OnDestroy are expected after the
    // render, at the end of the frame.
    p.onLateUpdate = [&] { h.scene.Destroy(go); };
    h.Take();

    h.engine.MainThread().Post([&] { h.log.push_back("posted"); });
    h.engine.GetInput().QueuePointer({PointerPhase::Down, {10, 20}});
    // Posted work and input both come before Start, and Start before the first FixedUpdate.
    // Contacts go out after the step but ahead of Update.
    EXPECT_EQ(h.Frame(), (CallLog{"posted", "input", "P.Start", "P.FixedUpdate", "physics.Step",
                                  "physics.Contacts", "P.Update", "P.LateUpdate", "render",
                                  "P.OnDisable", "P.OnDestroy"}));
    EXPECT_FLOAT_EQ(physics.lastDt, 1.0f / 60.0f);
    EXPECT_EQ(h.engine.GetTime().frameCount, 1u);
}

TEST(EngineTest, WorkPostedFromAnotherThreadRunsAtTheNextFrame) {
    Engine engine(EngineOptions{.fixedFrameTime = true});
    int ran = 0;
    // The worker only posts. The increment runs inside Tick on the test's own thread, so a plain
    // int will do.
    std::thread worker([&] { engine.MainThread().Post([&] { ++ran; }); });
    worker.join();
    EXPECT_EQ(ran, 0);
    engine.Tick();
    EXPECT_EQ(ran, 1);
}

struct StepCase {
    const char* name;
    bool fixedFrameTime;
    float timeScale;
    std::vector<double> frames;      // real frame times handed to Tick
    std::vector<int> expectedSteps;  // fixed steps per frame
};

TEST(EngineTest, FixedStepsPerFrame) {
    const double f60 = 1.0 / 60.0;
    // A step is due for each 1/60 s of scaled time and the remainder carries over: at half speed a
    // frame adds 1/120 s, so every second frame steps. In the hitch case 1.0 s is clamped to 1/3
    // s, worth 20 steps; 8 run and the rest are dropped, as the next frame is back to one. A
    // negative or NaN frame adds nothing and does not spoil the frame after it.
    const StepCase cases[] = {
        {"fixed: one step, real time ignored", true, 1, {f60, 0.5, 0, 0.001}, {1, 1, 1, 1}},
        {"fixed: half speed", true, 0.5f, {0, 0, 0, 0}, {0, 1, 0, 1}},
        {"fixed: paused", true, 0, {0, 0}, {0, 0}},
        {"fixed: double speed", true, 2, {0, 0}, {2, 2}},
        {"variable: 60 Hz", false, 1, {f60, f60, f60, f60, f60}, {1, 1, 1, 1, 1}},
        {"variable: 30 Hz", false, 1, {2 * f60, 2 * f60}, {2, 2}},
        {"variable: 120 Hz", false, 1, {f60 / 2, f60 / 2, f60 / 2, f60 / 2}, {0, 1, 0, 1}},
        {"variable: hitch capped, not carried", false, 1, {1.0, f60, f60}, {8, 1, 1}},
        {"variable: slow motion", false, 0.25f, {f60, f60, f60, f60}, {0, 0, 0, 1}},
        {"variable: negative or NaN frame", false, 1, {-1.0, std::nan(""), f60}, {0, 0, 1}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog log;
        Engine engine(EngineOptions{.fixedFrameTime = c.fixedFrameTime});
        RecordingPhysics physics(log, engine.GetTime());
        engine.SetPhysics(&physics);
        engine.SetTimeScale(c.timeScale);
        std::vector<int> steps;
        for (double dt : c.frames) {
            int before = physics.steps;
            engine.Tick(dt);
            steps.push_back(physics.steps - before);
        }
        EXPECT_EQ(steps, c.expectedSteps);
    }
}

TEST(EngineTest, SixtyHertzStaysOneStepPerFrameOverALongRun) {
    CallLog log;
    Engine engine;
    RecordingPhysics physics(log, engine.GetTime());
    engine.SetPhysics(&physics);
    // 1/60 has no exact binary form, so rounding errors in a running sum could cost or add a step;
    // the total must still come out exact.
    for (int i = 0; i < 200000; ++i) {
        engine.Tick(1.0 / 60.0);
        log.clear();
    }
    EXPECT_EQ(physics.steps, 200000);
}

TEST(EngineTest, TimeValues) {
    CallLog log;
    Engine engine(EngineOptions{.fixedFrameTime = true});
    const Time& t = engine.GetTime();
    EXPECT_EQ(t.frameCount, 0u);
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(t.frameCount, 2u);
    EXPECT_FLOAT_EQ(t.deltaTime, 1.0f / 60.0f);
    EXPECT_NEAR(t.time, 2.0 / 60.0, 1e-6);
    EXPECT_NEAR(t.fixedTime, t.time, 1e-6);

    engine.SetTimeScale(0.5f);
    // No step has a length of -1, so the check below also fails if no step ran. The two half-speed
    // ticks add up to one step.
    float fixedSeen = -1;
    GameObject& go = engine.GetScene().CreateGameObject("Go");
    Probe& p = go.AddComponent<Probe>(log, "P");
    p.onFixedUpdate = [&] { fixedSeen = p.GetTime().deltaTime; };
    engine.Tick();
    engine.Tick();
    EXPECT_FLOAT_EQ(t.deltaTime, 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(fixedSeen, t.fixedDeltaTime);  // inside a step deltaTime is the step
    // Two frames at full speed and two at half give (2 + 2 * 0.5) / 60, while unscaled time counts
    // four whole frames.
    EXPECT_NEAR(t.time, 3.0 / 60.0, 1e-6);
    EXPECT_NEAR(t.unscaledTime, 4.0 / 60.0, 1e-6);
    EXPECT_NEAR(t.realtimeSinceStartup, 4.0 / 60.0, 1e-6);
    // The time since level load restarts here and follows scaled time, so one half-speed tick
    // makes it 0.5/60.
    engine.MarkLevelLoaded();
    engine.Tick();
    EXPECT_NEAR(t.timeSinceLevelLoad, 0.5 / 60.0, 1e-6);

    engine.SetTimeScale(-3);  // nonsense: treated as a pause
    EXPECT_EQ(t.timeScale, 0);
}

TEST(EngineTest, VariableFrameTimeIsClamped) {
    Engine engine;
    const Time& t = engine.GetTime();
    engine.Tick(5.0);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.deltaTime, 1.0f / 3.0f);
    // Real time keeps the full 5 s; unscaled time ignores the time scale but not the clamp.
    EXPECT_NEAR(t.realtimeSinceStartup, 5.0, 1e-6);
    EXPECT_NEAR(t.unscaledTime, 1.0 / 3.0, 1e-6);
}

TEST(EngineTest, FocusAndPauseReachActiveEnabledComponents) {
    test::SceneHarness h;
    GameObject& on = h.scene.CreateGameObject("On");
    GameObject& off = h.scene.CreateGameObject("Off");
    h.AddProbe(on, "On");
    h.AddProbe(on, "Disabled").SetEnabled(false);
    h.AddProbe(off, "Off");
    off.SetActive(false);
    h.Take();
    std::vector<bool> events;
    ScopedConnection c =
        h.engine.OnApplicationFocusChanged().Add([&](bool f) { events.push_back(f); });

    h.engine.SetApplicationFocus(false);
    h.engine.SetApplicationPause(true);
    EXPECT_EQ(h.Take(), (CallLog{"On.Focus(false)", "On.Pause(true)"}));
    // One entry only: the pause does not raise the focus event.
    EXPECT_EQ(events, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace bh
