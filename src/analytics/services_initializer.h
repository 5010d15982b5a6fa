// Starts the engine's online-services core with the environment "production" when it is
// created; a failure is only logged.
#pragma once

#include <string>

#include "platform/scene.h"

namespace bh {

class IOnlineServices;

class ServicesInitializer final : public Component {
  public:
    void Construct(Container& container) override;
    void Awake() override;
    bool IsInitialized() const { return initialized_; }

    std::string environment = "production";

  private:
    IOnlineServices* services_ = nullptr;
    bool initialized_ = false;
};

}  // namespace bh
