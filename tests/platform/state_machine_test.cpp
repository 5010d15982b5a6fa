/*
 * Checks the order in which a state machine switches state, runs entry steps and publishes
 * changes. The fixture's subscription and its bound entry steps append to one shared record, and
 * each line also notes the state that was current at that moment, so comparing the record with an
 * expected list fixes the whole interleaving. A last test works without the fixture and covers the
 * table constructor, the naming fallback and unbinding.
 */
#include "platform/state_machine.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

enum class Phase { MainMenu, GamePlay, GameFinish, Idle };

using Change = StateChange<Phase>;
using Record = std::vector<std::string>;

std::string Name(Phase p) {
    switch (p) {
        case Phase::MainMenu:
            return "MainMenu";
        case Phase::GamePlay:
            return "GamePlay";
        case Phase::GameFinish:
            return "GameFinish";
        case Phase::Idle:
            return "Idle";
    }
    return "?";
}

struct Fixture {
    // The subscription and the entry steps capture this, so a Fixture must stay where it was
    // built. Declaration order matters too: sub is destroyed first, then the machine, and the
    // record they write to goes last.
    Record record;
    StateMachine<Phase> machine{Phase::Idle, {}, Name};
    Subscription sub = machine.Changes().Subscribe([this](const Change& c) {
        record.push_back("publish " + Name(c.oldState) + "->" + Name(c.newState) + " (now " +
                         Name(machine.CurrentState()) + ")");
    });
    void Enter(Phase p, std::function<void()> more = {}) {
        machine.Bind(p, [this, p, more] {
            record.push_back("enter " + Name(p) + " (now " + Name(machine.CurrentState()) + ")");
            if (more) {
                more();
            }
        });
    }
};

TEST(StateMachineTest, EntryRunsWithTheNewStateCurrentThenPublishes) {
    Fixture f;
    f.Enter(Phase::MainMenu);
    EXPECT_EQ(f.machine.CurrentState(), Phase::Idle);  // initial state: no entry
    EXPECT_TRUE(f.record.empty());
    f.machine.ChangeState(Phase::MainMenu);
    f.machine.ChangeState(Phase::MainMenu);  // current: ignored
    f.machine.ChangeState(Phase::GamePlay);  // no entry bound: still changes and publishes
    EXPECT_EQ(f.record,
              (Record{"enter MainMenu (now MainMenu)", "publish Idle->MainMenu (now MainMenu)",
                      "publish MainMenu->GamePlay (now GamePlay)"}));
}

// A nested change runs to its end, publishing included, before the outer one publishes. The outer
// notice therefore comes last and still says Idle->GamePlay, although the current state is already
// GameFinish.
TEST(StateMachineTest, ChangesFromInsideAnEntryStep) {
    Fixture f;
    // GamePlay's entry asks for GamePlay again (ignored) and then for GameFinish (nested).
    f.Enter(Phase::GamePlay, [&] {
        f.machine.ChangeState(Phase::GamePlay);
        f.machine.ChangeState(Phase::GameFinish);
    });
    f.Enter(Phase::GameFinish);
    f.machine.ChangeState(Phase::GamePlay);
    EXPECT_EQ(f.record,
              (Record{"enter GamePlay (now GamePlay)", "enter GameFinish (now GameFinish)",
                      "publish GamePlay->GameFinish (now GameFinish)",
                      "publish Idle->GamePlay (now GameFinish)"}));
    EXPECT_EQ(f.machine.CurrentState(), Phase::GameFinish);
}

TEST(StateMachineTest, TableConstructionAndNames) {
    int entered = 0;
    StateMachine<Phase> m(Phase::MainMenu, {{Phase::GamePlay, [&] { ++entered; }}});
    EXPECT_TRUE(m.HasEntry(Phase::GamePlay));
    EXPECT_FALSE(m.HasEntry(Phase::MainMenu));
    m.ChangeState(Phase::GamePlay);
    m.ChangeState(Phase::MainMenu);
    m.ChangeState(Phase::GamePlay);
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(m.StateName(Phase::GameFinish), "2");  // no name function: the value
    m.SetStateName(Name);
    EXPECT_EQ(m.StateName(Phase::GameFinish), "GameFinish");
    // Binding a null function takes the entry out again, so HasEntry turns false.
    m.Bind(Phase::GamePlay, nullptr);
    EXPECT_FALSE(m.HasEntry(Phase::GamePlay));
}

}  // namespace
}  // namespace bh
