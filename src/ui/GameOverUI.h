// GameOverUI: the screen that closes every attempt (the result, the gems earned, the rewarded
// offers, the skip offer after repeated failures) and the way on from it: a tap, the skip
// offer's buttons, and the challenge-unlocked and game-mode-unlocked popups, which end in the
// ads controller's interstitial request (continued one frame later to the next level or a
// restart) or in the preparation of the next scene.
//
// Rules:
//  - Shown: GameOverScreenEnabled is set (a lost attempt then routes nothing more) until the
//    player continues. Every show hides both popups and offers the rewarded buttons anew.
//  - The window hands the game on once per show: after the first continuation (an interstitial
//    request or a scene preparation) taps and buttons do nothing; while a popup is open a tap on
//    the screen behind it does nothing (only the popup's buttons act).
//  - The fallback of the challenge popup (no challenge for its level) continues through the
//    skip path; after a won level that path keeps the attempt won (next level).
//  - The challenge popup shows two bottles drawn from the gem-bought skins; a smaller pool
//    shows what it has.
//  - Rewarded offers go through the ads seam (none loaded: the buttons stay hidden).
//  - A challenge lost by a fall or a fire shows no limit reason.
//  - Every attempt feeds the weekly leaderboard (its opponents grow after a won regular level, a
//    loss, a skip and an endless run); the continuation after an endless run opens the board.
#pragma once

#include <string>
#include <vector>

#include "data/config_assets.h"
#include "platform/analytics_sdk.h"
#include "platform/async.h"
#include "ui/GamePlayUI.h"
#include "ui/WindowUI.h"

namespace bh {

class FlyingsGems;
class GameManager;
class GamePlayControl;
class IGameDataService;
class IGameplayAds;
class IPreferenceStore;
class IChallengeLives;
class ILeaderboardNotifications;
class ILeaderboardScreen;
class IScreensAnalytics;
class IScreensServices;
class Random;
class Text;
class WorldControl;
struct BottlesSettings;

class GameOverUI : public WindowUI {
  public:
    static constexpr float kDefaultExtraRewardChance = 0.25f;
    static constexpr int kExtraRewardGems = 100;
    static constexpr float kLaterButtonDelay = 3.0f;

    // Widgets, set by the layout.
    GameObject* btnReward = nullptr;
    GameObject* getStarBtn = nullptr;
    GameObject* skipBtns = nullptr;
    Text* txtHeader = nullptr;
    Text* diamondsValueText = nullptr;
    Text* gemsLabel = nullptr;
    Text* newRecordTimeText = nullptr;
    Text* newRecordJumpText = nullptr;
    GameObject* timeRecord = nullptr;
    GameObject* jumpRecord = nullptr;
    Text* failReasonText = nullptr;
    Text* untilNewLocationText = nullptr;
    Text* newLocationText = nullptr;
    GameObject* newLocationObj = nullptr;
    Text* endlessTravelledDistance = nullptr;
    GameObject* endlessDistanceObj = nullptr;
    Text* personalBestText = nullptr;
    GameObject* personalBestObj = nullptr;
    GameObject* tapToContinueObj = nullptr;
    GameObject* tapToPlayNextObj = nullptr;
    GameObject* gems = nullptr;
    GameObject* totalGems = nullptr;
    GameObject* towerJumpStarsRow = nullptr;
    StarRow towerJumpStars;
    Transform* lightsTr = nullptr;
    FlyingsGems* flyingGems = nullptr;
    std::vector<GameObject*> UIToggleObjects;
    // The challenge-unlocked popup.
    GameObject* challengeUnlockedObj = nullptr;
    Text* challengeNumberText = nullptr;
    GameObject* maybeLaterBtn = nullptr;
    std::vector<Text*> bottleLabels;  // where the two drawn bottles are shown
    // The game-mode-unlocked popup.
    GameObject* gameModeUnlockedObj = nullptr;
    GameObject* gameModeMaybeLaterBtn = nullptr;
    GameObject* endlessImage = nullptr;
    GameObject* towerJumpImage = nullptr;
    Text* gameModeTitle = nullptr;

    // Content.
    const BottlesSettings* bottlesSettings = nullptr;
    std::vector<ChallengeData> challengeDatas;
    TowerJumpData firstTowerJumpData;
    float extraRewardChance = kDefaultExtraRewardChance;

    void Construct(Container& container) override;
    void OnDestroy() override;
    void Update() override;

    // The tap anywhere on the window.
    void OnScreenClick();
    void OnSkipBtnClicked();
    void OnReplayBtnClicked();
    void OnPlayNowBtnClicked();
    void OnMaybeLaterBtnClicked();
    void OnPlayGameModeBtnClicked();
    void OnMaybeLaterGameModeBtnClicked();
    void OnRewardCollect();
    void OnGetStarBtnClicked();
    void CheckIsChallengeUnlocked();
    void ToggleChallengeUnlocked(bool show, int level);
    void ToggleGameModeUnlocked(bool show, bool endless);

    bool IsRewardActive() const;
    bool NeedToShowChallengePopup() const { return needToShowChallengePopup_; }
    bool ForceNextLevel() const { return forceNextLevel_; }
    bool IsSkipScreen() const { return isSkipScreen_; }
    // The window has handed the game on (until its next show).
    bool HasContinued() const { return continued_; }
    bool PopupOpen() const;
    const std::vector<int>& ChallengeUnlockLevels() const { return challengeUnlockLevels_; }
    // The bottles the last challenge popup drew.
    const std::vector<EBottleType>& DrawnBottles() const { return drawnBottles_; }

  protected:
    void OnAwake() override;
    void OnStart() override;
    void OnShowBegin() override;
    void OnHideBegin() override;

  private:
    int LevelAfterAttempt() const;
    // The leaderboard and its reminders, looked up when first needed (they may be bound after
    // this window).
    ILeaderboardScreen* Leaderboard();
    ILeaderboardNotifications* LeaderboardNotes();
    std::string Placement() const;
    void Continue(const std::string& placement);
    bool TowerJumpPopupDue(int level) const;
    bool EndlessPopupDue(int level) const;
    const ChallengeData* ChallengeUnlockingAt(int level) const;
    void ShowLaterButtonAfterDelay(GameObject* button);
    void ToggleUI(bool on);
    // Parameters keep their types (text, integer, real) and their order.
    void LogEvent(const std::string& name, std::vector<AnalyticsParam> params = {});

    GameManager* gameManager_ = nullptr;
    GamePlayControl* gamePlayControl_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    IGameplayAds* ads_ = nullptr;
    IScreensAnalytics* analytics_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    IScreensServices* services_ = nullptr;
    IChallengeLives* lives_ = nullptr;
    ILeaderboardNotifications* leaderboardNotes_ = nullptr;
    ILeaderboardScreen* leaderboard_ = nullptr;
    Container* container_ = nullptr;
    WorldControl* world_ = nullptr;
    Random* random_ = nullptr;
    ScopedConnection gemsConn_;
    TimerHandle laterTimer_;
    std::vector<int> challengeUnlockLevels_;
    std::vector<EBottleType> drawnBottles_;
    const ChallengeData* challengeData_ = nullptr;
    const ChallengeData* currentChallengeData_ = nullptr;
    bool hided_ = true;
    bool forceNextLevel_ = false;
    bool isSkipScreen_ = false;
    bool needToShowChallengePopup_ = false;
    bool gameModeUnlocked_ = false;
    bool endlessModeUnlocked_ = false;
    bool continued_ = false;
    bool wonAttempt_ = false;
};

}  // namespace bh
