// The ads master switch and the remote "HEA" flag.
//
// Rules: AdsEnabled saves; HEA only stores and is never read back from the stored text.
#pragma once

#include <optional>

#include "data/facet.h"
#include "platform/event.h"

namespace bh {

class IAdsOptions {
  public:
    virtual ~IAdsOptions() = default;
    virtual Event<>& OnDisableAds() = 0;
    virtual bool AdsEnabled() const = 0;
    virtual void SetAdsEnabled(bool value) = 0;
    virtual std::optional<bool> HEA() const = 0;
    virtual void SetHEA(std::optional<bool> value) = 0;
};

class AdsOptions final : public IAdsOptions, FacetBase {
  public:
    AdsOptions(GameDataDto& data, SaveAllCallback saveAll) : FacetBase(data, std::move(saveAll)) {}
    Event<>& OnDisableAds() override { return onDisableAds_; }
    bool AdsEnabled() const override { return data_.AdsEnabled; }
    void SetAdsEnabled(bool value) override {
        data_.AdsEnabled = value;
        Save();
    }
    std::optional<bool> HEA() const override { return data_.HEA; }
    void SetHEA(std::optional<bool> value) override { data_.HEA = value; }
    void SaveProgress() { Save(); }

  private:
    Event<> onDisableAds_;
};

}  // namespace bh
