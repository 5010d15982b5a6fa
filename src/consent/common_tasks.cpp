/*
 * Cancels and times waits through shared atomic flags and the engine's real time. A source hands
 * out tokens that carry its flag and those of the token it was linked to, and WaitWhileOrTimeout
 * polls such a token each frame beside its condition and a DeadlineTimer.
 */
#include "consent/common_tasks.h"

#include "platform/engine.h"

namespace bh {

bool CancellationToken::IsCancellationRequested() const {
    for (const auto& f : flags_) {
        if (f->load()) {
            return true;
        }
    }
    return false;
}

CancellationSource::CancellationSource() : flag_(std::make_shared<std::atomic<bool>>(false)) {
    token_.flags_.push_back(flag_);
}

// Linking is one-way: with B linked to A, B's token holds both flags, but cancelling B sets only
// B's and leaves A running.
CancellationSource::CancellationSource(const CancellationToken& linked) : CancellationSource() {
    for (const auto& f : linked.flags_) {
        token_.flags_.push_back(f);
    }
}

DeadlineTimer::DeadlineTimer(const Time& time, double seconds)
    : time_(time), threshold_(time.realtimeSinceStartup + seconds) {}

bool DeadlineTimer::IsWorking() const {
    return time_.realtimeSinceStartup < threshold_;
}

namespace Tasks {

Task<WaitOutcome> WaitWhileOrTimeout(std::function<bool()> waiter, double timeoutSeconds,
                                     CancellationToken token, const Time* time) {
    if (token.IsCancellationRequested()) {
        co_return WaitOutcome{false, true};
    }
    // With a time-out of 0 the condition is still tested once before the wait gives up.
    DeadlineTimer timer(*time, timeoutSeconds);
    for (;;) {
        if (token.IsCancellationRequested()) {
            co_return WaitOutcome{false, true};
        }
        // The condition before the deadline: an answer that came in this frame is not lost.
        if (!waiter()) {
            co_return WaitOutcome{false, token.IsCancellationRequested()};
        }
        if (!timer.IsWorking()) {
            co_return WaitOutcome{true, token.IsCancellationRequested()};
        }
        co_await NextFrame();
    }
}

}  // namespace Tasks

}  // namespace bh
