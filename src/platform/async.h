// Asynchronous work on the main thread: C++20 coroutine tasks, component routines and one-shot
// timers, all resumed by the CoroutineScheduler in phase 5 of the frame (see engine.h).
//
// Owns: every started task (its coroutine frame), grouped by owner.
// Rules:
//  - A started task runs its first step at once, inside Start, up to its first suspension (as
//    a call would). A wait begun outside a scheduler tick counts from the coming tick; a wait
//    begun during a tick is first checked in the next frame's tick. So NextFrame() always
//    resumes in the next frame, Frames(n) n frames later, and Delay(0) in the next frame.
//  - Delays are measured from the moment of the await: scaled delays add up deltaTime (so they
//    stand still at timeScale 0), unscaled ones unscaledDeltaTime, realtime ones compare
//    Time::realtimeSinceStartup.
//  - WaitUntil checks its condition at the await and then once per frame; with a time-out it
//    gives true when the condition held and false when the time ran out first.
//  - Every task has an owner (a GameObject or Component, or an ObjectControl in tests) or is
//    explicitly process-wide. The owner is checked before every resume: once it is destroyed
//    (from the Destroy call on) the task is cancelled. Cancelling destroys the suspended
//    coroutine frame (the destructors of its locals run) and never resumes it. Frames are
//    destroyed lazily, at the next tick, so those destructors must not touch the owner.
//  - Component routines additionally stop when the owner's GameObject is not active in the
//    hierarchy (checked lazily, before every resume); they are not started on an inactive one.
//  - Stopping a task is always safe, also from the task itself (it then ends at its next
//    suspension) or from a callback; a stale handle is a no-op.
//  - An exception that leaves a started task is logged with Log::Error and ends that task. An
//    exception in an awaited task reaches its awaiter. An exception thrown by a WaitUntil
//    condition is rethrown at the co_await.
//  - Lambda coroutines: the closure is not kept alive by the task. Pass state as parameters
//    (they are copied into the frame), never as captures of a temporary lambda.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/object_control.h"

namespace bh {

struct Time;
class Object;
class Component;
class CoroutineScheduler;

// Who a piece of asynchronous work (task, routine, timer, tween) belongs to.
class Owner {
  public:
    Owner(const Object& object);                                   // NOLINT: implicit by design
    Owner(const std::shared_ptr<detail::ObjectControl>& control);  // NOLINT: implicit by design
    // Work that lives as long as the scheduler (process-wide services).
    static Owner ProcessWide() { return Owner(); }

    bool IsProcessWide() const { return id_ == nullptr; }
    // Process-wide work is always alive; owned work while its object exists and is not being
    // destroyed.
    bool Alive() const {
        // Main thread only, like the object: while the control block is not expired it stays
        // alive for this call, so it is read without taking a reference. Inline: every tween and
        // routine asks once per frame.
        return id_ == nullptr || (!control_.expired() && id_->object && !id_->destroyPending);
    }
    // Identity of the owner, for "everything of this owner"; null when process-wide.
    const detail::ObjectControl* Id() const { return id_ == &kNoObject ? nullptr : id_; }

  private:
    Owner() = default;
    // Stands for the owner given as a null control: never alive.
    static inline const detail::ObjectControl kNoObject{};
    std::weak_ptr<detail::ObjectControl> control_;
    const detail::ObjectControl* id_ = nullptr;  // null: process-wide
};

enum class TimeKind : uint8_t { Scaled, Unscaled, Realtime };

namespace detail {

// Measures one span of time from the moment it is armed.
struct WaitClock {
    TimeKind kind = TimeKind::Scaled;
    double seconds = 0;
    double elapsed = 0;
    double startRealtime = 0;
    bool Advance(const Time& time);  // true when the span has passed
};

struct Routine;

struct PromiseBase {
    Routine* routine = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
};

enum class WaitKind : uint8_t { None, Frames, Delay, Until };

// Aligned to a cache line, what every tick reads first: whether it runs, its owner, its wait.
struct alignas(64) Routine {
    uint64_t waitTick = 0;  // the wait is checked by ticks after this one
    WaitKind wait = WaitKind::None;
    bool done = false;
    bool stopRequested = false;
    bool destroying = false;
    bool hasTimeout = false;
    bool untilResult = true;
    int running = 0;  // nesting depth of resumes in progress
    int framesLeft = 0;
    WaitClock clock;
    Owner owner = Owner::ProcessWide();
    std::function<bool()> keepRunning;    // extra lazy condition (component routines)
    std::coroutine_handle<> resumePoint;  // the innermost suspended coroutine

    CoroutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> root;
    PromiseBase* rootPromise = nullptr;
    Component* component = nullptr;  // set for component routines
    std::function<bool()> predicate;
    std::exception_ptr waitError;
};

// Registers the wait of the routine that owns promise p; defined in async.cpp.
void BeginWait(PromiseBase& p, std::coroutine_handle<> h, WaitKind kind);

template <class T>
struct TaskPromise;

}  // namespace detail

// A lazily started coroutine. Start it with CoroutineScheduler::Start (or StartRoutine), or
// co_await it from another task; a Task that is never started destroys its frame unrun.
template <class T = void>
class [[nodiscard]] Task {
  public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return bool(h_); }

    // Awaiting a task runs it inside the awaiting one's routine and gives its result.
    auto operator co_await() && noexcept;

  private:
    friend class CoroutineScheduler;
    Handle Release() { return std::exchange(h_, {}); }
    void Reset() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
    Handle h_;
};

namespace detail {

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        PromiseBase& p = h.promise();
        if (p.continuation) {
            return p.continuation;
        }
        // The root finished: the scheduler destroys the frame after the resume returns.
        if (p.routine) {
            p.routine->done = true;
        }
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

template <class T>
struct TaskPromiseStorage : PromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T Take() { return std::move(*value); }
};
template <>
struct TaskPromiseStorage<void> : PromiseBase {
    void return_void() {}
    void Take() {}
};

template <class T>
struct TaskPromise : TaskPromiseStorage<T> {
    Task<T> get_return_object() {
        return Task<T>(std::coroutine_handle<TaskPromise>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { this->error = std::current_exception(); }
};

template <class T>
struct TaskAwaiter {
    std::coroutine_handle<TaskPromise<T>> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        PromiseBase& pp = parent.promise();
        child.promise().routine = pp.routine;
        child.promise().continuation = parent;
        if (pp.routine) {
            pp.routine->resumePoint = child;
        }
        return child;
    }
    T await_resume() {
        if (!child) {
            throw std::logic_error("awaited an empty Task");
        }
        if (child.promise().error) {
            std::rethrow_exception(child.promise().error);
        }
        return child.promise().Take();
    }
};

}  // namespace detail

template <class T>
auto Task<T>::operator co_await() && noexcept {
    // The Task temporary stays in the awaiting frame until the await ends and owns the child.
    return detail::TaskAwaiter<T>{h_};
}

// --- Awaitables --------------------------------------------------------------------------------

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    int frames = 0;
    WaitClock clock;
    bool await_ready() const noexcept { return kind == WaitKind::Frames && frames <= 0; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        PromiseBase& p = h.promise();
        BeginWait(p, h, kind);
        if (p.routine) {
            p.routine->framesLeft = frames;
            p.routine->clock.kind = clock.kind;
            p.routine->clock.seconds = clock.seconds;
        }
    }
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> predicate;
    bool hasTimeout = false;
    WaitClock clock;
    Routine* routine = nullptr;

    bool await_ready() { return predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        PromiseBase& p = h.promise();
        routine = p.routine;
        BeginWait(p, h, WaitKind::Until);
        if (routine) {
            routine->predicate = std::move(predicate);
            routine->hasTimeout = hasTimeout;
            routine->clock.kind = clock.kind;
            routine->clock.seconds = clock.seconds;
        }
    }
    bool await_resume() {
        if (!routine) {
            return true;  // held at the await
        }
        Routine* r = std::exchange(routine, nullptr);
        r->predicate = nullptr;
        if (r->waitError) {
            std::rethrow_exception(std::exchange(r->waitError, nullptr));
        }
        return r->untilResult;
    }
};
}  // namespace detail

// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {detail::WaitKind::Frames, 1, {}};
}
// Resumes n frames later (n <= 0: does not suspend).
inline detail::WaitAwaiter Frames(int n) {
    return {detail::WaitKind::Frames, n, {}};
}
// Resumes once `seconds` have passed in the given time; Delay(0) resumes in the next frame.
inline detail::WaitAwaiter Delay(double seconds, TimeKind kind = TimeKind::Scaled) {
    detail::WaitAwaiter a{detail::WaitKind::Delay, 0, {}};
    a.clock.kind = kind;
    a.clock.seconds = seconds;
    return a;
}
// Resumes once predicate() is true; `co_await` gives nothing.
inline detail::UntilAwaiter WaitUntil(std::function<bool()> predicate) {
    return {std::move(predicate), false, {}, nullptr};
}
// Resumes once predicate() is true (gives true) or the time-out passed first (gives false).
inline detail::UntilAwaiter WaitUntil(std::function<bool()> predicate, double timeoutSeconds,
                                      TimeKind kind = TimeKind::Scaled) {
    detail::UntilAwaiter a{std::move(predicate), true, {}, nullptr};
    a.clock.kind = kind;
    a.clock.seconds = timeoutSeconds;
    return a;
}

// --- Handles and the scheduler -----------------------------------------------------------------

// A weak reference to a started task, routine or timer. Stopping a finished, cancelled or
// unknown one does nothing.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    void Stop();
    void Dispose() { Stop(); }  // the reactive name, for timers
    // Started, not finished and not stopped.
    bool IsRunning() const;

  private:
    friend class CoroutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::Routine> r) : routine_(std::move(r)) {}
    std::weak_ptr<detail::Routine> routine_;
};
using TimerHandle = RoutineHandle;

class CoroutineScheduler {
  public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Optional: the engine's live Time, read when a wait begins outside a tick, so a wait begun
    // after this frame's tick (tween callbacks, LateUpdate) still resumes in the next frame.
    void SetTimeSource(const Time* time) { timeSource_ = time; }

    // Starts a task owned by `owner` and runs it up to its first suspension.
    template <class T>
    RoutineHandle Start(Owner owner, Task<T> task) {
        auto h = task.Release();
        if (!h) {
            return {};
        }
        return Launch(std::move(owner), h, &h.promise(), nullptr, nullptr);
    }
    // Starts a task that belongs to no object (process-wide services).
    template <class T>
    RoutineHandle StartProcessWide(Task<T> task) {
        return Start(Owner::ProcessWide(), std::move(task));
    }

    // A component routine: also stops when the component's GameObject is inactive in the
    // hierarchy; not started at all on an inactive one.
    RoutineHandle StartRoutine(Component& owner, Task<> task);
    // Stops the component routines of `owner` (not its other tasks).
    void StopAllRoutines(Component& owner);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }

    // A one-shot timer: calls `callback` once after `seconds` (in phase 5), unless the owner
    // died or the handle was disposed first.
    TimerHandle Timer(Owner owner, double seconds, std::function<void()> callback,
                      TimeKind kind = TimeKind::Scaled);

    // Resumes everything that is due this frame, in the order it was started.
    void Tick(const Time& time);

    // Tasks started and not yet finished or cancelled.
    size_t RunningCount() const;
    // Tasks (timers included) listed so far (a caller compares two readings: none started in
    // between).
    uint64_t ListedCount() const { return listed_; }

  private:
    friend class RoutineHandle;
    friend void detail::BeginWait(detail::PromiseBase&, std::coroutine_handle<>, detail::WaitKind);

    RoutineHandle Launch(Owner owner, std::coroutine_handle<> root, detail::PromiseBase* promise,
                         Component* component, std::function<bool()> keepRunning);
    void Resume(detail::Routine& r);
    void Finish(detail::Routine& r);  // destroys the frame (cancel or completion)
    bool Due(detail::Routine& r, const Time& time);
    void Compact();

    std::vector<std::shared_ptr<detail::Routine>> routines_;
    const Time* timeSource_ = nullptr;
    const Time* current_ = nullptr;  // the Time of the tick in progress
    uint64_t tick_ = 0;              // ticks begun
    uint64_t lastFrameCount_ = 0;
    double lastRealtime_ = 0;
    bool ticking_ = false;
    bool finishedSinceCompact_ = false;
    uint64_t listed_ = 0;
};

// Component routines through the owner's engine.
RoutineHandle StartRoutine(Component& owner, Task<> task);
void StopAllRoutines(Component& owner);
void StopRoutine(RoutineHandle& handle);

}  // namespace bh
