// Gems, per-world progress and the level counters of the save record.
//
// Rules: AddGems saves, raises OnAddGems then OnChangeGems, and counts the amount for the weekly
// "getCrystals" task (which saves again). DeductGems of more than the balance, or of a negative
// amount, changes nothing and returns false. The gem balance stops at the int range. Adding a
// missing world through GetWorldProgress does not save.
#pragma once

#include "data/facet.h"
#include "platform/event.h"

namespace bh {

class ITaskProgressService;

class IPlayerProgressService {
  public:
    virtual ~IPlayerProgressService() = default;

    virtual Event<int>& OnChangeGems() = 0;
    virtual int Gems() const = 0;
    virtual int LevelCount() const = 0;
    virtual void SetLevelCount(int value) = 0;
    virtual OrderedMap<WorldType, int32_t>& CurrentProgress() = 0;
    virtual void SetCurrentProgress(OrderedMap<WorldType, int32_t> value) = 0;
    virtual int GamesPlayed() const = 0;
    virtual void SetGamesPlayed(int value) = 0;
    virtual bool ReceivedLevelCompleteReward() const = 0;
    virtual void SetReceivedLevelCompleteReward(bool value) = 0;
    virtual bool OutsideBtnClicked() const = 0;
    virtual void SetOutsideBtnClicked(bool value) = 0;
    // Sum over every world, Undefined included.
    virtual int TotalProgress() const = 0;
    virtual int GetCurrentLevel(WorldType world) = 0;
    virtual void AddGems(int amount) = 0;
    virtual bool DeductGems(int amount) = 0;
    virtual void SaveProgress() = 0;
    // Lets the counters on screen catch up with gems already added: saves and raises the events
    // without changing the balance.
    virtual void AddGemsVisually(int amount) = 0;
    virtual int GetWorldProgress(WorldType world) = 0;
};

class PlayerProgressService final : public IPlayerProgressService, FacetBase {
  public:
    PlayerProgressService(GameDataDto& data, SaveAllCallback saveAll, ITaskProgressService& tasks);

    Event<int>& OnChangeGems() override { return onChangeGems_; }
    Event<int>& OnAddGems() { return onAddGems_; }
    Event<int>& OnDeductGems() { return onDeductGems_; }

    int Gems() const override { return data_.Gems; }
    int LevelCount() const override { return data_.LevelCount; }
    void SetLevelCount(int value) override;
    OrderedMap<WorldType, int32_t>& CurrentProgress() override { return data_.CurrentProgress; }
    void SetCurrentProgress(OrderedMap<WorldType, int32_t> value) override;
    int GamesPlayed() const override { return data_.GamesPlayed; }
    void SetGamesPlayed(int value) override;
    bool ReceivedLevelCompleteReward() const override { return data_.ReceivedLevelCompleteReward; }
    void SetReceivedLevelCompleteReward(bool value) override;
    bool OutsideBtnClicked() const override { return data_.OutsideBtnClicked; }
    void SetOutsideBtnClicked(bool value) override;
    int TotalProgress() const override;
    int GetCurrentLevel(WorldType world) override { return GetWorldProgress(world); }
    void AddGems(int amount) override;
    bool DeductGems(int amount) override;
    void SaveProgress() override { Save(); }
    void AddGemsVisually(int amount) override;
    int GetWorldProgress(WorldType world) override;

  private:
    ITaskProgressService& tasks_;
    Event<int> onChangeGems_;
    Event<int> onAddGems_;
    Event<int> onDeductGems_;
};

}  // namespace bh
