#include "platform/engine.h"

#include <algorithm>
#include <cmath>

namespace bh {

namespace {
// Tolerance when comparing the accumulator with one step: a real frame of 1/60 s is a hair
// shorter than the float step, and must still count as one step.
constexpr double kStepEpsilon = 1.0e-4;
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(options),
      mainThread_(std::make_unique<MainThreadQueue>()),
      input_(std::make_unique<Input>()),
      async_(std::make_unique<CoroutineScheduler>()),
      tweens_(std::make_unique<TweenManager>()),
      scene_(std::make_unique<Scene>(*this)) {
    options_.fixedDeltaTime = std::max(options_.fixedDeltaTime, 1.0e-4f);
    options_.maxFixedStepsPerFrame = std::max(options_.maxFixedStepsPerFrame, 1);
    time_.fixedDeltaTime = options_.fixedDeltaTime;
    // Waits begun late in a frame need the live time to know which frame they began in.
    async_->SetTimeSource(&time_);
}

Engine::~Engine() {
    // The scene goes first, so final callbacks can still reach the engine's services.
    scene_.reset();
}

void Engine::SetTimeScale(float scale) {
    time_.timeScale = std::isfinite(scale) ? std::max(scale, 0.0f) : 1.0f;
}

void Engine::Tick(double realDeltaSeconds) {
    const double fixedDt = options_.fixedDeltaTime;
    double real = options_.fixedFrameTime ? fixedDt : realDeltaSeconds;
    if (!std::isfinite(real) || real < 0) {
        real = 0;
    }
    const double unscaled =
        options_.fixedFrameTime ? fixedDt : std::min<double>(real, options_.maximumDeltaTime);
    const double scaled = unscaled * time_.timeScale;

    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = float(unscaled);
    time_.deltaTime = float(scaled);
    time_.time += scaled;
    time_.unscaledTime += unscaled;
    time_.realtimeSinceStartup += real;
    time_.timeSinceLevelLoad += scaled;

    // 1. Work from other threads, then input.
    mainThread_->RunPending();
    input_->DeliverQueued();

    // 2. Starts.
    scene_->RunStarts();

    // 3. Fixed steps, paced by scaled time.
    accumulator_ += scaled;
    int steps = 0;
    while (accumulator_ + kStepEpsilon >= fixedDt && steps < options_.maxFixedStepsPerFrame) {
        accumulator_ -= fixedDt;
        ++steps;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += fixedDt;
        scene_->RunFixedUpdate();
        if (physics_) {
            physics_->Step(time_.fixedDeltaTime);
            physics_->DispatchContacts();
        }
        time_.inFixedStep = false;
        time_.deltaTime = float(scaled);
    }
    if (accumulator_ < 0) {
        accumulator_ = 0;  // the tolerance borrowed a little time; do not carry the debt
    } else if (accumulator_ + kStepEpsilon >= fixedDt) {
        // Capped: drop what did not fit rather than spiral into later frames.
        accumulator_ = 0;
    }

    // 4.-7.
    scene_->RunUpdate();
    async_->Tick(time_);
    tweens_->Tick(time_);
    scene_->RunLateUpdate();

    // 8. Render.
    if (renderer_) {
        renderer_->Render(*scene_);
    }

    // 9. Deferred destruction.
    scene_->FlushDestroyed();

    // 10. End of the frame.
    inFrame_ = false;
    frameEnd_.Invoke();
}

void Engine::SetApplicationFocus(bool hasFocus) {
    scene_->BroadcastApplicationFocus(hasFocus);
    focusChanged_.Invoke(hasFocus);
}

void Engine::SetApplicationPause(bool paused) {
    scene_->BroadcastApplicationPause(paused);
}

}  // namespace bh
