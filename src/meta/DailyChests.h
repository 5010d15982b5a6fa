// DailyChests: the row of chests on one bar of the tasks screen.
//
// Rules: CheckChests makes every chest whose percentage the bar has reached openable; the row
// is shown only with its tab. Main thread only.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace bh {

class DailyChest;

class DailyChests : public Component {
  public:
    std::vector<DailyChest*> chests;

    void CheckChests(float percent);
    void ToggleChests(bool shown);
    void ResetChests();
};

}  // namespace bh
