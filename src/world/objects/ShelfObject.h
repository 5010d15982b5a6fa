// ShelfObject: a shelf with one or more movers; at start one of them (chosen uniformly when there
// are several) runs its Init.
#pragma once

#include <vector>

#include "world/objects/GenericInteractive.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class ShelfObject : public Component {
  public:
    GenericInteractive::Mode mode = GenericInteractive::Mode::Static;  // not read
    std::vector<Handle<GenericInteractive>> movers;

    void Construct(Container& container) override;
    void Start() override;
    void ColliderTrigger() {}

  private:
    RoomObjectServices services_;
};

}  // namespace bh
