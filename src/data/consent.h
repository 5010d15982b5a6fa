// The two consent flags of the save record.
//
// Rules: the setters only store; the next save of any kind writes them.
#pragma once

#include "data/facet.h"

namespace bh {

class IConsent {
  public:
    virtual ~IConsent() = default;
    virtual bool AnalyticsConsent() const = 0;
    virtual void SetAnalyticsConsent(bool value) = 0;
    virtual bool AdvertisingConsent() const = 0;
    virtual void SetAdvertisingConsent(bool value) = 0;
};

class Consent final : public IConsent, FacetBase {
  public:
    Consent(GameDataDto& data, SaveAllCallback saveAll) : FacetBase(data, std::move(saveAll)) {}
    bool AnalyticsConsent() const override { return data_.AnalyticsConsent; }
    void SetAnalyticsConsent(bool value) override { data_.AnalyticsConsent = value; }
    bool AdvertisingConsent() const override { return data_.AdvertisingConsent; }
    void SetAdvertisingConsent(bool value) override { data_.AdvertisingConsent = value; }
    void SaveProgress() { Save(); }
};

}  // namespace bh
