// The crash reaction of every level: the attempt ends as lost.
#pragma once

#include "gameplay/BottleCrashedControl.h"

namespace bh {

class GamePlayControl;

class RegularBottleCrashed : public BottleCrashedControl {
  public:
    void Construct(Container& container) override;
    void OnBottleCrashed() override;

  private:
    GamePlayControl* gamePlay_ = nullptr;
};

}  // namespace bh
