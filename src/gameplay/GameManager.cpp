/*
 * Drives the game from menu through play to finish with a three-state machine whose enter actions
 * start the level, count the game and raise the progress. The preparations set the mode and the
 * attempt's statics, build the level in WorldControl, spawn the bottle and align the camera, in
 * that order, since the spawn point comes from the level and the camera from the bottle. A level's
 * Finish state arrives through a subscription made in Awake and leads to GameFinish; revives lead
 * back to GamePlay. World, bottle and level may be absent, so they are checked at each use.
 */
#include "gameplay/GameManager.h"

#include "data/date_time.h"
#include "data/facet.h"
#include "data/game_data_service.h"
#include "data/game_settings.h"
#include "data/reward_service.h"
#include "gameplay/GameTitle.h"
#include "gameplay/LevelProgressControl.h"
#include "gameplay/gameplay_ads.h"
#include "gameplay/gameplay_events.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "world/RoomLibrary.h"
#include "world/WorldControl.h"

namespace bh {

namespace {
// The machine's state before the component starts (no member of the enumeration).
constexpr auto kNotStarted = static_cast<GameManager::State>(-1);
// Length of the timer that keeps the loudspeakers quiet after a sound.
constexpr float kLoudspeakerPause = 10.0f;
}  // namespace

// A value outside the enumeration, kNotStarted included, reads as "None", so the first change is
// logged as coming from None.
const char* GameManager::StateName(State s) {
    switch (s) {
        case State::MainMenu:
            return "MainMenu";
        case State::GamePlay:
            return "GamePlay";
        case State::GameFinish:
            return "GameFinish";
    }
    return "None";
}

// Listeners hear of real changes only, so a second Normal level in a row fires nothing. The static
// is written before the call, so they can read CurrentGameMode in their callback.
void GameManager::SetCurrentGameMode(GameMode mode) {
    if (mode == currentGameMode_) {
        return;
    }
    currentGameMode_ = mode;
    gameModeChanged_.Invoke(mode);
}

// Statics outlive the component and its scene, so without this the values of one run would carry
// over into the next. The mode is written directly, which means GameModeChanged listeners are not
// told.
void GameManager::ResetStatics() {
    currentGameMode_ = GameMode::Normal;
    ChallengeType = bh::ChallengeType::None;
    ChallengeId = 0;
    ChallengeIndex = 0;
    ChallengeTime = 0;
    ChallengeJumps = 0;
    BossLevelType = bh::BossLevelType::None;
    BossLevelTime = 0;
    BossLevelJumps = 0;
    Playing = true;
    GameStarted = false;
    TouchedGround = false;
    NewRecord = false;
    FailReasonTime = false;
    GameOverScreenEnabled = false;
    TutorialLevel = false;
    uiEnabled = true;
    failCount = 0;
    EndlessHealth = 2;
    TowerJumpStars = 0;
    TowerJumpLevelId = 0;
    TowerJumpLevelIndex = 0;
    StartFromTowerJumpPopUp = false;
    InfiniteChallengeHealth = false;
    ResetTutorialFlags();
}

// Starting outside the enumeration makes the move to MainMenu in Start a change from a different
// state.
GameManager::GameManager() : fsm_(kNotStarted) {
    fsm_.SetStateName([](State s) { return std::string(StateName(s)); });
    fsm_.Bind(State::MainMenu, [this] { MainMenu_Enter(); });
    fsm_.Bind(State::GamePlay, [this] { GamePlay_Enter(); });
    fsm_.Bind(State::GameFinish, [this] { GameFinish_Enter(); });
}

// The lookups may come back empty, so their users check first. The exceptions are ads_, which gets
// a null object, and the seams, which are called unchecked throughout and must all be filled by
// GameplaySeams::From.
void GameManager::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
    rewardService_ = container.TryResolve<IRewardService>();
    events_ = container.TryResolve<EventLog>();
    random_ = container.TryResolve<Random>();
    seams_ = GameplaySeams::From(container);
    prefs_ = container.TryResolve<IPreferenceStore>();
    clock_ = container.TryResolve<IClock>();
    ads_ = container.TryResolve<IGameplayAds>();
    if (!ads_) {
        ads_ = &IGameplayAds::Null();
    }
    progress_ = container.TryResolve<LevelProgressControl>();
    // A reference set beforehand wins over the container; the same goes for the bottle and the
    // world.
    if (!gamePlay) {
        gamePlay = container.TryResolve<GamePlayControl>();
    }
    if (!bottle) {
        bottle = container.TryResolve<BottleControl>();
    }
    if (!world) {
        world = container.TryResolve<WorldControl>();
    }
}

