// The screens' seam into the start-up flows: the consent manager's settings windows (the privacy
// window and the consent platform's layer) and the remote-configuration flag and values of the
// analytics controller.
//
// Rules: main thread. Bound before the game scene is built, so every window injected later sees
// it; until the start-up flows are attached, remote configuration reads as still pending (the
// menus wait) and the consent buttons do nothing. The windows run as tasks of the consent manager
// and stop with it.
#pragma once

#include "ui/ui_seams.h"

namespace bh {

class StartupFlows;

class AppScreensServices final : public IScreensServices {
  public:
    // The flows are kept by the application; null detaches them.
    void Attach(StartupFlows* flows) { flows_ = flows; }

    void ShowGdprWindow() override;
    void ShowCmpFromSettings() override;
    bool NeedShowCmpButton() const override;
    bool RemoteConfigFetched() const override;
    bool TryGetRemoteDouble(const char* key, double& value) const override;

  private:
    StartupFlows* flows_ = nullptr;
};

}  // namespace bh
