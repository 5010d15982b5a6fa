// GameModeItem: one card of the game-modes menu (tower jump or endless): locked until the
// player's level reaches the mode's unlock level, then its art shows and its play button starts
// the mode.
//
// Rules:
//  - Nothing changes before remote configuration has ended (the card keeps its locked look).
//    Then a mode already unlocked opens at once; otherwise the unlock level of the two extra
//    modes is read from the preferences ("tower_jump_unlock", "endless_unlock") and the card
//    reads "REACH LEVEL n TO UNLOCK" until TotalProgress + 1 reaches it.
//  - Unlocking is recorded once in the game-modes service (its event fires the first time).
//  - Play hands the mode to the game manager (the endless run or the nickname popup, or the
//    tower-jump level list) and shows the menu's settings button again.
//  - Main thread only; the wait for remote configuration is a routine of the card.
#pragma once

#include "data/config_assets.h"
#include "platform/async.h"
#include "platform/scene.h"

namespace bh {

class Button;
class GameManager;
class IGameDataService;
class IGameplayScreens;
class IPreferenceStore;
class IScreensServices;
class Image;
class Text;

class GameModeItem : public Component {
  public:
    GameModeData gameModeData;
    int unlockLevel = 0;
    // Widgets, set by the layout.
    Image* backImage = nullptr;
    GameObject* gameModeImage = nullptr;
    GameObject* lockImage = nullptr;
    Text* unlockLevelText = nullptr;
    Color lockedColor{0.2f, 0.22f, 0.3f, 1};
    Color unlockedColor{0.2f, 0.3f, 0.55f, 1};
    Button* playBtn = nullptr;

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;

    void CheckIsUnlocked();
    void UnlockGameMode();
    void OnPlayBtnClicked();
    bool IsUnlocked() const { return unlocked_; }

    static std::string UnlockText(int level);

  private:
    Task<> WaitForRemoteConfiguration();
    // The unlock level of the two extra modes from the preferences (others keep theirs).
    void ReadUnlockLevel();

    GameManager* gameManager_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    IScreensServices* services_ = nullptr;
    IGameplayScreens* screens_ = nullptr;
    RoutineHandle remoteWait_;
    bool unlocked_ = false;
};

}  // namespace bh
