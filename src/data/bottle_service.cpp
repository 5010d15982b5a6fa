/*
 * Keeps the skin states in the save record that it shares with its creator, holding no copy of its
 * own. Look-ups go through Find, which copes with a type that has no state, and most changes write
 * to the record and then call Save. Unlocks also go to analytics, and a new selection goes to the
 * listeners of the event.
 */
#include "data/bottle_service.h"

#include "data/data_seams.h"

namespace bh {

std::vector<BottleStateData> BottleService::DefaultStates() {
    std::vector<BottleStateData> states;
    states.reserve(kBottleTypeCount);
    for (int v = 0; v < kBottleTypeCount; ++v) {
        // The cast relies on the enum running from 0 to 68 without gaps; value 0 is BottleDefault.
        states.push_back({static_cast<EBottleType>(v), v == 0, 0});
    }
    return states;
}

BottleService::BottleService(GameDataDto& data, SaveAllCallback saveAll, IDataAnalytics& analytics)
    : FacetBase(data, std::move(saveAll)), analytics_(analytics) {
    // Only a wholly empty list is filled. A record that lacks some types stays so until
    // SetIsUnlockedBottle appends them.
    if (data_.BottlesStates.empty()) {
        data_.BottlesStates = DefaultStates();
        Save();
    }
}

const BottleStateData* BottleService::Find(EBottleType type) const {
    for (const auto& s : data_.BottlesStates) {
        if (s.bottleType == type) {
            return &s;
        }
    }
    return nullptr;
}

BottleStateData* BottleService::GetBottleStateData(EBottleType type) {
    // The cast is sound because data_ refers to a non-const record. The pointer leads into a
    // vector, so don't keep it across anything that may add states.
    return const_cast<BottleStateData*>(Find(type));
}

bool BottleService::IsBottleUnlocked(EBottleType type) const {
    // Comes before the look-up, so locking skin 22 through SetIsUnlockedBottle changes its state
    // but not this answer.
    if (IsBottlePremium(type)) {
        return true;
    }
    const auto* s = Find(type);
    return s && s->isUnlocked;
}

void BottleService::SetIsUnlockedBottle(EBottleType type, bool isUnlocked,
                                        std::string_view skinRarity, std::string_view unlockType) {
    BottleStateData* state = GetBottleStateData(type);
    if (state) {
        state->isUnlocked = isUnlocked;
    } else {
        // A new state for BottleDefault is unlocked even when isUnlocked is false. The push may
        // move the vector's storage, so pointers taken earlier are no longer good.
        data_.BottlesStates.push_back({type, isUnlocked || type == EBottleType::BottleDefault, 0});
    }
    Save();
    if (isUnlocked) {
        // Copy: the listener may change the list the state lives in.
        BottleStateData reported = *GetBottleStateData(type);
        analytics_.SkinUnlockEvent(reported, skinRarity, unlockType);
        analytics_.LogBottleUnlock(type);
    }
}

void BottleService::SetCurrentBottle(EBottleType value) {
    // Stored before the event, so a listener that asks for CurrentBottle gets the new skin.
    data_.CurrentBottle = value;
    onCurrentBottleChanged_.Invoke(value);
    Save();
}

void BottleService::SetIsProgressBottleUnlocked(bool value) {
    data_.IsProgressBottleUnlocked = value;
    Save();
}

void BottleService::SetIsChestBottleUnlocked(bool value) {
    data_.IsChestBottleUnlocked = value;
    Save();
}

void BottleService::SetUnlockedBottles(std::vector<OptionalText> value) {
    data_.UnlockedBottles = std::move(value);
    Save();
}

void BottleService::UnlockAllBottles() {
    // Types without a state are not added. Call SaveProgress when the flags must be written at
    // once.
    for (auto& s : data_.BottlesStates) {
        s.isUnlocked = true;
    }
}

int BottleService::IncreaseShowedAdsBottle(EBottleType type) {
    BottleStateData* state = GetBottleStateData(type);
    if (!state) {
        return 0;
    }
    state->adsShowed = AddSaturated(state->adsShowed, 1);
    // Copied before Save runs the outside callback, so the result doesn't depend on state still
    // pointing into the list.
    int count = state->adsShowed;
    Save();
    return count;
}

bool BottleService::IsBottlePremium(EBottleType type) const {
    // The values are listed singly because they are not one range: 25 to 29 are the regular skins
    // Bottle22 to Bottle26.
    switch (static_cast<int32_t>(type)) {
        case 22:
        case 23:
        case 24:
        case 30:
            return true;
        default:
            return false;
    }
}

}  // namespace bh
