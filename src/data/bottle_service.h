// The player's bottle skins in the save record: which are unlocked, which one is selected and
// how many rewarded ads were watched towards each.
//
// Rules: look-ups take the first state with that type. The premium skins (values 22, 23, 24 and
// 30) count as unlocked for every player whatever their state. Every change saves except
// UnlockAllBottles. Setting CurrentBottle raises OnCurrentBottleChanged before the save; an
// unlock (isUnlocked true) is reported to analytics after the save.
#pragma once

#include <string_view>

#include "data/facet.h"
#include "platform/event.h"

namespace bh {

class IDataAnalytics;

class IBottleService {
  public:
    virtual ~IBottleService() = default;

    virtual Event<EBottleType>& OnCurrentBottleChanged() = 0;
    virtual bool IsBottleUnlocked(EBottleType type) const = 0;
    virtual void SetIsUnlockedBottle(EBottleType type, bool isUnlocked, std::string_view skinRarity,
                                     std::string_view unlockType) = 0;
    virtual void SaveProgress() = 0;
    virtual EBottleType CurrentBottle() const = 0;
    virtual void SetCurrentBottle(EBottleType value) = 0;
    virtual bool IsProgressBottleUnlocked() const = 0;
    virtual void SetIsProgressBottleUnlocked(bool value) = 0;
    virtual bool IsChestBottleUnlocked() const = 0;
    virtual void SetIsChestBottleUnlocked(bool value) = 0;
    virtual std::vector<OptionalText>& UnlockedBottles() = 0;
    virtual void SetUnlockedBottles(std::vector<OptionalText> value) = 0;
    // The state, or null when the type has none.
    virtual BottleStateData* GetBottleStateData(EBottleType type) = 0;
    virtual void UnlockAllBottles() = 0;
    // The new count of ads watched towards the skin; 0 (and no change) without a state.
    virtual int IncreaseShowedAdsBottle(EBottleType type) = 0;
    virtual bool IsBottlePremium(EBottleType type) const = 0;
};

class BottleService final : public IBottleService, FacetBase {
  public:
    // Builds the skin states when the record has none, then saves.
    BottleService(GameDataDto& data, SaveAllCallback saveAll, IDataAnalytics& analytics);

    Event<EBottleType>& OnCurrentBottleChanged() override { return onCurrentBottleChanged_; }
    bool IsBottleUnlocked(EBottleType type) const override;
    void SetIsUnlockedBottle(EBottleType type, bool isUnlocked, std::string_view skinRarity,
                             std::string_view unlockType) override;
    void SaveProgress() override { Save(); }
    EBottleType CurrentBottle() const override { return data_.CurrentBottle; }
    void SetCurrentBottle(EBottleType value) override;
    bool IsProgressBottleUnlocked() const override { return data_.IsProgressBottleUnlocked; }
    void SetIsProgressBottleUnlocked(bool value) override;
    bool IsChestBottleUnlocked() const override { return data_.IsChestBottleUnlocked; }
    void SetIsChestBottleUnlocked(bool value) override;
    std::vector<OptionalText>& UnlockedBottles() override { return data_.UnlockedBottles; }
    void SetUnlockedBottles(std::vector<OptionalText> value) override;
    BottleStateData* GetBottleStateData(EBottleType type) override;
    void UnlockAllBottles() override;
    int IncreaseShowedAdsBottle(EBottleType type) override;
    bool IsBottlePremium(EBottleType type) const override;

    // One state per skin type in ascending value order, only BottleDefault unlocked.
    static std::vector<BottleStateData> DefaultStates();

  private:
    const BottleStateData* Find(EBottleType type) const;

    IDataAnalytics& analytics_;
    Event<EBottleType> onCurrentBottleChanged_;
};

}  // namespace bh
