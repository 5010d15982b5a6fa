// GroundTriggerSound: plays its sound once, in 3D at its own position, when an object of the
// "Ground" layer first enters its trigger; disabling the object clears the block.
#pragma once

#include <string>

#include "platform/scene.h"

namespace bh {

class AudioManager;

class GroundTriggerSound : public Component {
  public:
    std::string soundName;
    bool collided = false;

    void Construct(Container& container) override;
    void OnDisable() override { collided = false; }
    void OnTriggerEnter(Collider& other) override;

  private:
    AudioManager* audio_ = nullptr;
};

}  // namespace bh
