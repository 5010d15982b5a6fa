// The top of the game's control: the three-state machine (MainMenu -> GamePlay -> GameFinish),
// the preparation of the scene for every kind of level (regular, challenge, boss, endless, tower
// jump), the start of play from the main menu, the level end's bookkeeping, the return to the
// main menu, and the process-wide values that tell the rest of the game what is being played.
//
// Rules:
//  - The machine starts in MainMenu when the component starts; the entry of MainMenu prepares the
//    level of the current mode. A change to the current state does nothing; every change is
//    published after its entry step and written to the event log as "state".
//  - Every preparation builds the scene, spawns the bottle at the new spawn point, resets its
//    effects and sets the mode's kick parameters. Every preparation other than a challenge sets
//    ChallengeType to None; every preparation takes TutorialLevel from its rooms (false unless
//    the world builder says otherwise); each endless run starts with the late-revive flag clear.
//  - Challenge and boss levels enter GamePlay directly; the others wait in MainMenu for the tap
//    that calls StartGame, which also gives the first kick (not on the first tower-jump level
//    while its tutorial is on).
//  - GameFinish raises the current world's progress by one after a won level of the Normal mode
//    without a challenge ("progress" in the event log) and reports every challenge attempt.
//  - The process-wide values are statics; ResetStatics restores their start values (tests).
//  - Instance is the live component (cleared when it is destroyed). Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config_assets.h"
#include "data/game_types.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GamePlayControl.h"
#include "gameplay/LevelColor.h"
#include "gameplay/gameplay_seams.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/state_machine.h"

namespace bh {

class EventLog;
class IClock;
class IGameDataService;
class IGameplayAds;
class LevelProgressControl;
class IPreferenceStore;
class IRewardService;
class Random;
class WorldControl;

class GameManager : public Component {
  public:
    enum class State { MainMenu = 0, GamePlay = 1, GameFinish = 2 };
    using StateChange = bh::StateChange<State>;
    static const char* StateName(State s);

    // Scene references.
    Handle<BottleControl> bottle;
    Handle<GamePlayControl> gamePlay;
    Handle<WorldControl> world;

    // Level data: the tower-jump level StartLevel prepares and the two boss levels.
    TowerJumpData towerJumpData;
    BossLevelData bossLevelTime;
    BossLevelData bossLevelJumps;

    // The world of the prepared regular level.
    bh::WorldType WorldType = bh::WorldType::House;
    bool ReviveUsed = false;
    bool ReviveUsedAfter80 = false;
    bool FirstBoot = false;
    int SessionCrashed = 0;
    int ReviveCount = 0;
    int TryCount = 0;
    int TryAgainClickedCount = 0;
    std::optional<ChallengeData> currentChallengeData;
    bool rateUsTimerEnabled = false;
    float timer = 0;
    // The room colour sets RoomBlock reads.
    LevelColorData levelColors;
    // Sound names of the room loudspeaker's clips.
    std::vector<std::string> loudspeakerSounds;
    // Consulted by LevelNext: a handler that returns true keeps the game from the main menu.
    std::function<bool()> OnLevelNext;

    // Process-wide values.
    static GameMode CurrentGameMode() { return currentGameMode_; }
    static void SetCurrentGameMode(GameMode mode);
    static Event<GameMode>& GameModeChanged() { return gameModeChanged_; }
    // Raised at the end of the regular, challenge, endless and tower-jump preparations, where
    // the challenges screen refreshes its best results (the camera rig sets its pitch then).
    static Event<>& BestResultsUpdated() { return bestResultsUpdated_; }
    // Raised after a regular level was prepared, where the challenges screen refreshes which
    // cards are open.
    static Event<>& ChallengesUnlockUpdated() { return challengesUnlockUpdated_; }
    // Raised at the end of LevelRevive, where the leaderboard grows two of its lower rows.
    static Event<>& LevelRevived() { return levelRevived_; }
    static inline bh::ChallengeType ChallengeType = bh::ChallengeType::None;
    static inline int ChallengeId = 0;
    static inline int ChallengeIndex = 0;
    static inline float ChallengeTime = 0;
    static inline int ChallengeJumps = 0;
    static inline bh::BossLevelType BossLevelType = bh::BossLevelType::None;
    static inline float BossLevelTime = 0;
    static inline int BossLevelJumps = 0;
    static inline bool Playing = true;
    static inline bool GameStarted = false;
    static inline bool TouchedGround = false;
    static inline bool NewRecord = false;
    static inline bool FailReasonTime = false;
    static inline bool GameOverScreenEnabled = false;
    static inline bool TutorialLevel = false;
    static inline bool uiEnabled = true;
    static inline int failCount = 0;
    static inline int EndlessHealth = 2;
    static inline int TowerJumpStars = 0;
    static inline int TowerJumpLevelId = 0;
    static inline int TowerJumpLevelIndex = 0;
    static inline bool StartFromTowerJumpPopUp = false;
    static inline bool InfiniteChallengeHealth = false;
    static Event<>& EndlessReviveAction() { return endlessReviveAction_; }
    // Prepares the shaders of lit lamps once per run (the room lamps call it when enabled); our
    // renderers compile every shader at start-up, so only the first call is recorded.
    static void WarmUpLightShaderVariants() { LightShaderVariantsWarmedUp = true; }
    static inline bool LightShaderVariantsWarmedUp = false;
    static void ResetStatics();

