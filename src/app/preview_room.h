// A furnished test room for the desktop front end while the game's own levels are not built
// here: a floor, a wall, about forty pieces of furniture, a bottle that a tap kicks (it flips,
// lands with a sound, leaves a trail and a puff of particles) and a camera that follows it.
// It exercises every kind of render component and the audio manager.
#pragma once

#include <memory>

#include "app/game_app.h"
#include "platform/physics.h"

namespace bh {

class PreviewRoom {
  public:
    // Builds the room in the app's scene and gives the engine its physics world. The room must
    // be destroyed after the app (its colliders leave the world when the scene goes).
    explicit PreviewRoom(GameApp& app);
    ~PreviewRoom();
    PreviewRoom(const PreviewRoom&) = delete;
    PreviewRoom& operator=(const PreviewRoom&) = delete;

    GameObject& Bottle() { return *bottle_; }

  private:
    std::unique_ptr<PhysicsWorld> world_;
    GameObject* bottle_ = nullptr;
};

}  // namespace bh
