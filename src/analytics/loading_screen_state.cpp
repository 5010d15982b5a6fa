/*
 * Runs the bar's fill and the delayed close as routines of the component that share its state.
 */
#include "analytics/loading_screen_state.h"

namespace bh {

void LoadingScreenState::StartLoading(bool fromSettings) {
    shown_ = true;
    // Without this stop, starting again during a fill would leave two routines adding to the same
    // fill_.
    fillRoutine_.Stop();
    fillRoutine_ = StartRoutine(*this, FillRoutine(this));
    if (fromSettings) {
        StartRoutine(*this, CloseNextFrame(this));
    }
}

void LoadingScreenState::CloseLoadingScreen() {
    fillRoutine_.Stop();
    shown_ = false;
}

Task<> LoadingScreenState::FillRoutine(LoadingScreenState* self) {
    self->fill_ = 0;
    while (self->fill_ < 1) {
        co_await NextFrame();
        self->fill_ += FillPerFrame;
    }
}

Task<> LoadingScreenState::CloseNextFrame(LoadingScreenState* self) {
    co_await NextFrame();
    self->CloseLoadingScreen();
}

}  // namespace bh