void GameManager::Awake() {
    instance_ = this;
    // Subscribed before Start so that the first change, into MainMenu, reaches the event log as
    // well.
    connections_ += fsm_.Changes().Subscribe([this](const StateChange& c) {
        WriteStateEvent(events_, "GameManager", StateName(c.oldState), StateName(c.newState));
    });
    if (GamePlayControl* level = gamePlay.Get()) {
        // The machine learns of a finished level through this subscription, so the level control
        // has to be known by now.
        connections_ += level->StateChangeAsObservable().Subscribe(
            [this](const GamePlayControl::StateChange& c) { OnGamePlayChange(c); });
    }
    ReviveUsed = false;
    ReviveUsedAfter80 = false;
    if (gameDataService_) {
        // Read before any finish of this run raises the count, so 0 means that no game was ever
        // completed.
        FirstBoot = gameDataService_->PlayerProgressService().GamesPlayed() == 0;
    }
    if (WorldControl* w = world.Get()) {
        // A zero checkpoint stands for none reached: NeedRevive refuses a regular revive while its
        // x is 0.
        w->SetLastCheckpoint(Vector3::Zero());
        connections_ += w->OnWorldChanged().Add([this] { OnWorldChanged(); });
    }
}

void GameManager::Start() {
    fsm_.ChangeState(State::MainMenu);
}

void GameManager::Update() {
    // Feeds RequestStoreReview, which wants more than kRateUsMinPlaySeconds. Counting begins when
    // StartGame or one of the special preparations enables it.
    if (rateUsTimerEnabled) {
        timer += GetTime().deltaTime;
    }
}

void GameManager::OnDestroy() {
    // The listeners capture this and must not outlive it. The check below keeps a newer manager's
    // registration intact when an older one goes.
    connections_.Clear();
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    // Losing focus can be the last chance to save, since a phone may end a background app without
    // further notice.
    if (!hasFocus && gameDataService_) {
        gameDataService_->SaveAll();
    }
}

// --- start of play --------------------------------------------------------------------------

void GameManager::BackDropClick() {
    // Clicks outside the menu are ignored, otherwise a tap during play would run StartGame again.
    if (fsm_.IsInState(State::MainMenu)) {
        StartGame();
    }
}

void GameManager::StartGame() {
    if (gameDataService_) {
        if (WorldControl* w = world.Get()) {
            gameDataService_->TaskProgressService().UpdateDailyTaskProgression(
                w->GetStartLocationTaskID(WorldType));
        }
    }
    // Entering GamePlay starts the level, so it comes before the kick.
    fsm_.ChangeState(State::GamePlay);
    // While the tower-jump tutorial is on, the opening kick is held back and the left tutorial is
    // shown instead.
    if (!TowerJumpTutorialFlags::TutorialEnabled) {
        KickBottle();
    }
    rateUsTimerEnabled = true;
    GameStarted = true;
    if (TowerJumpTutorialFlags::TutorialEnabled && CurrentGameMode() == GameMode::TowerJump) {
        seams_.tutorials->ShowTowerJumpLeftTutorial();
    }
}

// Enters play without the kick, the daily task and the started flags that StartGame adds.
void GameManager::StartGameFromQuestScreen() {
    fsm_.ChangeState(State::GamePlay);
}

void GameManager::KickBottle() {
    BottleControl* b = bottle.Get();
    if (!b) {
        return;
    }
    if (CurrentGameMode() == GameMode::TowerJump) {
        const Input& input = GetEngine().GetInput();
        // The half of the screen under the pointer gives the direction: on a width of 1080, x 541
        // kicks forward, while 540 and below kick backward.
        const int half = input.Screen().width / 2;
        if (input.PointerPosition().x > float(half)) {
            b->Kick(true, true);
        } else {
            b->KickBackward(true, true);
        }
        return;
    }
    b->Kick(true, true);
}

void GameManager::GamePlay_Enter() {
    if (GamePlayControl* level = gamePlay.Get()) {
        level->Start_Enter();
    }
    seams_.analytics->StartPlayTimer();
    seams_.screens->HideGameTitle();
    if (GameTitle* title = GameTitle::Instance()) {
        title->Hide();
    }
    // This state is entered after a revive too. LevelRevive and TowerJumpRevive set their flag
    // before the change, so the attempt's count survives and no second level start is logged.
    if (!ReviveUsed && !ReviveUsedAfter80) {
        ReviveCount = 0;
        seams_.analytics->LevelStart();
    }
}

