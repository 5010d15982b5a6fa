/*
 * Creates the in-memory store behind the plain interface.
 */
#include "platform/prefs_memory.h"

namespace bh {

std::unique_ptr<IPreferenceStore> CreateMemoryPreferenceStore() {
    // Each call gives a separate, empty store.
    return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace bh
