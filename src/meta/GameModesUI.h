// GameModesUI: the game-modes menu, a panel of the main menu with one card per extra game mode
// (tower jump, endless), and in the same panel the tower-jump level list: a card per tower level
// with its stars and lock, the collected-stars counter and the all-stars reward block (the
// UniqueSkin1 bottle and 500 gems, claimed once per save) with its reward window.
//
// Owns: its cards (made by the layout), the reward block's state, the claim button's endless
// shake, its subscription to the rate-us window (the reward bottle hides while it is up).
// Rules:
//  - Toggle shows or hides the panel one frame later; opening checks the mode cards' locks,
//    closing closes the level list and hides the reward block. Back (Close) leaves the level
//    list for the mode cards, or closes the panel.
//  - The level list is refreshed at every opening: card i is level i; the star counter adds the
//    stored results of the listed levels (a level without a result counts 0) out of three per
//    card. Below the total the block shows what the reward is; at the total it offers the claim
//    until claimed and then shows it claimed.
//  - It is the main menu's game-modes seam. Instance is the live panel. Main thread only.
#pragma once

#include <vector>

#include "platform/async.h"
#include "platform/event.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "ui/ui_seams.h"

namespace bh {

struct BottlesSettings;
class Button;
class GameModeItem;
class IGameDataService;
class IGameplayScreens;
class RectTransform;
class Text;
class TowerJumpLevelItem;

class GameModesUI : public Component, public IGameModesScreen {
  public:
    static constexpr int kRewardGems = 500;
    static constexpr float kTallScreenHeight = 2350;
    static constexpr float kTallScreenBackY = -90;
    // Canvas units per model unit at scale 1: the model stands as tall as the drawn bottle.
    static constexpr float kModelUnits = 360;

    // Widgets, set by the layout.
    GameObject* root = nullptr;
    Button* closeBtn = nullptr;
    Button* claimRewardBtn = nullptr;
    Button* tapToContinueBtn = nullptr;
    Text* collectedStarsText = nullptr;
    GameObject* towerJumpRewardObj = nullptr;
    GameObject* towerJumpRewardReadyObj = nullptr;
    GameObject* towerJumpRewardClaimedObj = nullptr;
    GameObject* rewardUI = nullptr;
    GameObject* scrollRectObj = nullptr;
    GameObject* gameModesObj = nullptr;
    Transform* claimBtnRect = nullptr;
    RectTransform* backBtnRect = nullptr;
    GameObject* towerJumpLevelsObj = nullptr;
    GameObject* towerJumpTopPanel = nullptr;
    GameObject* towerJumpReward = nullptr;
    GameObject* towerJumpRewardBottle = nullptr;
    // The places of the reward's bottle (the block and the window) with their scale; Start puts
    // the UniqueSkin1 model in each, over the drawn stand-in.
    struct RewardBottlePlace {
        GameObject* place = nullptr;
        float scale = 1;
    };
    std::vector<RewardBottlePlace> rewardBottles;
    const BottlesSettings* bottlesSettings = nullptr;
    std::vector<TowerJumpLevelItem*> towerJumpLevels;
    std::vector<GameModeItem*> gamemodes;
    bool towerJumpLevelsOpened = false;

    static GameModesUI* Instance() { return instance_; }

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // IGameModesScreen: the main menu's button, the level list and Back.
    void Toggle(bool open) override;
    void OpenTowerJumpLevels() override;
    bool IsOpen() const override;
    bool CloseTop() override;

    void Close();
    void CloseTowerJumpLevels();
    void SetParametersForTowerJumpLevels();
    // Level index - 1 has at least one star.
    bool IsPreviousLevelCompleted(int levelIndex) const;
    // The last unlocked card in list order; null when none.
    TowerJumpLevelItem* GetLastAvailableLevel() const;
    void LastPlayableLevelAnimation();
    void OnClaimRewardBtnClick();
    void OnTapToContinueClick();
    void OnRateUsScreenStateChanged(bool shown);

    // Stars collected over the listed levels, and the most there are.
    int CollectedStars() const;
    int TotalStars() const { return 3 * int(towerJumpLevels.size()); }

  private:
    void HideRewardBlock();

    IGameDataService* gameDataService_ = nullptr;
    IGameplayScreens* screens_ = nullptr;
    TimerHandle toggle_;
    Tween claimShake_;
    ScopedConnection rateUsConn_;
    bool rateUsShown_ = false;
    bool open_ = false;

    static inline GameModesUI* instance_ = nullptr;
};

}  // namespace bh
