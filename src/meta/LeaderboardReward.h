// LeaderboardReward: the weekly reward panel: the rank the reward is paid for, the player's
// nickname and last record, the gems, and the first place's bottle.
//
// Rules: the panel reads the rank the player last saw on the board (PlayerPositionWhenLeft; 0,
// not on the board, shows "11.") and the last record, which it clears once shown. A new reward
// replaces the bottle of an earlier one. Main thread only.
#pragma once

#include <array>
#include <string>

#include "data/bottle_types.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace bh {

class IGameDataService;
class IPreferenceStore;
class Image;
class Text;
struct BottleData;

class LeaderboardReward : public Component {
  public:
    // Canvas units per model unit: the prize bottle fills its place on the panel.
    static constexpr float kModelUnits = 330;

    // Widgets, set by the layout.
    Text* playerPosition = nullptr;
    Text* playerNickname = nullptr;
    Text* playerDistance = nullptr;
    Text* gemRewardText = nullptr;
    Color yellowTextColor{1.0f, 0.84f, 0.2f, 1};
    Color blueTextColor{0.22f, 0.52f, 0.95f, 1};
    Transform* bottleModerTr = nullptr;
    GameObject* bottleReward = nullptr;
    GameObject* bottleRewardPlayer = nullptr;
    Image* positionImage = nullptr;
    Image* gemImage = nullptr;
    // The medals of ranks 1 to 3 (their tints go with them).
    std::array<std::string, 3> positionSprites{"Star", "Star", "Star"};
    std::array<Color, 3> positionColors{Color{1.0f, 0.84f, 0.2f, 1}, Color{0.8f, 0.84f, 0.9f, 1},
                                        Color{0.85f, 0.55f, 0.3f, 1}};
    // The gem piles of ranks 1-3, 4-7 and the rest, with their sizes.
    std::array<std::string, 3> gemSprites{"Diamond", "Diamond", "Diamond"};
    std::array<Vector2, 3> gemSpriteSizes{Vector2{260, 260}, Vector2{200, 200}, Vector2{150, 150}};

    void Construct(Container& container) override;

    // Fills the panel for `gems` and, when set, the bottle won.
    void SetRewardParameters(int gems, const BottleData* bottle);
    void SetGemSprite(int position);

    // The bottle shown (none when the reward has no bottle).
    GameObject* BottleModel() const { return bottleModel_; }

  private:
    IGameDataService* gameDataService_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    GameObject* bottleModel_ = nullptr;
};

}  // namespace bh
