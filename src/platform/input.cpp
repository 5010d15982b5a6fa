/*
 * Hands queued events to subscribers in arrival order, updating the polled pointer and key state
 * just before each event's handlers run.
 */
#include "platform/input.h"

#include <algorithm>

namespace bh {

void Input::DeliverQueued() {
    // Cleared even when nothing is queued, so a key-down lasts until the next delivery.
    keysDownThisFrame_.clear();
    // Events queued by handlers of this batch are delivered next frame.
    std::vector<Pending> batch;
    batch.swap(pending_);
    for (const Pending& e : batch) {
        if (e.pointer) {
            pointer_ = e.p.position;
            if (e.p.phase == PointerPhase::Down) {
                held_ = true;
            } else if (e.p.phase == PointerPhase::Up) {
                held_ = false;
            }
            OnPointer.Invoke(e.p);
        } else if (e.text) {
            OnText.Invoke(e.t);
        } else {
            if (e.k.down) {
                // Recorded before OnKey runs, so its handlers already see the key through
                // GetKeyDown.
                keysDownThisFrame_.push_back(e.k.key);
            }
            OnKey.Invoke(e.k);
        }
    }
}

bool Input::GetKeyDown(std::string_view key) const {
    return std::find(keysDownThisFrame_.begin(), keysDownThisFrame_.end(), key) !=
           keysDownThisFrame_.end();
}

}  // namespace bh
