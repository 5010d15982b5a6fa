// The player's VIP camera-mode toggle.
//
// Rules: the setter stores, raises OnVipModeChanged, then saves.
#pragma once

#include "data/facet.h"
#include "platform/event.h"

namespace bh {

// Keeps the VIP mode flag in the shared save record and tells listeners about each set, even one
// that repeats the current value.
class IInApp {
  public:
    virtual ~IInApp() = default;
    virtual Event<bool>& OnVipModeChanged() = 0;
    virtual bool VipModeEnabled() const = 0;
    virtual void SetVipModeEnabled(bool value) = 0;
};

class InApp final : public IInApp, FacetBase {
  public:
    InApp(GameDataDto& data, SaveAllCallback saveAll) : FacetBase(data, std::move(saveAll)) {}
    Event<bool>& OnVipModeChanged() override { return onVipModeChanged_; }
    bool VipModeEnabled() const override { return data_.VipModeEnabled; }
    void SetVipModeEnabled(bool value) override {
        // The flag changes before the event, so listeners reading VipModeEnabled see the new
        // value, and their own record changes are in place before the save.
        data_.VipModeEnabled = value;
        onVipModeChanged_.Invoke(value);
        Save();
    }
    void SaveProgress() { Save(); }

  private:
    Event<bool> onVipModeChanged_;
};

}  // namespace bh
