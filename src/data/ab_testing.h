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
    virtual const Text& CombinedAB() const = 0;
    virtual void SetCombinedAB(Text value) = 0;
    virtual const Text& CurrentABGroup() const = 0;
    virtual void SetCurrentABGroup(Text value) = 0;
    virtual const Text& CurrentABTestName() const = 0;
    virtual void SetCurrentABTestName(Text value) = 0;
};

class ABTesting final : public IABTesting, FacetBase {
  public:
    ABTesting(GameDataDto& data, SaveAllCallback saveAll) : FacetBase(data, std::move(saveAll)) {}
    const Text& CombinedAB() const override { return data_.CombinedAB; }
    void SetCombinedAB(Text value) override { Store(data_.CombinedAB, std::move(value)); }
    const Text& CurrentABGroup() const override { return data_.CurrentABGroup; }
    void SetCurrentABGroup(Text value) override { Store(data_.CurrentABGroup, std::move(value)); }
    const Text& CurrentABTestName() const override { return data_.CurrentABTestName; }
    void SetCurrentABTestName(Text value) override {
        Store(data_.CurrentABTestName, std::move(value));
    }
    void SaveProgress() { Save(); }

  private:
    void Store(Text& member, Text value) {
        member = std::move(value);
        Save();
    }
};

}  // namespace bh
