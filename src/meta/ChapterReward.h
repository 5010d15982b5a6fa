// ChapterReward: the chapter prize popup: the gems of the prize, a new bottle skin, or both.
//
// Rules: a new prize replaces the skin shown by an earlier one. Kinds: 0 gems, 1 a skin (gems
// when no skin is left to win), 2 gems and a skin (when one is left). Main thread only.
#pragma once

#include "data/bottle_types.h"
#include "platform/scene.h"

namespace bh {

class Button;
class ChallengesUI;
class IGameDataService;
class Random;
class Text;
struct BottleData;
struct BottlesSettings;

class ChapterReward : public Component {
  public:
    // Widgets, set by the layout.
    GameObject* root = nullptr;
    Text* gemRewardText = nullptr;
    Transform* bottleRoot = nullptr;
    GameObject* bottleRewardText = nullptr;
    GameObject* bottleObj = nullptr;
    Button* closeBtn = nullptr;
    ChallengesUI* challengesUI = nullptr;
    const BottlesSettings* bottlesSettings = nullptr;

    void Construct(Container& container) override;
    void Awake() override;

    void SetRewardParameters(int gems, int kind);
    void Toggle(bool on);
    void OnCloseBtnClicked() { Toggle(false); }
    bool IsShown() const;
    // A locked currency skin other than the two starting ones, at random; none when all are owned.
    const BottleData* GetAvailableSkinReward();

  private:
    void RandomSkinReward(int gems, bool onlySkin);

    IGameDataService* gameDataService_ = nullptr;
    Random* random_ = nullptr;
};

}  // namespace bh
