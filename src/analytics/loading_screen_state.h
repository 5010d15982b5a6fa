// The loading overlay's logic without drawing: shown or not and the fill of its bar (from 0,
// growing by 0.00175 a frame up to 1). StartLoading(true) closes it again one frame later. The
// screens draw the overlay from this state (or replace it with their own ILoadingScreen).
#pragma once

#include "analytics/loading_screen.h"
#include "platform/async.h"
#include "platform/scene.h"

namespace bh {

class LoadingScreenState final : public Component, public ILoadingScreen {
  public:
    static constexpr float FillPerFrame = 0.00175f;

    void StartLoading(bool fromSettings) override;
    void CloseLoadingScreen() override;
    bool IsShown() const override { return shown_; }
    float Fill() const { return fill_; }

  private:
    static Task<> FillRoutine(LoadingScreenState* self);
    static Task<> CloseNextFrame(LoadingScreenState* self);

    bool shown_ = false;
    float fill_ = 0;
    RoutineHandle fillRoutine_;
};

}  // namespace bh
