// The one way into game state from another thread: MainThreadQueue::Post queues a function that
// the engine runs on the main thread at the start of the next frame, in posting order.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace bh {

class MainThreadQueue {
  public:
    // Thread-safe.
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(fn));
    }
    // Main thread: runs what was posted before this call; work posted meanwhile waits a frame.
    void RunPending() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
        }
        for (auto& fn : batch) {
            fn();
        }
    }
    bool Empty() const {
        std::lock_guard lock(mutex_);
        return queue_.empty();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace bh
