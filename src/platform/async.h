// Asynchronous work on the main thread (coroutines and component routines).
// PLACEHOLDER: the full facility replaces this declaration.
#pragma once

namespace bh {

struct Time;

class CoroutineScheduler {
  public:
    // Resumes everything that is due this frame.
    void Tick(const Time& time) {}
};

}  // namespace bh