// --- preparations ---------------------------------------------------------------------------

void GameManager::StartLevel() {
    switch (CurrentGameMode()) {
        case GameMode::Endless:
            PrepareSceneForEndless();
            break;
        case GameMode::TowerJump:
            // The call below passes level index 1, so with the pop-up flag set it is skipped and
            // the level already prepared stays.
            if (!StartFromTowerJumpPopUp) {
                PrepareSceneForTowerJump(towerJumpData, 1);
            }
            break;
        case GameMode::Normal:
            PrepareScene();
            break;
    }
}

// Clears what every preparation needs cleared. ReviveUsedAfter80 and NewRecord are not part of it;
// the preparations that reset them do so themselves.
void GameManager::ResetAttemptFlags() {
    ReviveUsed = false;
    GameStarted = false;
    TouchedGround = false;
    Playing = true;
}

// Call it after the level is built, because the tutorial flag and the spawn point are read from
// the world. The flag is taken over even when there is no bottle to place.
void GameManager::Spawn() {
    WorldControl* w = world.Get();
    BottleControl* b = bottle.Get();
    if (w) {
        TutorialLevel = w->TutorialLevel();
    }
    if (!w || !b) {
        return;
    }
    b->SpawnAtPosition(w->SpawnPoint());
    b->ResetEffects();
    b->SetBottleParameters();
}

// Called before the world builds a level, so that the bottle does not hang on a carrier the
// rebuild may take away.
void GameManager::DetachBottle() {
    if (BottleControl* b = bottle.Get()) {
        b->DetachFromCarrier();
    }
}

void GameManager::PrepareScene() {
    WorldControl* w = world.Get();
    if (w && gameDataService_) {
        // The total progress decides the world here. Without a world or saved data the fallback
        // below keeps the world already in use.
        PrepareSceneIn(
            w->GetWorldTypeByLevelIndex(gameDataService_->PlayerProgressService().TotalProgress()));
        return;
    }
    PrepareSceneIn(w ? w->CurrentWorld() : WorldType);
}

// Builds a regular level but leaves the state machine alone, unlike the challenge and boss
// preparations, which go straight into play. The bh:: prefix is needed because the member
// WorldType hides the enumeration's name inside the class.
void GameManager::PrepareSceneIn(bh::WorldType next) {
    WorldControl* w = world.Get();
    if (w) {
        WorldType = next;
        w->SetCurrentWorld(next);
    }
    ChallengeType = bh::ChallengeType::None;
    BossLevelType = bh::BossLevelType::None;
    TowerJumpTutorialFlags::TutorialEnabled = false;
    if (w) {
        w->SetLastCheckpoint(Vector3::Zero());
    }
    // Listeners of the mode change run at this point, before the level is built.
    SetCurrentGameMode(GameMode::Normal);

    ReviveUsedAfter80 = false;
    NewRecord = false;
    ResetAttemptFlags();
    TryCount += 1;

    if (w) {
        DetachBottle();
        w->SetupScene();
    }
    Spawn();
    // Comes after Spawn because the rig takes its x from the object it follows, by default the
    // bottle.
    seams_.camera->Align();

    seams_.screens->UpdateChallengeBestResults();
    // Fired once mode, level and camera are in place; CameraVipMode reads the mode in its listener
    // to choose the pitch.
    bestResultsUpdated_.Invoke();
    seams_.screens->UpdateChallengesUnlocked();
    challengesUnlockUpdated_.Invoke();
}

