// One level attempt: the level state machine (Undefined -> Run -> Finish -> Run ...), the routing
// of taps to the bottle's kicks, the level progress from the bottle's travelled distance, and the
// end of the attempt as won (the finish volume) or lost (a crash).
//
// Rules:
//  - An attempt ends once. FinishLevel wins only while the attempt runs (state Run, not yet
//    won); a crash after a win changes nothing; a crash ends the attempt and clears
//    GameManager::Playing, so the finish volume no longer reacts. After the HUD failed a limit
//    (Playing cleared, state still Run) neither taps nor a crash end the attempt again.
//  - Taps act only in Run, with the save record's analytics consent, and while Playing. In
//    tower-jump mode a tap right of the integer half of the screen width kicks forward, any
//    other backward.
//  - Every state change is published after its entry step (StateChangeAsObservable) and written
//    to the event log as "state".
//  - Instance is the live component (cleared when it is destroyed). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "gameplay/BottleControl.h"
#include "gameplay/gameplay_seams.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/state_machine.h"

namespace bh {

class BottleCrashedControl;
class EventLog;
class GameManager;
class IGameDataService;
class LevelProgressControl;
class WorldControl;

class GamePlayControl : public Component {
  public:
    enum class State { Idle = 0, Run = 1, Finish = 2, Undefined = 3 };
    using StateChange = bh::StateChange<State>;
    static const char* StateName(State s);

    std::string levelDoneSound = "level_done";
    std::string levelLoseSound = "level_lose";
    Handle<BottleControl> bottle;
    Handle<WorldControl> world;

    GamePlayControl();
    ~GamePlayControl() override;

    static GamePlayControl* Instance() { return instance_; }

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The start of every attempt and of every revive that re-enters play.
    void Start_Enter();
    void RunGame() { Start_Enter(); }
    void Backdrop_PointerDown(const Vector2& position);
    // The consent gate on taps during play (ITapConsentGate when bound).
    bool ConsentAllowsTaps() const;
    void FinishLevel();
    void FinishLevelCheat();
    void SwitchToFinisState();
    void BottleStatusUpdate(const BottleControl::BottleStatus& status);
    void OnBottleCrashed();
    void SetCrashedControl(BottleCrashedControl* control) { crashedControl_ = control; }

    bool IsWon() const { return isWon_; }
    // The game-over screen's skip path decides how the continuation goes on.
    void SetIsWon(bool won) { isWon_ = won; }
    State CurrentState() const { return fsm_.CurrentState(); }
    Subject<StateChange>& StateChangeAsObservable() { return fsm_.Changes(); }
    LevelProgressControl& ProgressControl() const { return *progressControl_; }

  private:
    void Finish_Enter();
    void WinCompletionTasks();

    GameManager* gameManager_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    LevelProgressControl* progressControl_ = nullptr;
    std::unique_ptr<LevelProgressControl> ownProgress_;  // when none is bound
    EventLog* events_ = nullptr;
    GameplaySeams seams_ = GameplaySeams::Null();
    BottleCrashedControl* crashedControl_ = nullptr;
    StateMachine<State> fsm_;
    ConnectionBag connections_;
    bool isWon_ = false;

    static inline GamePlayControl* instance_ = nullptr;
};

}  // namespace bh
