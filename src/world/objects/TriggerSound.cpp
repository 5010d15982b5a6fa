/*
 * Does not filter by collider; an empty sound name plays nothing.
 */
#include "world/objects/TriggerSound.h"

namespace bh {

void TriggerSound::OnTriggerEnter(Collider&) {
    if (!soundOnTrigger.empty()) {
        PlaySound(soundOnTrigger);
    }
}

}  // namespace bh