void GameManager::PrepareSceneForChallenge(const ChallengeData& data, int challengeIndex) {
    WorldControl* w = world.Get();
    // Challenges are built in House whatever world was played before; the switch is skipped when
    // it is already current.
    if (w && w->CurrentWorld() != bh::WorldType::House) {
        w->SetCurrentWorld(bh::WorldType::House);
    }
    // The finish, the reward and the best-result code read the challenge from here later on.
    currentChallengeData = data;
    TowerJumpTutorialFlags::TutorialEnabled = false;
    SetCurrentGameMode(GameMode::Normal);
    BossLevelType = bh::BossLevelType::None;

    ChallengeIndex = challengeIndex;
    ChallengeType = data.type;
    ChallengeId = data.challengeId;
    // Only the limits of this type are written. The other one keeps its value from an earlier
    // challenge, so readers must look at ChallengeType first.
    switch (data.type) {
        case bh::ChallengeType::Time:
            ChallengeTime = data.levelTime;
            break;
        case bh::ChallengeType::TimeAndJumps:
            ChallengeTime = data.levelTime;
            ChallengeJumps = data.levelJumps;
            break;
        case bh::ChallengeType::Jumps:
            ChallengeJumps = data.levelJumps;
            break;
        case bh::ChallengeType::None:
            break;
    }
    if (w) {
        w->SetLastCheckpoint(w->SpawnPoint());
    }

    ReviveUsedAfter80 = false;
    NewRecord = false;
    ResetAttemptFlags();

    if (w) {
        DetachBottle();
        w->LoadChallengeLevel(data);
    }
    Spawn();
    seams_.camera->Align();

    // A challenge skips the menu. StartGame is not involved, so there is no opening kick and no
    // daily-task update, and the started flags are set here instead.
    fsm_.ChangeState(State::GamePlay);
    rateUsTimerEnabled = true;
    GameStarted = true;
    seams_.screens->UpdateChallengeBestResults();
    bestResultsUpdated_.Invoke();
}

// A boss level is limited by time or by jumps; only the matching static is written, and
// BossLevelType tells which one holds.
void GameManager::PrepareSceneForBossLevel(bool timeLevel) {
    const BossLevelData& data = timeLevel ? bossLevelTime : bossLevelJumps;
    BossLevelType = timeLevel ? bh::BossLevelType::Time : bh::BossLevelType::Jumps;
    ChallengeType = bh::ChallengeType::None;
    WorldControl* w = world.Get();
    if (w && w->CurrentWorld() != bh::WorldType::House) {
        w->SetCurrentWorld(bh::WorldType::House);
    }
    SetCurrentGameMode(GameMode::Normal);
    if (timeLevel) {
        BossLevelTime = data.levelTime;
    } else {
        BossLevelJumps = data.levelJumps;
    }
    if (w) {
        w->SetLastCheckpoint(w->SpawnPoint());
    }
    ReviveUsedAfter80 = false;
    ResetAttemptFlags();
    if (w) {
        DetachBottle();
        w->LoadBossLevelData(data);
    }
    Spawn();
    seams_.camera->Align();
    fsm_.ChangeState(State::GamePlay);
    rateUsTimerEnabled = true;
    GameStarted = true;
}

void GameManager::PrepareSceneForEndless() {
    WorldControl* w = world.Get();
    BossLevelType = bh::BossLevelType::None;
    ChallengeType = bh::ChallengeType::None;
    if (w) {
        w->SetLastCheckpoint(Vector3::Zero());
    }
    EndlessHealth = 2;
    TowerJumpTutorialFlags::TutorialEnabled = false;
    if (gameDataService_) {
        auto& modes = gameDataService_->GameModesService();
        // The mark is read before it is set, so the first-start event is not logged again on later
        // runs.
        if (modes.IsFirstTime(GameMode::Endless)) {
            modes.SetFirstTime(GameMode::Endless);
            seams_.analytics->LogEvent("end_mode_firstStart");
        }
    }
    if (w && w->CurrentWorld() != bh::WorldType::House) {
        w->SetCurrentWorld(bh::WorldType::House);
    }
    // Each endless run starts without the late-revive flag of an earlier run.
    ReviveUsedAfter80 = false;
    ResetAttemptFlags();
    SetCurrentGameMode(GameMode::Endless);

    if (w) {
        DetachBottle();
        w->SetupEndlessScene();
    }
    Spawn();
    seams_.camera->Align();

    // The endless level waits in the menu state behind its lobby, where a backdrop click can start
    // it.
    fsm_.ChangeState(State::MainMenu);
    seams_.screens->ToggleEndlessLobby(true);
    rateUsTimerEnabled = true;
    GameStarted = true;
    seams_.screens->UpdateChallengeBestResults();
    bestResultsUpdated_.Invoke();
}

