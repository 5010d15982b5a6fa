/*
 * Runs callbacks at a chosen frame, on the main thread or on a worker thread, in a repeatable
 * order. Queue stamps each callback with its due frame; PumpLoop calls Pump once per frame, which
 * takes the due ones out one at a time and either runs them or hands them to WorkerLoop and waits.
 * mutex_ guards the queue and workerMutex_ the hand-over; neither is held while a callback runs,
 * so a callback may queue more.
 */
#include "platform/sim/sim_hub.h"

#include <algorithm>
#include <exception>

#include "platform/engine.h"
#include "platform/log.h"

namespace bh {

SimHub::SimHub(Engine& engine, EventLog* log)
    : engine_(engine), log_(log), owner_(std::make_shared<detail::ObjectControl>()) {
    owner_->object = &anchor_;
    worker_ = std::thread([this] { WorkerLoop(); });
    engine_.Async().Start(Owner(owner_), PumpLoop(this, &engine_.GetTime()));
}

SimHub::~SimHub() {
    // The pump may outlive us in the scheduler until its next tick; the dead owner cancels it.
    owner_->object = nullptr;
    {
        // stop_ changes under the mutex so the worker cannot test it, miss the notification and
        // then sleep on, which would hang the join.
        std::lock_guard lock(workerMutex_);
        stop_ = true;
    }
    workerCv_.notify_all();
    worker_.join();
}

Task<> SimHub::PumpLoop(SimHub* hub, const Time* time) {
    for (;;) {
        co_await NextFrame();
        hub->Pump(time->frameCount);
    }
}

void SimHub::Queue(int frames, std::function<void()> fn, bool onWorker) {
    // Read from the SDK thread only while the main thread waits for it, so this is race-free.
    uint64_t now = engine_.GetTime().frameCount;
    // In frame 40 a delay of 0 or 1 gives 41. Without the minimum, a callback that queues itself
    // again with 0 would stay due in this frame and Pump would never return.
    const uint64_t due = now + uint64_t(std::max(frames, 1));
    std::lock_guard lock(mutex_);
    pending_.push_back({due, std::move(fn), onWorker});
    if (due < earliestDue_.load(std::memory_order_relaxed)) {
        earliestDue_.store(due, std::memory_order_relaxed);
    }
}

size_t SimHub::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void SimHub::Pump(uint64_t frame) {
    // One due delivery at a time: a delivery may queue more (due later) from either thread.
    for (;;) {
        if (earliestDue_.load(std::memory_order_relaxed) > frame) {
            return;
        }
        Delivery next;
        {
            std::lock_guard lock(mutex_);
            // Takes the first due entry in queue order, not the one with the smallest due frame;
            // erase keeps that order for the rest.
            auto it = std::find_if(pending_.begin(), pending_.end(),
                                   [&](const Delivery& d) { return d.dueFrame <= frame; });
            if (it == pending_.end()) {
                return;
            }
            next = std::move(*it);
            pending_.erase(it);
            // With 7, 9 and 9 queued, taking 7 leaves 9; an empty queue leaves the largest value,
            // so the check above returns without locking.
            uint64_t earliest = UINT64_MAX;
            for (const Delivery& d : pending_) {
                earliest = std::min(earliest, d.dueFrame);
            }
            earliestDue_.store(earliest, std::memory_order_relaxed);
        }
        if (next.onWorker) {
            RunOnWorker(next.fn);
        } else {
            try {
                next.fn();
            } catch (const std::exception& e) {
                Log::Error("stand-in callback failed: {}", e.what());
            }
        }
    }
}

void SimHub::RunOnWorker(std::function<void()>& fn) {
    std::unique_lock lock(workerMutex_);
    // The pointer stays valid because this call does not return until the worker has finished with
    // fn.
    job_ = &fn;
    jobDone_ = false;
    workerCv_.notify_all();
    workerCv_.wait(lock, [this] { return jobDone_; });
    job_ = nullptr;
}

void SimHub::WorkerLoop() {
    std::unique_lock lock(workerMutex_);
    for (;;) {
        // jobDone_ keeps the worker from running the same job twice if it gets the lock before
        // RunOnWorker clears job_.
        workerCv_.wait(lock, [this] { return stop_ || (job_ && !jobDone_); });
        if (stop_) {
            return;
        }
        std::function<void()>* job = job_;
        lock.unlock();
        try {
            (*job)();
        } catch (const std::exception& e) {
            Log::Error("stand-in callback on the SDK thread failed: {}", e.what());
        }
        lock.lock();
        jobDone_ = true;
        workerCv_.notify_all();
    }
}

void SimHub::Write(std::string_view type, const EventLog::Fields& fields) {
    if (log_) {
        log_->Write(type, fields);
    }
}

}  // namespace bh
