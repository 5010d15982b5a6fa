// GroundCollisionSound: plays its sound once, in 3D at its own position, at the first physical
// contact with an object of the "Ground" layer; disabling the object clears the block.
#pragma once

#include <string>

#include "platform/scene.h"

namespace bh {

class AudioManager;

class GroundCollisionSound : public Component {
  public:
    std::string soundName;
    bool collided = false;
    // Kept from the object's data; nothing reads them.
    bool isEnableTrigger = false;
    bool isAddedToQuestData = false;
    float yPos = 0;

    void Construct(Container& container) override;
    void OnDisable() override { collided = false; }
    void OnCollisionEnter(const Collision& collision) override;

  private:
    AudioManager* audio_ = nullptr;
};

}  // namespace bh