void GameManager::PrepareSceneForTowerJump(const TowerJumpData& data, int levelIndex) {
    WorldControl* w = world.Get();
    if (w) {
        w->SetLastCheckpoint(Vector3::Zero());
    }
    BossLevelType = bh::BossLevelType::None;
    ChallengeType = bh::ChallengeType::None;
    TowerJumpLevelIndex = levelIndex;
    TowerJumpStars = 0;
    TowerJumpLevelId = data.levelId;
    if (gameDataService_) {
        auto& modes = gameDataService_->GameModesService();
        if (modes.IsFirstTime(GameMode::TowerJump)) {
            modes.SetFirstTime(GameMode::TowerJump);
            seams_.analytics->LogEvent("tower_mode_firstStart");
        }
    }
    ResetAttemptFlags();
    SetCurrentGameMode(GameMode::TowerJump);

    if (w) {
        DetachBottle();
        w->LoadTowerJumpLevel(data);
    }
    Spawn();
    // Read after loading, since the anchor belongs to the new level and fixes the rig's x.
    seams_.camera->AlignForTowerJump(w ? w->CameraPoint() : Vector3::Zero());

    // The tutorial runs for level index 1 until it has been passed, and is off without saved data.
    // StartGame reads the flag to decide on the opening kick, so it must be settled before play
    // can start.
    TowerJumpTutorialFlags::TutorialEnabled =
        levelIndex == 1 && gameDataService_ &&
        !gameDataService_->TowerJumpMode().TowerJumpTutorialPassed();

    fsm_.ChangeState(State::MainMenu);
    rateUsTimerEnabled = true;
    GameStarted = true;
    seams_.screens->UpdateChallengeBestResults();
    bestResultsUpdated_.Invoke();
}

void GameManager::PrepareModeScene(GameMode newGameMode) {
    seams_.screens->ToggleEndlessLobby(false);
    switch (newGameMode) {
        case GameMode::Endless: {
            const bool startedBefore =
                gameDataService_ &&
                !gameDataService_->GameModesService().IsFirstTime(GameMode::Endless);
            // A player who started endless before, or has a nickname stored, goes straight in.
            // Anyone else gets the nickname pop-up first, and no scene is prepared yet.
            if (startedBefore || (prefs_ && prefs_->HasKey("nickname"))) {
                PrepareSceneForEndless();
                seams_.screens->ToggleGameModes(false);
                seams_.screens->ToggleSettingsButton(true);
                seams_.screens->ToggleEndlessLobby(true);
                seams_.screens->ToggleChallengesButton(false);
            } else {
                seams_.screens->ToggleNicknamePopUp(true);
            }
            break;
        }
        case GameMode::TowerJump:
            // Just the level list opens; the previous level and mode stay in place for now.
            seams_.screens->OpenTowerJumpLevels();
            break;
        case GameMode::Normal:
            PrepareScene();
            seams_.screens->ToggleGameModes(false);
            seams_.screens->ToggleSettingsButton(true);
            seams_.screens->ToggleChallengesButton(true);
            break;
    }
    // The VIP camera is not used in tower-jump mode, so its button is hidden there.
    seams_.screens->ToggleVipModeButton(newGameMode != GameMode::TowerJump);
}

// --- the return to the main menu --------------------------------------------------------------

void GameManager::LevelNext() {
    if (WorldControl* w = world.Get()) {
        w->SetLastCheckpoint(Vector3::Zero());
    }
    // With the revive flags cleared, the next entry into GamePlay counts as a new start and is
    // logged as one.
    ReviveUsed = false;
    ReviveUsedAfter80 = false;
    GameStarted = false;
    // A handler that returns true has taken over what comes next; with no handler, or on false,
    // the game returns to the menu.
    if (OnLevelNext && OnLevelNext()) {
        return;
    }
    GoMainMenu();
}

void GameManager::GoMainMenu() {
    fsm_.ChangeState(State::MainMenu);
}

// --- level end --------------------------------------------------------------------------------

void GameManager::GameFinish_Enter() {
    seams_.analytics->StopPlayTimer();
    // Won and lost games count alike.
    SetSessionGamesPlayed(sessionGamesPlayed_ + 1);
    GamePlayControl* level = gamePlay.Get();
    const bool won = level && level->IsWon();
    // Boss levels run in Normal mode without a challenge type, so winning one raises the progress
    // too; endless and tower-jump wins do not.
    if (won && ChallengeType == bh::ChallengeType::None && CurrentGameMode() == GameMode::Normal) {
        IncreaseLevel();
    } else if (ChallengeType != bh::ChallengeType::None && currentChallengeData &&
               gameDataService_) {
        gameDataService_->ChallengeService().ChallengeFailed(currentChallengeData->challengeId);
    }
}

