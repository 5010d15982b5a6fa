/*
 * Turns the log off as soon as the component awakes.
 */
#include "debug/DebugManager.h"

#include "platform/log.h"

namespace bh {

void DebugManager::Awake() {
    Log::SetEnabled(false);
}

}  // namespace bh
