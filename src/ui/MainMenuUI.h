// MainMenuUI: the window over the prepared level in the state MainMenu: the gem counter, the
// level number, play, the shop, the daily-task, challenge, game-mode and leaderboard screens,
// the world switcher, the VIP camera toggle and the settings panel.
//
// Rules:
//  - While the save record's AnalyticsConsent is false, play, shop, settings, daily tasks,
//    challenges and game modes are ignored; the leaderboard, rate-us, sound, vibration, VIP,
//    consent and world buttons act at once (so does the backdrop tap that starts a level).
//  - Game modes also waits until one second after the scene was loaded; the leaderboard only
//    opens once an endless run was played.
//  - The challenges, daily-task, game-mode and leaderboard buttons open their screens (panels
//    inside the menu) when the game has them, otherwise placeholder panels inside the menu that
//    say what they are; Back (or Escape) closes them.
//  - The leaderboard badge is on while the leaderboard reports a weekly reward as due (checked
//    at every showing and every frame, also while the menu is hidden).
//  - Badges switch one frame after they are asked to. The gem label follows every change of the
//    gem total. "tower_jump_unlock" (15) and "endless_unlock" (25) are written when absent.
//  - Instance is the live menu. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/async.h"
#include "platform/event.h"
#include "ui/WindowUI.h"

namespace bh {

class Button;
class GameManager;
class IGameDataService;
class IPreferenceStore;
class Graphic;
class IChallengesScreen;
class IDailyTasksScreen;
class IGameModesScreen;
class ILeaderboardScreen;
class Image;
class IScreensServices;
class SettingsPanel;
class Text;
class WorldControl;
struct BottlesSettings;

class MainMenuUI : public WindowUI {
  public:
    enum class Panel { DailyTasks = 0, Challenges = 1, GameModes = 2, Leaderboard = 3 };
    static constexpr int kPanelCount = 4;

    // Widgets, set by the layout.
    Text* diamondsValueText = nullptr;
    Text* levelText = nullptr;
    Text* hint = nullptr;
    GameObject* crystalsPanel = nullptr;
    GameObject* settingsBtn = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    GameObject* enoughMoneyIconRoot = nullptr;
    Text* soundIconText = nullptr;
    Image* soundIcon = nullptr;
    std::string soundOnSprite = "icons/sound_on";
    std::string soundOffSprite = "icons/sound_off";
    // The sound button's face: its colour follows the setting with its caption.
    Graphic* soundIconGraphic = nullptr;
    GameObject* progressBottleHint = nullptr;
    GameObject* dailiesBtn = nullptr;
    GameObject* gameModesBtn = nullptr;
    std::vector<GameObject*> badgeRects;
    GameObject* vipModeDisabledBtn = nullptr;
    GameObject* vipModeEnabledBtn = nullptr;
    GameObject* challengesBtn = nullptr;
    GameObject* leaderboardBtn = nullptr;
    GameObject* goOutsideLocker = nullptr;
    GameObject* houseSelected = nullptr;
    GameObject* parkSelected = nullptr;
    GameObject* dailiesNotificationIcon = nullptr;
    GameObject* outsideNotificationIcon = nullptr;
    GameObject* challengesNotificationIcon = nullptr;
    GameObject* gameModesNotificationIcon = nullptr;
    GameObject* leaderboardNotificationIcon = nullptr;
    GameObject* challengesLocker = nullptr;
    GameObject* leaderboardLocker = nullptr;
    std::array<GameObject*, kPanelCount> panels{};
    const BottlesSettings* bottlesSettings = nullptr;

    static MainMenuUI* Instance() { return instance_; }

    void Construct(Container& container) override;
    void OnDestroy() override;
    void Update() override;

    // Handlers of the menu's controls.
    void OnPlayClick();
    void OnShopBtnClick();
    void OnSettingsBtnClick();
    void OnDailiesBtnClicked();
    void OnChallengesBtnClicked();
    void OnGameModesBtnClicked();
    void OnLeaderboardBtnClicked();
    void OnRateUsBtnClicked();
    void OnSoundBtnClick();
    void OnVibroBtnClick();
    void OnVipModeBtnClick();
    void OnManageGdprBtnClick();
    void OnCMPBtnClick();
    void GoOutside();
    void GoInside();

    // Operations of other parts of the game.
    void ToggleSettingsBtn(bool on);
    void ToggleChallengesBtn(bool on);
    void ToggleEndlessLobby(bool on);
    void ToggleVipModeButton(bool on);
    void OpenTowerJumpLevels();
    // Opens or closes the game-modes menu (the placeholder panel while the game has none).
    void ToggleGameModes(bool on);
    void UnlockChallengesBtn();
    void UnlockLeaderboard();
    void ToggleChallengesNotification(bool on);
    void ToggleDailiesNotification(bool on);
    void ToggleLeaderboardNotification(bool on);
    void ShowHint(const std::string& text);
    bool IsGameModeUnlocked() const;
    void CheckIsNewGameModeUnlocked();
    void CheckStateEnaughMoneyIcon();
    static int GetMinAvailablePrice(const BottlesSettings& settings, IGameDataService& data);
    bool IsAllBottleForMoneyUnlocked() const;

    // The placeholder panels.
    void TogglePanel(Panel panel, bool on);
    // Closes the open panel or the settings panel; false when nothing was open.
    bool ClosePanel();
    bool IsPanelOpen(Panel panel) const;

  protected:
    void OnAwake() override;
    void OnStart() override;
    void OnShowBegin() override;

  private:
    bool ConsentGiven() const;
    void OnChangeGems();
    void UpdateVipModeButton();
    void UpdateWorldSwitcher();
    void RefreshSoundIcon();
    void SetBadgeNextFrame(GameObject* badge, bool on);

    GameManager* gameManager_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    IScreensServices* services_ = nullptr;
    IChallengesScreen* challenges_ = nullptr;
    IGameModesScreen* gameModes_ = nullptr;
    IDailyTasksScreen* dailies_ = nullptr;
    ILeaderboardScreen* leaderboard_ = nullptr;
    WorldControl* world_ = nullptr;
    RoutineHandle remoteWait_;
    Vector2 defaultChallengesBtnPosition_;
    ScopedConnection gemsConn_;
    TimerHandle hintTimer_;
    TimerHandle cmpTimer_;
    bool notificationIconToggled_ = false;
    bool cmpBtnClicked_ = false;
    static inline MainMenuUI* instance_ = nullptr;
};

}  // namespace bh
