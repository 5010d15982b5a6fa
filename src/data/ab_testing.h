// The A/B test name, group and their combination, "undefined" until remote configuration
// sets them.
//
// Rules: every setter saves.
#pragma once

#include "data/facet.h"

namespace bh {

class IABTesting {
  public:
    virtual ~IABTesting() = default;
    // Test name, ":" and group; the "ab_group" value of the analytics events.
    virtual const OptionalText& CombinedAB() const = 0;
    virtual void SetCombinedAB(OptionalText value) = 0;
    virtual const OptionalText& CurrentABGroup() const = 0;
    virtual void SetCurrentABGroup(OptionalText value) = 0;
    virtual const OptionalText& CurrentABTestName() const = 0;
    virtual void SetCurrentABTestName(OptionalText value) = 0;
};

class ABTesting final : public IABTesting, FacetBase {
  public:
    ABTesting(GameDataDto& data, SaveAllCallback saveAll) : FacetBase(data, std::move(saveAll)) {}
    const OptionalText& CombinedAB() const override { return data_.CombinedAB; }
    void SetCombinedAB(OptionalText value) override { Store(data_.CombinedAB, std::move(value)); }
    const OptionalText& CurrentABGroup() const override { return data_.CurrentABGroup; }
    void SetCurrentABGroup(OptionalText value) override {
        Store(data_.CurrentABGroup, std::move(value));
    }
    const OptionalText& CurrentABTestName() const override { return data_.CurrentABTestName; }
    void SetCurrentABTestName(OptionalText value) override {
        Store(data_.CurrentABTestName, std::move(value));
    }
    void SaveProgress() { Save(); }

  private:
    void Store(OptionalText& member, OptionalText value) {
        member = std::move(value);
        Save();
    }
};

}  // namespace bh
