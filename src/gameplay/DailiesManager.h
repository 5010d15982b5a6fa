// DailiesManager: registers itself as Instance when created and does nothing else.
#pragma once

#include "platform/scene.h"

namespace bh {

class DailiesManager : public Component {
  public:
    static DailiesManager* Instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) {
            instance_ = nullptr;
        }
    }

  private:
    static inline DailiesManager* instance_ = nullptr;
};

}  // namespace bh
