// The maker's common asynchronous utilities: cancellation tokens, a deadline timer and a routine
// that waits while a condition holds, until a time-out or a cancellation.
//
// Rules: everything here runs on the main thread except Cancel and IsCancellationRequested, which
// may be called from any thread. Time is the engine's real time since start-up, so a headless run
// measures the same spans every time.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/async.h"

namespace bh {

struct Time;

class CancellationToken {
  public:
    // A token that is never cancelled.
    CancellationToken() = default;
    bool IsCancellationRequested() const;

  private:
    friend class CancellationSource;
    std::vector<std::shared_ptr<std::atomic<bool>>> flags_;  // own flag and every linked one
};

class CancellationSource {
  public:
    CancellationSource();
    // Cancelled when this source or the linked token is cancelled.
    explicit CancellationSource(const CancellationToken& linked);
    void Cancel() { flag_->store(true); }
    CancellationToken Token() const { return token_; }

  private:
    std::shared_ptr<std::atomic<bool>> flag_;
    CancellationToken token_;
};

// Working from its creation until `seconds` of real time have passed.
class DeadlineTimer {
  public:
    DeadlineTimer(const Time& time, double seconds);
    bool IsWorking() const;

  private:
    const Time& time_;
    double threshold_;
};

struct WaitOutcome {
    bool timedOut = false;
    bool cancelled = false;
    bool operator==(const WaitOutcome&) const = default;
};

namespace Tasks {
// Waits, checking once per frame, while waiter() holds. A condition that has ended counts even in
// the frame in which the time runs out.
Task<WaitOutcome> WaitWhileOrTimeout(std::function<bool()> waiter, double timeoutSeconds,
                                     CancellationToken token, const Time* time);
}  // namespace Tasks

}  // namespace bh
