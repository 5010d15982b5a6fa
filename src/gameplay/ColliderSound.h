// ColliderSound: plays its sound (2D) at every contact with an object tagged "Player".
#pragma once

#include <string>

#include "platform/scene.h"

namespace bh {

class AudioManager;

class ColliderSound : public Component {
  public:
    std::string soundOnCollide;

    void Construct(Container& container) override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    AudioManager* audio_ = nullptr;
};

}  // namespace bh
