// DailyWeeklyRewardVFX: the reward fly-in of the challenges and tasks screens: gem (or point)
// sprites fly from a source rectangle to a counter. The gems are granted at once, before anything
// moves; when the first sprite arrives the counters are refreshed (AddGemsVisually).
//
// Owns: the sprites of the running fly-in (children of its own object, removed when they land).
// Rules: Show on an inactive effect still grants the gems and flies nothing. An effect is busy
// (`active`) from its start until the last sprite lands. Main thread only.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace bh {

class IGameDataService;
class RectTransform;

class DailyWeeklyRewardVFX : public Component {
  public:
    static constexpr int kSprites = 10;
    static constexpr float kFlySeconds = 0.7f;
    static constexpr float kStagger = 0.05f;

    bool active = false;
    bool gemsGiven = false;

    void Construct(Container& container) override;
    void Show(RectTransform* from, RectTransform* to, bool gems, int amount);

  private:
    IGameDataService* gameDataService_ = nullptr;
    int flying_ = 0;
};

}  // namespace bh
