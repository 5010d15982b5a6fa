/*
 * Runs a single attempt from its start to a win or a loss. Start_Enter clears the win flag, resets
 * the progress and enters Run, where taps become kicks and bottle movement feeds the progress.
 * FinishLevel and OnBottleCrashed end the attempt, and Finish_Enter reads isWon_ to pick the
 * outcome, so that flag must be settled before the change to Finish. GameManager::Playing is a
 * second gate beside the state: this code clears it on a crash and doesn't set it again, so a new
 * attempt needs it set elsewhere.
 */
#include "gameplay/GamePlayControl.h"

#include "data/game_data_service.h"
#include "gameplay/BottleCrashedControl.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelProgressControl.h"
#include "gameplay/gameplay_events.h"
#include "gameplay/tap_consent_gate.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "world/RoomLibrary.h"
#include "world/WorldControl.h"

namespace bh {

const char* GamePlayControl::StateName(State s) {
    switch (s) {
        case State::Idle:
            return "Idle";
        case State::Run:
            return "Run";
        case State::Finish:
            return "Finish";
        case State::Undefined:
            return "Undefined";
    }
    // Reached only by a value that none of the cases name.
    return "";
}

// The machine exists from construction, so the game manager can subscribe to it when it awakes.
GamePlayControl::~GamePlayControl() = default;

GamePlayControl::GamePlayControl() : fsm_(State::Undefined) {
    fsm_.SetStateName([](State s) { return std::string(StateName(s)); });
    fsm_.Bind(State::Finish, [this] { Finish_Enter(); });
}

void GamePlayControl::Construct(Container& container) {
    gameManager_ = container.TryResolve<GameManager>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    progressControl_ = container.TryResolve<LevelProgressControl>();
    events_ = container.TryResolve<EventLog>();
    seams_ = GameplaySeams::From(container);
    // A world or bottle assigned beforehand wins over the container's.
    if (!world) {
        world = container.TryResolve<WorldControl>();
    }
    if (!bottle) {
        bottle = container.TryResolve<BottleControl>();
    }
}

void GamePlayControl::Awake() {
    instance_ = this;
    // The fallback is owned by ownProgress_. Later methods use progressControl_ without a null
    // test, so this has to run before them.
    if (!progressControl_) {
        ownProgress_ = std::make_unique<LevelProgressControl>();
        progressControl_ = ownProgress_.get();
    }
    if (!crashedControl_) {
        crashedControl_ = GetComponent<BottleCrashedControl>();
    }
    connections_ += fsm_.Changes().Subscribe([this](const StateChange& c) {
        WriteStateEvent(events_, "GamePlayControl", StateName(c.oldState), StateName(c.newState));
    });
}

void GamePlayControl::Start() {
    fsm_.ChangeState(State::Undefined);
    // Only the bottle present at this moment is subscribed; one assigned later would report
    // neither crashes nor movement here.
    if (BottleControl* b = bottle.Get()) {
        connections_ += b->OnBottleCrashed().Add([this] { OnBottleCrashed(); });
        connections_ += b->BottleStatusAsObservable().Subscribe(
            [this](const BottleControl::BottleStatus& s) { BottleStatusUpdate(s); });
    }
}

void GamePlayControl::OnDestroy() {
    // The handlers capture this, so they must be disconnected before the object goes away.
    connections_.Clear();
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void GamePlayControl::Start_Enter() {
    isWon_ = false;
    if (WorldControl* w = world.Get()) {
        // Progress is reset before Run is entered, because BottleStatusUpdate starts passing
        // distances on in that state. With no world, the required distance already held is kept
        // and the second argument is 0.
        progressControl_->Init(*w);
    } else {
        progressControl_->Init(GameManager::CurrentGameMode(), 0,
                               progressControl_->DistanceRequired);
    }
    fsm_.ChangeState(State::Run);
}

bool GamePlayControl::ConsentAllowsTaps() const {
    // Looked up at the tap: the start-up flows bind the gate after the level's objects exist.
    if (Container* c = GetScene().GetContainer()) {
        // A bound gate decides alone; the stored analytics consent counts only without one, and
        // with no data service either, taps are allowed.
        if (auto* gate = c->TryResolve<ITapConsentGate>()) {
            return gate->TapsAllowed();
        }
    }
    return !gameDataService_ || gameDataService_->Consent().AnalyticsConsent();
}

void GamePlayControl::Backdrop_PointerDown(const Vector2& position) {
    if (!ConsentAllowsTaps()) {
        return;
    }
    // An attempt the HUD has already failed takes no more kicks.
    if (!fsm_.IsInState(State::Run) || !GameManager::Playing) {
        return;
    }
    BottleControl* b = bottle.Get();
    if (!b) {
        return;
    }
    if (GameManager::CurrentGameMode() == GameMode::TowerJump) {
        // The halving is integral and the middle belongs to the left: at width 1080, x = 540 kicks
        // backward and x = 541 kicks forward. Each tutorial flag blocks the half opposite to its
        // name.
        const int half = GetEngine().GetInput().Screen().width / 2;
        if (position.x > float(half)) {
            if (!TowerJumpTutorialFlags::leftTutorialEnabled) {
                b->Kick(true, true);
            }
        } else if (!TowerJumpTutorialFlags::rightTutorialEnabled) {
            b->KickBackward(true, true);
        }
        return;
    }
    b->Kick(true, true);
}

void GamePlayControl::WinCompletionTasks() {
    if (GameManager::CurrentGameMode() != GameMode::Normal || !gameDataService_) {
        return;
    }
    auto& tasks = gameDataService_->TaskProgressService();
    if (WorldControl* w = world.Get()) {
        // The prepared level's world is preferred over the one the world control reports. Without
        // a world control only "completeLevels" advances.
        const bh::WorldType worldType = gameManager_ ? gameManager_->WorldType : w->CurrentWorld();
        tasks.UpdateDailyTaskProgression(w->GetCompleteLocationTaskID(worldType));
    }
    tasks.UpdateDailyTaskProgression("completeLevels");
}

void GamePlayControl::FinishLevel() {
    // An attempt that ended (won, crashed) is not won again.
    if (isWon_ || !fsm_.IsInState(State::Run)) {
        return;
    }
    WinCompletionTasks();
    // Set before the state change, since Finish_Enter would otherwise treat the win as a loss.
    isWon_ = true;
    fsm_.ChangeState(State::Finish);
}

// Skips the checks of FinishLevel, so it wins from any state, and each call advances the tasks
// again.
void GamePlayControl::FinishLevelCheat() {
    WinCompletionTasks();
    isWon_ = true;
    fsm_.ChangeState(State::Finish);
}

// Leaves isWon_ as it is, so an attempt not yet won ends as a loss.
void GamePlayControl::SwitchToFinisState() {
    fsm_.ChangeState(State::Finish);
}

void GamePlayControl::BottleStatusUpdate(const BottleControl::BottleStatus& status) {
    if (fsm_.IsInState(State::Run)) {
        progressControl_->UpdateDistance(status.travelledDistance);
    }
}

void GamePlayControl::OnBottleCrashed() {
    if (isWon_) {
        return;
    }
    // Only a running attempt ends by a crash: not one already finished, nor one whose limit the
    // HUD has failed.
    if (!fsm_.IsInState(State::Run) || !GameManager::Playing) {
        return;
    }
    isWon_ = false;
    // Blocks further kicks and a second crash report while the state is still Run, so
    // SessionCrashed rises once per crash.
    GameManager::Playing = false;
    if (gameManager_) {
        gameManager_->SessionCrashed += 1;
    }
    // With a crash control present, the state isn't changed here; that control takes over. Without
    // one the attempt is lost at once.
    if (crashedControl_) {
        crashedControl_->OnBottleCrashed();
    } else {
        SwitchToFinisState();
    }
}

void GamePlayControl::Finish_Enter() {
    if (isWon_) {
        seams_.analytics->LevelFinish();
        seams_.sound->PlayOnce(levelDoneSound);
    } else {
        seams_.sound->PlayOnce(levelLoseSound);
    }
}

}  // namespace bh
