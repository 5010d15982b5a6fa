// OwnLook: marks an object of a room that draws itself (the reactive props): the room dressing
// draws no box over the colliders under it.
#pragma once

#include "platform/scene.h"

namespace bh {

class OwnLook : public Component {};

}  // namespace bh
