// CheckpointTrigger: a trigger volume that records where a revive puts the bottle. Every entry of
// an object tagged "Player" sets the world builder's LastCheckpoint to the world position of
// `spawnpoint` and writes the "checkpoint" event (room, position), so passing an earlier
// checkpoint again moves the revive position back to it.
#pragma once

#include "platform/scene.h"

namespace bh {

class EventLog;

class CheckpointTrigger : public Component {
  public:
    Handle<GameObject> spawnpoint;

    void Construct(Container& container) override;
    void OnTriggerEnter(Collider& other) override;

  private:
    EventLog* events_ = nullptr;
};

}  // namespace bh
