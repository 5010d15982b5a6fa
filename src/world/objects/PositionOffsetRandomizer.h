// PositionOffsetRandomizer: when created, moves its object by an offset drawn per axis uniformly
// between offsetFrom and offsetTo (both ends included), so repeated pieces do not line up.
#pragma once

#include "platform/scene.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class PositionOffsetRandomizer : public Component {
  public:
    Vector3 offsetFrom{};
    Vector3 offsetTo{};

    void Construct(Container& container) override;
    void Awake() override;

  private:
    RoomObjectServices services_;
};

}  // namespace bh
