// CheckpointCreator: makes its room's checkpoint marker when the room is created, from the
// world builder's checkpoint template, under the room's spawn point (RoomDef::AddCheckpoint).
//
// Rules: runs once, in Awake, so the marker exists before the room is placed; a room that has a
// marker already keeps it.
#pragma once

#include "platform/scene.h"

namespace bh {

class CheckpointCreator : public Component {
  public:
    void Construct(Container& container) override { container_ = &container; }
    void Awake() override;

  private:
    Container* container_ = nullptr;
};

}  // namespace bh
