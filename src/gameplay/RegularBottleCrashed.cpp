/*
 * Passes a crash on to the level controller from the container or, failing that, from
 * GetComponent; with neither, the crash is ignored.
 */
#include "gameplay/RegularBottleCrashed.h"

#include "gameplay/GamePlayControl.h"
#include "platform/container.h"

namespace bh {

void RegularBottleCrashed::Construct(Container& container) {
    gamePlay_ = container.TryResolve<GamePlayControl>();
}

void RegularBottleCrashed::OnBottleCrashed() {
    GamePlayControl* level = gamePlay_ ? gamePlay_ : GetComponent<GamePlayControl>();
    if (level) {
        level->SwitchToFinisState();
    }
}

}  // namespace bh