// The session count takes the given value, but the stored total goes up by one per call whatever
// that value is, so call it once per finished game.
void GameManager::SetSessionGamesPlayed(int value) {
    sessionGamesPlayed_ = value;
    if (gameDataService_) {
        auto& progress = gameDataService_->PlayerProgressService();
        progress.SetGamesPlayed(AddSaturated(progress.GamesPlayed(), 1));
    }
}

void GameManager::IncreaseLevel() {
    WorldControl* w = world.Get();
    if (!w) {
        return;
    }
    w->SetCurrentWorldProgressLevel(AddSaturated(w->CurrentWorldProgressLevel(), 1));
    // Written after the raise, so the event carries the new level.
    if (events_) {
        events_->Write("progress", {{"world", std::string(WorldTypeName(w->CurrentWorld()))},
                                    {"level", w->CurrentWorldProgressLevel()}});
    }
}

// Puts the bottle back at the last checkpoint without touching ReviveUsed or ReviveCount, so those
// do not limit endless revives.
void GameManager::EndlessRevive() {
    TouchedGround = false;
    // FinishTrigger ignores the bottle while Playing is false, so it has to be true again before
    // play resumes.
    Playing = true;
    BottleControl* b = bottle.Get();
    if (b) {
        b->CanJump = true;
        WorldControl* w = world.Get();
        b->ReviveAtPosition(w ? w->LastCheckpoint() : Vector3::Zero());
    }
    seams_.camera->Align();
    seams_.screens->HideReviveScreen();
    seams_.hud->SetChallengesUI();
    seams_.screens->HideGameTitle();
    if (GameTitle* title = GameTitle::Instance()) {
        title->Hide();
    }
    // Runs before the machine is back in GamePlay, unlike levelRevived_, which fires after the
    // change.
    endlessReviveAction_.Invoke();
    if (b) {
        b->ResetEffects();
    }
    fsm_.ChangeState(State::GamePlay);
}

// Prefers the container's progress control over the level's own. With neither it gives 0, which
// the revive rules treat as early in the level.
float GameManager::LevelProgress() const {
    if (progress_) {
        return progress_->CurrentProgressNormalized;
    }
    GamePlayControl* level = gamePlay.Get();
    return level ? level->ProgressControl().CurrentProgressNormalized : 0.0f;
}

bool GameManager::IsReviveUsed() const {
    if (!ReviveUsed) {
        return false;
    }
    // A first revive below the threshold leaves ReviveUsedAfter80 false, so one more is allowed
    // once progress is above it. A first revive above the threshold sets both flags and uses up
    // both chances.
    return LevelProgress() > kReviveProgressThreshold ? ReviveUsedAfter80 : true;
}

bool GameManager::NeedRevive() const {
    bool allowed = false;
    if (ChallengeType != bh::ChallengeType::None) {
        // Challenges grant a single revive; the second, late one does not apply to them.
        allowed = !ReviveUsed && ads_->IsRewardedLoaded();
    } else {
        const GameSettings* settings = GameSettings::Instance();
        const bool enabled = settings ? settings->ReviveEnabled() : true;
        const BottleControl* b = bottle.Get();
        const WorldControl* w = world.Get();
        // Besides a free revive and a loaded ad, the bottle must have landed at least once and
        // reached a checkpoint, otherwise there is no place to resume from.
        allowed = enabled && !IsReviveUsed() && b && b->TotalLanded() >= 1 &&
                  ads_->IsRewardedLoaded() && w && w->LastCheckpoint().x != 0;
    }
    return allowed && ads_->IsInternetReachable();
}

void GameManager::LevelRevive() {
    ReviveUsed = true;
    ReviveCount += 1;
    TouchedGround = false;
    Playing = true;
    // Measured before the world and the bottle are set back, while the progress is still that of
    // the failed attempt.
    if (LevelProgress() > kReviveProgressThreshold) {
        ReviveUsedAfter80 = true;
    }
    WorldControl* w = world.Get();
    if (w) {
        w->ReviveLevel();
    }
    BottleControl* b = bottle.Get();
    if (b && w) {
        // A challenge resumes from its spawn point, other levels from the last checkpoint.
        b->ReviveAtPosition(ChallengeType != bh::ChallengeType::None ? w->SpawnPoint()
                                                                     : w->LastCheckpoint());
    }
    seams_.camera->Align();
    seams_.screens->HideReviveScreen();
    seams_.hud->SetChallengesUI();
    seams_.screens->HideGameTitle();
    if (b) {
        b->ResetEffects();
    }
    // The revive flag must be set by now, or GamePlay_Enter would zero ReviveCount and log a new
    // level start.
    fsm_.ChangeState(State::GamePlay);
    levelRevived_.Invoke();
}

