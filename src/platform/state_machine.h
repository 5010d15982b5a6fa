// A state machine over an enumeration: one optional entry step per state, bound by a table.
//
// Rules:
//  - The machine starts in the state given at construction; no entry step runs for it.
//  - ChangeState to the current state does nothing.
//  - Otherwise the new state becomes current, then its entry step runs, then {oldState, newState}
//    is published to the subscribers of Changes().
//  - A change requested from inside an entry step (or from a subscriber) runs at once, nested:
//    a request for the state that is already current is ignored; a request for another state
//    runs its own entry step and publishes its own change before the outer change is published.
//    Entering B whose entry goes on to C therefore publishes {B, C} first, then {A, B}.
//  - Main thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/event.h"
#include "platform/log.h"

namespace bh {

template <class E>
struct StateChange {
    E oldState;
    E newState;
};

template <class E>
class StateMachine {
    static_assert(std::is_enum_v<E>, "StateMachine runs over an enumeration");

  public:
    using Entry = std::function<void()>;
    using NameFn = std::function<std::string(E)>;
    using Change = StateChange<E>;

    explicit StateMachine(E initial, std::initializer_list<std::pair<E, Entry>> entries = {},
                          NameFn stateName = {})
        : current_(initial), stateName_(std::move(stateName)) {
        for (auto& [state, enter] : entries) {
            Bind(state, enter);
        }
    }
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Binds (or replaces) the entry step of a state; an empty function unbinds it.
    void Bind(E state, Entry enter) {
        if (enter) {
            entries_[state] = std::move(enter);
        } else {
            entries_.erase(state);
        }
    }
    bool HasEntry(E state) const { return entries_.count(state) != 0; }

    // The name used in log lines; without one the numeric value is written.
    void SetStateName(NameFn stateName) { stateName_ = std::move(stateName); }
    std::string StateName(E state) const {
        return stateName_ ? stateName_(state)
                          : std::to_string(static_cast<std::underlying_type_t<E>>(state));
    }

    E CurrentState() const { return current_; }
    bool IsInState(E state) const { return current_ == state; }

    void ChangeState(E next) {
        if (next == current_) {
            return;
        }
        const E previous = current_;
        current_ = next;
        Log::Info("StateMachine: {} -> {}", StateName(previous), StateName(next));
        if (auto it = entries_.find(next); it != entries_.end()) {
            Entry enter = it->second;  // the step may rebind its own entry
            enter();
        }
        changes_.OnNext(Change{previous, next});
    }

    Subject<Change>& Changes() { return changes_; }

  private:
    E current_;
    NameFn stateName_;
    std::map<E, Entry> entries_;
    Subject<Change> changes_;
};

}  // namespace bh
