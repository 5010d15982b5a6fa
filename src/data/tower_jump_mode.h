// The tower-jump mode's stars per level and its tutorial and reward flags.
//
// Rules: the setters save; SetTowerJumpResult keeps the best stars per level and does not save.
#pragma once

#include "data/facet.h"

namespace bh {

// Callers hold this interface and do not see the save record behind it. TowerJumpLevelResults
// hands out a mutable reference, so an edit made through it changes the record at once but is not
// written until something saves.
class ITowerJumpMode {
  public:
    virtual ~ITowerJumpMode() = default;

    virtual OrderedMap<int32_t, int32_t>& TowerJumpLevelResults() = 0;
    virtual void SetTowerJumpLevelResults(OrderedMap<int32_t, int32_t> value) = 0;
    virtual bool TowerJumpTutorialPassed() const = 0;
    virtual void SetTowerJumpTutorialPassed(bool value) = 0;
    virtual bool TowerJumpSecondTutorialPassed() const = 0;
    virtual void SetTowerJumpSecondTutorialPassed(bool value) = 0;
    virtual bool TowerJumpRewardClaimed() const = 0;
    virtual void SetTowerJumpRewardClaimed(bool value) = 0;
    virtual int GetTowerJumpLevelResult(int levelIndex) const = 0;
    virtual void SetTowerJumpResult(int towerJumpLevelIndex, int towerJumpStars) = 0;
};

class TowerJumpMode final : public ITowerJumpMode, FacetBase {
  public:
    TowerJumpMode(GameDataDto& data, SaveAllCallback saveAll)
        : FacetBase(data, std::move(saveAll)) {}

    OrderedMap<int32_t, int32_t>& TowerJumpLevelResults() override {
        return data_.TowerJumpLevelResults;
    }
    void SetTowerJumpLevelResults(OrderedMap<int32_t, int32_t> value) override {
        // Replaces the whole map, so a level absent from the new value loses its stars.
        data_.TowerJumpLevelResults = std::move(value);
        Save();
    }
    bool TowerJumpTutorialPassed() const override { return data_.TowerJumpTutorialPassed; }
    void SetTowerJumpTutorialPassed(bool value) override {
        data_.TowerJumpTutorialPassed = value;
        Save();
    }
    bool TowerJumpSecondTutorialPassed() const override {
        return data_.TowerJumpSecondTutorialPassed;
    }
    void SetTowerJumpSecondTutorialPassed(bool value) override {
        data_.TowerJumpSecondTutorialPassed = value;
        Save();
    }
    bool TowerJumpRewardClaimed() const override { return data_.TowerJumpRewardClaimed; }
    void SetTowerJumpRewardClaimed(bool value) override {
        data_.TowerJumpRewardClaimed = value;
        Save();
    }
    // A level without an entry reads as 0, so it cannot be told apart from one stored with 0
    // stars.
    int GetTowerJumpLevelResult(int levelIndex) const override {
        return data_.TowerJumpLevelResults.Get(levelIndex, 0);
    }
    // The first result of a level is stored whatever it is, even 0; a later one must be strictly
    // higher. With 2 stored, a result of 1 leaves 2 and a result of 3 replaces it.
    void SetTowerJumpResult(int towerJumpLevelIndex, int towerJumpStars) override {
        auto it = data_.TowerJumpLevelResults.find(towerJumpLevelIndex);
        if (it == data_.TowerJumpLevelResults.end()) {
            data_.TowerJumpLevelResults[towerJumpLevelIndex] = towerJumpStars;
        } else if (it->second < towerJumpStars) {
            it->second = towerJumpStars;
        }
    }
    // Declared on the concrete class alone, so code holding an ITowerJumpMode cannot call it.
    void SaveProgress() { Save(); }
};

}  // namespace bh