// Works like LevelRevive but leaves ReviveCount alone, does not call the world's ReviveLevel and
// does not fire levelRevived_.
void GameManager::TowerJumpRevive() {
    ReviveUsed = true;
    TouchedGround = false;
    Playing = true;
    if (LevelProgress() > kReviveProgressThreshold) {
        ReviveUsedAfter80 = true;
    }
    WorldControl* w = world.Get();
    BottleControl* b = bottle.Get();
    if (b) {
        b->ReviveAtPosition(w ? w->LastCheckpoint() : Vector3::Zero());
    }
    // The follow lets the camera rise but never sink, so the rig has to be put back to its base
    // height before it can climb to the revived bottle.
    seams_.camera->AlignForTowerJump(w ? w->CameraPoint() : Vector3::Zero());
    seams_.screens->HideReviveScreen();
    seams_.hud->SetChallengesUI();
    seams_.screens->HideGameTitle();
    if (b) {
        b->ResetEffects();
    }
    fsm_.ChangeState(State::GamePlay);
}

int GameManager::GemsReward() const {
    if (ChallengeType != bh::ChallengeType::None && currentChallengeData) {
        const ChallengeData& c = *currentChallengeData;
        const int base = rewardService_ ? rewardService_->GetChallengeReward(c.hard) : 0;
        if (!gameDataService_) {
            return base;
        }
        auto& challenges = gameDataService_->ChallengeService();
        const float bt = challenges.GetBestTimeChallengeResult(c.challengeId);
        const int bj = challenges.GetBestJumpChallengeResult(c.challengeId);
        const float pt = previousTimeResult;
        const int pj = previousJumpResult;
        // A result can be compared only when both the stored best and the one before it exist; 0
        // means there is none.
        const bool timeKnown = bt > 0 && pt != 0;
        const bool jumpsKnown = bj >= 1 && pj != 0;
        // Stays empty when there is nothing to compare, which pays the plain base. False is
        // different: it still picks a multiplier, the one for no improvement.
        std::optional<bool> record;
        switch (ChallengeType) {
            case bh::ChallengeType::Time:
                if (timeKnown) {
                    // SetBestResultForChallenge must have run before, as it saves the old best:
                    // 12.5 against a new best of 11 is a record, while equal times are not.
                    record = pt > bt;
                }
                break;
            case bh::ChallengeType::Jumps:
                if (jumpsKnown) {
                    record = pj > bj;
                }
                break;
            case bh::ChallengeType::TimeAndJumps:
                if (timeKnown || jumpsKnown) {
                    // Both values must improve: a better time with 8 jumps before and after gives
                    // false.
                    record = pt > bt && pj > bj;
                }
                break;
            case bh::ChallengeType::None:
                break;
        }
        if (!record || !rewardService_) {
            return base;
        }
        // The fraction is cut off, so a product of 37.5 pays 37.
        return int(float(base) * rewardService_->GetMultiplier(*record));
    }
    if (CurrentGameMode() == GameMode::TowerJump) {
        // One, two and three stars pay 55, 65 and 75; any other count pays 50.
        return TowerJumpStars >= 1 && TowerJumpStars <= 3 ? 45 + 10 * TowerJumpStars : 50;
    }
    const WorldControl* w = world.Get();
    const int n = w ? w->CurrentWorldProgressLevel() : 0;
    // The band follows the current world's level: 4 gives 25, 5 gives 50, 30 gives 75 and 60 gives
    // 100, before the coefficient is applied.
    const int band = n < 5 ? 25 : n < 30 ? 50 : n < 60 ? 75 : 100;
    return band * Constants_Morrowfen::VIP_LEVEL_UP_REWARD_COEF;
}

void GameManager::SetBestResultForChallenge(float time, int jumps) {
    if (ChallengeType == bh::ChallengeType::None || !currentChallengeData || !gameDataService_) {
        return;
    }
    auto& challenges = gameDataService_->ChallengeService();
    const ChallengeData& c = *currentChallengeData;
    // The old bests are read before the new result is stored, because GemsReward compares them
    // with the stored ones afterwards.
    previousTimeResult = challenges.GetBestTimeChallengeResult(c.challengeId);
    previousJumpResult = challenges.GetBestJumpChallengeResult(c.challengeId);
    NewRecord =
        challenges.SetBestResultForChallenge(c.challengeId, time, jumps, c.hard, ChallengeType);
}

