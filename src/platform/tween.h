// Tweens. PLACEHOLDER: the full facility replaces this declaration.
#pragma once

namespace bh {

struct Time;

class TweenManager {
  public:
    void Tick(const Time& time) {}
};

}  // namespace bh
