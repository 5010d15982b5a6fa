// PropModel: marks the part of a reactive prop that a model file may dress. The prop builds a
// plain look of primitive shapes under this object; when the model catalogue lists a model for
// the prop's kind (the key "prop/<kind>", or "<world>/prop/<kind>"), the room dressing hides
// those shapes and draws the model instead, stretched onto `size` with its bottom centre at this
// object's origin (the models' unit frame). Without a model the plain shapes stay. A look that
// stands on the floor gets a contact shadow; it stays where the room was built, or, for a prop
// that drives along the floor (`shadowTravels`: a car, a mower, a board), goes along with the
// look's parent.
//
// Rules: only the prop's static shapes go under this object; the parts its component moves,
// recolours or shows (doors, lids, shades, lights, particles) stay outside it, so the prop
// behaves the same whichever look it has.
#pragma once

#include <string>

#include "platform/scene.h"

namespace bh {

class PropModel : public Component {
  public:
    std::string kind;       // the room-file kind, e.g. "kitchenStove"
    Vector3 size{1, 1, 1};  // what the model's unit frame is stretched onto
    bool shadowTravels = false;
};

}  // namespace bh
