// The engine loop: time, fixed steps and the order of one frame.
//
// Owns: the scene, the time values, the coroutine scheduler, the tween runner, the main-thread
// queue and the input queue.
// Frame order of Tick():
//   1. work posted from other threads (MainThread::Post), then input events;
//   2. Start of components enabled in an earlier frame;
//   3. fixed steps: for each step FixedUpdate, the physics step, then contact and trigger
//      callbacks (never from inside the step);
//   4. Update;
//   5. coroutines and routines that are due (next frame, frame counts, delays, conditions);
//   6. tweens;
//   7. LateUpdate;
//   8. render;
//   9. deferred destruction.
// In fixed-frame mode (headless) every frame lasts exactly fixedDeltaTime of real and game time
// and runs exactly one fixed step, so runs are reproducible. Otherwise the real frame time is
// clamped to maximumDeltaTime and an accumulator owned here decides the number of fixed steps
// (at most maxFixedStepsPerFrame; whole steps beyond the cap are dropped, not carried). The time
// scale paces the fixed steps in both modes: at scale 0.5 a fixed-frame run steps every other
// frame, at scale 0 never. frameCount is 1 during the first Tick; setup done before it is frame 0,
// so components created then start in frame 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/async.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/main_thread.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace bh {

struct Time {
    float deltaTime = 0;          // scaled; equals fixedDeltaTime inside fixed steps
    float unscaledDeltaTime = 0;  // real frame time (clamped)
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1;
    double time = 0;          // scaled: the sum of deltaTime over all frames, this one included
    double unscaledTime = 0;  // the same for unscaledDeltaTime
    double fixedTime = 0;     // scaled time of the current or last fixed step
    double realtimeSinceStartup = 0;  // real frame times, not clamped
    double timeSinceLevelLoad = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// The physics world as the loop sees it; the backend lives in platform/bullet.
class IPhysicsStepper {
  public:
    virtual ~IPhysicsStepper() = default;
    virtual void Step(float dt) = 0;
    // Delivers the contacts and triggers gathered by the last step to the components.
    virtual void DispatchContacts() = 0;
};

class IRenderer {
  public:
    virtual ~IRenderer() = default;
    virtual void Render(Scene& scene) = 0;
};

struct EngineOptions {
    bool fixedFrameTime = false;  // headless: every frame is exactly fixedDeltaTime long
    float fixedDeltaTime = 1.0f / 60.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& GetScene() { return *scene_; }
    const Time& GetTime() const { return time_; }
    void SetTimeScale(float scale);
    const EngineOptions& Options() const { return options_; }

    // Runs one frame. realDeltaSeconds is ignored in fixed-frame mode.
    void Tick(double realDeltaSeconds = 0);
    // Inside Tick, up to (not including) the frame-end event.
    bool InFrame() const { return inFrame_; }

    CoroutineScheduler& Async() { return *async_; }
    TweenManager& Tweens() { return *tweens_; }
    MainThreadQueue& MainThread() { return *mainThread_; }
    Input& GetInput() { return *input_; }

    void SetPhysics(IPhysicsStepper* physics) { physics_ = physics; }
    void SetRenderer(IRenderer* renderer) { renderer_ = renderer; }
    // Null in headless runs: what only matters on the screen may skip its work there.
    IRenderer* Renderer() const { return renderer_; }

    // Focus and pause reach every active component, in hierarchy order.
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    Event<bool>& OnApplicationFocusChanged() { return focusChanged_; }
    // Raised last in every frame, after the deferred destruction: for work that wants the
    // frame's final state once (the game writes its save record here when the frame changed it).
    Event<>& OnFrameEnd() { return frameEnd_; }

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Resets timeSinceLevelLoad (a scene rebuild).
    void MarkLevelLoaded() { time_.timeSinceLevelLoad = 0; }

  private:
    bool inFrame_ = false;  // first: still readable while the scene is torn down
    EngineOptions options_;
    Time time_;
    double accumulator_ = 0;
    std::unique_ptr<MainThreadQueue> mainThread_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<CoroutineScheduler> async_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Scene> scene_;
    IPhysicsStepper* physics_ = nullptr;
    IRenderer* renderer_ = nullptr;
    Event<bool> focusChanged_;
    Event<> frameEnd_;
    bool quitRequested_ = false;
};

}  // namespace bh
