// The two debug-console actions that reach screens: the shop adds its unlock-every-skin handler
// to UnlockAllBottlesAction, the tasks screen its complete-every-task handler to
// CompleteAllTasksAction while it is enabled. The console raises them (debug/DebugOptions.h);
// with no handler added, raising does nothing.
//
// Rules: main thread. Process-wide events; a handler lives as long as its connection (hold it as
// a ScopedConnection member of the screen).
#pragma once

#include "platform/event.h"

namespace bh::DebugActions {

inline Event<>& UnlockAllBottlesAction() {
    static Event<> event;
    return event;
}

inline Event<>& CompleteAllTasksAction() {
    static Event<> event;
    return event;
}

}  // namespace bh::DebugActions
