// What every stand-in of an outside service shares: the SDK's own thread and the delivery of its
// answers at a fixed frame.
//
// Owns: one worker thread (the "SDK thread") and the queue of pending deliveries.
// Rules:
//  - A delivery asked for in frame F with a latency of n frames runs in frame F + n (n >= 1),
//    during the coroutine phase, in the order the deliveries were asked for. A worker delivery
//    runs on the SDK thread while the main thread waits for it to finish, so a callback really
//    arrives on another thread, yet the order of everything the run writes does not depend on
//    timing. Work the callback posts to the main thread runs at the start of the next frame.
//  - Deliveries may be asked for from any thread (an SDK callback may call the SDK again).
//  - Destroying the hub drops what has not been delivered; the engine may be gone by then.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/async.h"
#include "platform/event_log.h"
#include "platform/scene.h"

namespace bh {

class Engine;

class SimHub {
  public:
    SimHub(Engine& engine, EventLog* log);
    ~SimHub();
    SimHub(const SimHub&) = delete;
    SimHub& operator=(const SimHub&) = delete;

    void OnSdkThreadAfter(int frames, std::function<void()> fn) {
        Queue(frames, std::move(fn), true);
    }
    void OnMainThreadAfter(int frames, std::function<void()> fn) {
        Queue(frames, std::move(fn), false);
    }
    // Writes to the event log (when there is one).
    void Write(std::string_view type, const EventLog::Fields& fields);
    // The same with fields made only when the log writes them (see EventLog::WriteWith).
    template <class Make>
    void WriteWith(std::string_view type, Make&& make) {
        if (log_) {
            log_->WriteWith(type, std::forward<Make>(make));
        }
    }

    Engine& GetEngine() const { return engine_; }
    bool OnSdkThread() const { return std::this_thread::get_id() == worker_.get_id(); }
    size_t PendingCount() const;

  private:
    struct Delivery {
        uint64_t dueFrame = 0;
        std::function<void()> fn;
        bool onWorker = false;
    };
    struct Anchor : Object {};

    void Queue(int frames, std::function<void()> fn, bool onWorker);
    void Pump(uint64_t frame);
    void RunOnWorker(std::function<void()>& fn);
    void WorkerLoop();
    static Task<> PumpLoop(SimHub* hub, const Time* time);

    Engine& engine_;
    EventLog* log_;
    Anchor anchor_;
    std::shared_ptr<detail::ObjectControl> owner_;

    mutable std::mutex mutex_;
    std::vector<Delivery> pending_;
    // The earliest due frame in pending_ (the largest value when none), written under mutex_ and
    // read without it: a frame with nothing due takes no lock. Whatever another thread asks for
    // while a frame is pumped is due in a later frame, so it is never missed.
    std::atomic<uint64_t> earliestDue_{UINT64_MAX};

    std::mutex workerMutex_;
    std::condition_variable workerCv_;
    std::function<void()>* job_ = nullptr;
    bool jobDone_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace bh
