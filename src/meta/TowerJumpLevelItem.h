// TowerJumpLevelItem: one card of the tower-jump level list: its number ("LEVEL 01"), its stars,
// its lock and its play button.
//
// Rules:
//  - SetParameters (from the list's refresh) numbers the card, lights the stars the level
//    earned (a level without a result keeps its row) and unlocks the card when it is level 1 or
//    the level before it has at least one star. A card is never locked again by code.
//  - Play on a locked card shakes the last unlocked card's play button; on an open card it
//    prepares the tower level through the game manager and closes the game-modes menu.
//  - Main thread only; the play button calls the card through a weak handle.
#pragma once

#include "data/config_assets.h"
#include "meta/StarItems.h"
#include "platform/scene.h"

namespace bh {

class Button;
class GameManager;
class GameModesUI;
class IGameDataService;
class IGameplayScreens;
class Image;
class Text;

class TowerJumpLevelItem : public Component {
  public:
    static constexpr float kShakeSeconds = 1.0f;
    static constexpr float kShakeStrength = 10.0f;

    TowerJumpData towerJumpData;
    // Widgets, set by the layout.
    Text* levelText = nullptr;
    Transform* playBtnRect = nullptr;
    Image* backgroundImage = nullptr;
    GameObject* lockImage = nullptr;
    Image* playBtnImage = nullptr;
    GameObject* starsObj = nullptr;
    Button* playBtn = nullptr;
    StarItems stars;
    Color unlockedLevelColor{0.2f, 0.3f, 0.55f, 1};
    Color unlockedLevelBtnColor{0.22f, 0.78f, 0.36f, 1};
    Color lockedLevelBtnColor{0.42f, 0.45f, 0.52f, 1};
    GameModesUI* gameModesUI = nullptr;
    bool isUnlocked = false;
    int levelIndex = 0;

    void Construct(Container& container) override;
    void Awake() override;

    void SetParameters(int index);
    void CheckIsUnlocked();
    void UnlockLevel();
    void PlayBtnAnimation();
    void UpdateStars(int count) { stars.UpdateStars(count); }
    void OnPlayBtnClicked();

    // "LEVEL 01" ... "LEVEL 09", "LEVEL 10".
    static std::string LevelLabel(int index);

  private:
    GameManager* gameManager_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    IGameplayScreens* screens_ = nullptr;
};

}  // namespace bh
