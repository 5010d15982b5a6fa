// Event-log lines shared by the gameplay components.
#pragma once

#include "platform/event_log.h"

namespace bh {

// {"type": "state", "machine", "oldState", "newState"}; nothing without a log.
inline void WriteStateEvent(EventLog* log, const char* machine, const char* oldState,
                            const char* newState) {
    if (log) {
        log->WriteWith("state", [&] {
            return EventLog::Fields{
                {"machine", machine}, {"oldState", oldState}, {"newState", newState}};
        });
    }
}

}  // namespace bh
