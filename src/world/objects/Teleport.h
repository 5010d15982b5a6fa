// Teleport: moves the bottle to another place of the room. An entrance names its exit
// (`anotherTeleport`); when it is created it marks the exit as used and takes the exit's arrival
// point (`teleportTr`) as its target. The first entry of the bottle into an unused teleport
// moves the bottle there (TeleportBottleToLocation, its velocity kept); a teleport moves the
// bottle at most once per build, and an exit never does.
//
// Rules: a teleport that is not used and has no target (no partner, and no teleport names it)
// ignores the bottle and logs an error once; the room loader reports such teleports.
#pragma once

#include <string>

#include "world/objects/RoomProp.h"

namespace bh {

class Teleport : public RoomProp {
  public:
    Teleport() : RoomProp("Teleport") {}

    Handle<Teleport> anotherTeleport;
    Handle<GameObject> teleportTr;  // where a bottle sent to this teleport arrives
    std::string partnerName;        // the room file's name of the partner (linked when built)

    bool Teleported() const { return teleported_; }
    GameObject* Target() const { return targetTr_.Get(); }
    // The arrival point of this teleport; it is used from then on.
    GameObject* GetAnotherTeleport();

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    Handle<GameObject> targetTr_;
    bool teleported_ = false;
    bool reported_ = false;
};

}  // namespace bh