void GameManager::RequestStoreReview() {
    if (!gameDataService_ || !clock_) {
        return;
    }
    auto& settings = gameDataService_->GameSettingsService();
    const DateTime now = DateTime::LocalNow(*clock_);
    // A fraction of days, so 36 hours count as 1.5 and pass the limit below. A clock set back
    // gives a negative span and no prompt.
    const double days = double(now.Ticks - settings.LastTimeRateUsRequested().Ticks) /
                        double(DateTime::kTicksPerDay);
    // One failed condition is enough to stay quiet. The last one stops at the maximum itself: if
    // that were 3, counts 0 to 2 would pass.
    if (settings.RatedAlready() || timer <= kRateUsMinPlaySeconds || days <= 1.0 ||
        settings.RateUsShown() > kRateUsMaxPrompts - 1) {
        return;
    }
    settings.SetRateUsShown(AddSaturated(settings.RateUsShown(), 1));
    seams_.screens->ShowRateUs();
    settings.SetLastTimeRateUsRequested(now);
}

// --- listeners and small operations -------------------------------------------------------------

// A world switch (the menu's switcher, or the continuation after a level with the world of the
// total progress) builds the regular level of the world switched to: the House side of the
// switcher plays a House level even while the progress is in the park. Other world changes
// (the progress cheat) prepare the level of the total progress.
void GameManager::OnWorldChanged() {
    WorldControl* w = world.Get();
    if (w && w->SwitchedTo()) {
        PrepareSceneIn(*w->SwitchedTo());
        return;
    }
    PrepareScene();
}

void GameManager::OnGamePlayChange(const GamePlayControl::StateChange& change) {
    // Other level states are ignored; GameFinish_Enter asks the level itself whether it was won.
    if (change.newState == GamePlayControl::State::Finish) {
        fsm_.ChangeState(State::GameFinish);
    }
}

bool GameManager::IsOutsideUnlocked() const {
    if (!gameDataService_) {
        return false;
    }
    const GameSettings* settings = GameSettings::Instance();
    // Without a settings instance, a default-constructed one supplies the built-in unlock level.
    const int unlock =
        settings ? settings->OutsideUnlockLevel() : GameSettings{}.OutsideUnlockLevel();
    const auto& progress = gameDataService_->PlayerProgressService().CurrentProgress();
    // Progress counts from 0 and the unlock level from 1: an unlock level of 10 opens at progress
    // 9. A world without an entry counts as 0.
    return progress.Get(bh::WorldType::House, 0) >= unlock - 1;
}

// Needs the player's own switch and the configuration together. Missing settings count as
// permission, a missing data service as off.
bool GameManager::VipModeEnabled() const {
    const GameSettings* settings = GameSettings::Instance();
    const bool configured = settings ? settings->VipModeEnabled() : true;
    return gameDataService_ && gameDataService_->InApp().VipModeEnabled() && configured;
}

void GameManager::DoHaptic(HapticForce force) {
    if (gameDataService_) {
        (void)gameDataService_->GameSettingsService().VibroIsOn();
    }
}

void GameManager::PlayLoudspeaker() {
    // Calls during the pause are dropped, not queued.
    if (!loudspeakersEnabled_ || loudspeakerSounds.empty()) {
        return;
    }
    // Relies on Range leaving out its upper bound: three sounds give picks 0 to 2. Without a
    // random source the first sound plays.
    const int pick = random_ ? random_->Range(0, int(loudspeakerSounds.size())) : 0;
    seams_.sound->PlayOnce(loudspeakerSounds[size_t(pick)]);
    loudspeakersEnabled_ = false;
    loudspeakerTimer_ = GetEngine().Async().Timer(*this, kLoudspeakerPause,
                                                  [this] { loudspeakersEnabled_ = true; });
}

// Ends the level through the same call as the finish volume, so the usual finish handling follows.
void GameManager::SetLevel() {
    if (GamePlayControl* level = gamePlay.Get()) {
        level->FinishLevel();
    }
}

// Stops at 0 and, unlike IncreaseLevel, writes no progress event.
void GameManager::DecreaseLevel() {
    WorldControl* w = world.Get();
    if (w && w->CurrentWorldProgressLevel() > 0) {
        w->SetCurrentWorldProgressLevel(w->CurrentWorldProgressLevel() - 1);
    }
}

}  // namespace bh