    static GameManager* Instance() { return instance_; }

    GameManager();

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    // Play from the main menu; the backdrop's pointer-down calls BackDropClick.
    void BackDropClick();
    void StartGame();
    void StartGameFromQuestScreen();
    void KickBottle();

    // Preparations.
    void StartLevel();
    void PrepareScene();
    // The regular level of `world` (the world switcher's choice); PrepareScene takes the world
    // from the total progress.
    void PrepareSceneIn(bh::WorldType world);
    void PrepareSceneForChallenge(const ChallengeData& data, int challengeIndex);
    void PrepareSceneForBossLevel(bool timeLevel);
    void PrepareSceneForEndless();
    void PrepareSceneForTowerJump(const TowerJumpData& data, int levelIndex);
    void PrepareModeScene(GameMode newGameMode);

    // The return to the main menu.
    void LevelNext();
    void LevelRestart() { GoMainMenu(); }
    void GoMainMenu();

    // Level end, revives, rewards and the rate-us prompt.
    void IncreaseLevel();
    void EndlessRevive();
    // Whether a crashed bottle may be offered a revive (a rewarded ad loaded, the network
    // reachable, and per kind of level: a landing and a checkpoint, or one per challenge).
    bool NeedRevive() const;
    // At most two revives per attempt: a second one only when the first happened at 80 % of
    // the level or less and the new crash is above 80 %.
    bool IsReviveUsed() const;
    void LevelRevive();
    void TowerJumpRevive();
    // The gems a finished level is worth (read after the level end raised the world progress).
    int GemsReward() const;
    // Records a won challenge's result (only while a challenge runs); sets NewRecord.
    void SetBestResultForChallenge(float time, int jumps);
    // At most three prompts in the game's lifetime, a day apart, after five minutes of play.
    void RequestStoreReview();
    float previousTimeResult = 0;
    int previousJumpResult = 0;
    static constexpr float kReviveProgressThreshold = 0.8f;
    static constexpr float kRateUsMinPlaySeconds = 300.0f;
    static constexpr int kRateUsMaxPrompts = 3;
    int SessionGamesPlayed() const { return sessionGamesPlayed_; }
    void SetSessionGamesPlayed(int value);
    void IncreaseFailCount() { ++failCount; }
    void ResetFailCount() { failCount = 0; }
    int GetFailCount() const { return failCount; }
    void ResetTries() {
        TryCount = 0;
        TryAgainClickedCount = 0;
    }

    void OnWorldChanged();
    void OnGamePlayChange(const GamePlayControl::StateChange& change);

    bool IsOutsideUnlocked() const;
    bool NoAds() const { return true; }
    bool VipModeEnabled() const;
    // Reads the vibration setting; nothing in the game vibrates.
    void DoHaptic(HapticForce force);
    void PlayLoudspeaker();
    void SetLevel();
    void DecreaseLevel();

    State CurrentState() const { return fsm_.CurrentState(); }
    Subject<StateChange>& StateChangeAsObservable() { return fsm_.Changes(); }
    void ChangeState(State s) { fsm_.ChangeState(s); }

  private:
    void MainMenu_Enter() { StartLevel(); }
    void GamePlay_Enter();
    void GameFinish_Enter();
    void Spawn();
    void DetachBottle();
    void ResetAttemptFlags();
    float LevelProgress() const;

    IGameDataService* gameDataService_ = nullptr;
    IRewardService* rewardService_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    const IClock* clock_ = nullptr;
    IGameplayAds* ads_ = nullptr;
    LevelProgressControl* progress_ = nullptr;
    EventLog* events_ = nullptr;
    Random* random_ = nullptr;
    GameplaySeams seams_ = GameplaySeams::Null();
    StateMachine<State> fsm_;
    ConnectionBag connections_;
    TimerHandle loudspeakerTimer_;
    int sessionGamesPlayed_ = 0;
    bool loudspeakersEnabled_ = true;

    static inline GameMode currentGameMode_ = GameMode::Normal;
    static inline Event<GameMode> gameModeChanged_;
    static inline Event<> bestResultsUpdated_;
    static inline Event<> challengesUnlockUpdated_;
    static inline Event<> levelRevived_;
    static inline Event<> endlessReviveAction_;
    static inline GameManager* instance_ = nullptr;
};

}  // namespace bh
