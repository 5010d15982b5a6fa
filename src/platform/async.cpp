#include "platform/async.h"

#include "platform/engine.h"
#include "platform/scene.h"

namespace bh {

Owner::Owner(const Object& object) : Owner(object.Control()) {}

Owner::Owner(const std::shared_ptr<detail::ObjectControl>& control)
    : control_(control), id_(control ? control.get() : &kNoObject) {}

namespace detail {

namespace {
// Frame times are floats summed in doubles; a span that is due "now" must not slip a frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool WaitClock::Advance(const Time& time) {
    switch (kind) {
        case TimeKind::Scaled:
            elapsed += time.deltaTime;
            break;
        case TimeKind::Unscaled:
            elapsed += time.unscaledDeltaTime;
            break;
        case TimeKind::Realtime:
            elapsed = time.realtimeSinceStartup - startRealtime;
            break;
    }
    return elapsed + kTimeEpsilon >= seconds;
}

void BeginWait(PromiseBase& p, std::coroutine_handle<> h, WaitKind kind) {
    Routine* r = p.routine;
    if (!r) {
        return;
    }
    r->wait = kind;
    r->resumePoint = h;
    r->clock = {};
    r->framesLeft = 0;
    r->untilResult = true;
    r->waitError = nullptr;
    CoroutineScheduler& s = *r->scheduler;
    if (s.ticking_) {
        r->waitTick = s.tick_;
        r->clock.startRealtime = s.current_->realtimeSinceStartup;
    } else if (s.timeSource_) {
        // After this frame's tick (tween callbacks, LateUpdate) the next tick is already the
        // next frame; before it (input, Update) the coming tick still belongs to this frame.
        bool afterTick = s.tick_ > 0 && s.timeSource_->frameCount == s.lastFrameCount_;
        r->waitTick = afterTick ? s.tick_ : s.tick_ + 1;
        r->clock.startRealtime = s.timeSource_->realtimeSinceStartup;
    } else {
        r->waitTick = s.tick_ + 1;
        r->clock.startRealtime = s.lastRealtime_;
    }
}

}  // namespace detail

void RoutineHandle::Stop() {
    auto r = routine_.lock();
    routine_.reset();
    if (!r || r->done) {
        return;
    }
    if (r->running > 0) {
        r->stopRequested = true;  // the task ends at its next suspension
        return;
    }
    r->scheduler->Finish(*r);
}

bool RoutineHandle::IsRunning() const {
    auto r = routine_.lock();
    return r && !r->done && !r->stopRequested;
}

CoroutineScheduler::~CoroutineScheduler() {
    // Destructors of locals may stop or even start other tasks; repeat until nothing is left.
    while (!routines_.empty()) {
        auto all = std::move(routines_);
        routines_.clear();
        for (auto& r : all) {
            Finish(*r);
        }
    }
}

RoutineHandle CoroutineScheduler::Launch(Owner owner, std::coroutine_handle<> root,
                                         detail::PromiseBase* promise, Component* component,
                                         std::function<bool()> keepRunning) {
    auto r = std::make_shared<detail::Routine>();
    r->scheduler = this;
    r->root = root;
    r->rootPromise = promise;
    r->resumePoint = root;
    r->owner = std::move(owner);
    r->component = component;
    r->keepRunning = std::move(keepRunning);
    promise->routine = r.get();
    if (!r->owner.Alive() || (r->keepRunning && !r->keepRunning())) {
        Finish(*r);  // the frame is destroyed unrun
        return {};
    }
    routines_.push_back(r);
    ++listed_;
    Resume(*r);
    return RoutineHandle(r);
}

void CoroutineScheduler::Resume(detail::Routine& r) {
    r.wait = detail::WaitKind::None;
    ++r.running;
    r.resumePoint.resume();
    --r.running;
    if (r.running > 0) {
        return;
    }
    if (r.done && r.rootPromise && r.rootPromise->error) {
        try {
            std::rethrow_exception(r.rootPromise->error);
        } catch (const std::exception& e) {
            Log::Error("Unhandled exception in a task: {}", e.what());
        } catch (...) {
            Log::Error("Unhandled exception in a task (not a std::exception)");
        }
    }
    if (r.done || r.stopRequested) {
        Finish(r);
    }
}

void CoroutineScheduler::Finish(detail::Routine& r) {
    if (r.destroying) {
        return;
    }
    r.destroying = true;
    r.done = true;
    finishedSinceCompact_ = true;
    r.wait = detail::WaitKind::None;
    if (auto root = std::exchange(r.root, {})) {
        r.rootPromise = nullptr;
        root.destroy();  // runs the destructors of the locals of every frame of the task
    }
    r.predicate = nullptr;
    r.keepRunning = nullptr;
}

bool CoroutineScheduler::Due(detail::Routine& r, const Time& time) {
    switch (r.wait) {
        case detail::WaitKind::None:
            return false;
        case detail::WaitKind::Frames:
            return --r.framesLeft <= 0;
        case detail::WaitKind::Delay:
            return r.clock.Advance(time);
        case detail::WaitKind::Until:
            try {
                if (r.predicate()) {
                    r.untilResult = true;
                    return true;
                }
            } catch (...) {
                r.waitError = std::current_exception();  // rethrown at the co_await
                return true;
            }
            if (r.hasTimeout && r.clock.Advance(time)) {
                r.untilResult = false;
                return true;
            }
            return false;
    }
    return false;
}

void CoroutineScheduler::Tick(const Time& time) {
    // A tick run from inside a routine leaves the list as it is for the tick walking it.
    const bool nested = ticking_;
    ticking_ = true;
    ++tick_;
    current_ = &time;
    // Walk the routines there are now: what is started during the walk (appended) ran its first
    // step already and waits for the next tick. Nothing leaves the list before Compact, so each
    // routine stays where it is and alive; the list itself may grow (and move), so it is indexed.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::Routine& r = *routines_[i];
        if (r.done || r.running > 0) {
            continue;
        }
        if (!r.owner.Alive() || (r.keepRunning && !r.keepRunning())) {
            Finish(r);
            continue;
        }
        if (r.waitTick >= tick_) {
            continue;
        }
        if (Due(r, time)) {
            Resume(r);
        }
    }
    lastFrameCount_ = time.frameCount;
    lastRealtime_ = time.realtimeSinceStartup;
    current_ = nullptr;
    ticking_ = false;
    if (!nested) {
        Compact();
    }
}

void CoroutineScheduler::Compact() {
    // Only a finished routine leaves the list, so there is nothing to sweep while none finished.
    if (!finishedSinceCompact_) {
        return;
    }
    finishedSinceCompact_ = false;
    std::erase_if(routines_, [](const std::shared_ptr<detail::Routine>& r) { return r->done; });
}

size_t CoroutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& r : routines_) {
        n += r->done ? 0 : 1;
    }
    return n;
}

namespace {
Task<> RunTimer(double seconds, TimeKind kind, std::function<void()> callback) {
    co_await Delay(seconds, kind);
    callback();
}
}  // namespace

TimerHandle CoroutineScheduler::Timer(Owner owner, double seconds, std::function<void()> callback,
                                      TimeKind kind) {
    return Start(std::move(owner), RunTimer(seconds, kind, std::move(callback)));
}

}  // namespace bh
