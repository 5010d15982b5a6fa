/*
 * Edits gems, per-world progress and counters in the save record behind data_, which the inline
 * getters read directly. Setters store first and save next. The gem methods then raise their
 * events, so the save is requested before listeners run. Earned gems go on to the task service,
 * which is held by reference and must outlive this object.
 */
#include "data/player_progress_service.h"

#include "data/task_progress_service.h"

namespace bh {

PlayerProgressService::PlayerProgressService(GameDataDto& data, SaveAllCallback saveAll,
                                             ITaskProgressService& tasks)
    : FacetBase(data, std::move(saveAll)), tasks_(tasks) {}

void PlayerProgressService::SetLevelCount(int value) {
    data_.LevelCount = value;
    Save();
}
void PlayerProgressService::SetCurrentProgress(OrderedMap<WorldType, int32_t> value) {
    data_.CurrentProgress = std::move(value);
    Save();
}
void PlayerProgressService::SetGamesPlayed(int value) {
    data_.GamesPlayed = value;
    Save();
}
void PlayerProgressService::SetReceivedLevelCompleteReward(bool value) {
    data_.ReceivedLevelCompleteReward = value;
    Save();
}
void PlayerProgressService::SetOutsideBtnClicked(bool value) {
    data_.OutsideBtnClicked = value;
    Save();
}

int PlayerProgressService::TotalProgress() const {
    int total = 0;
    for (const auto& [world, progress] : data_.CurrentProgress) {
        total = AddSaturated(total, progress);
    }
    return total;
}

// From a balance of 50, adding 20 raises OnAddGems with 20 and OnChangeGems with 70. Zero or
// negative amounts do nothing, not even a save.
void PlayerProgressService::AddGems(int amount) {
    if (amount <= 0) {
        return;
    }
    data_.Gems = AddSaturated(data_.Gems, amount);
    Save();
    onAddGems_.Invoke(amount);
    onChangeGems_.Invoke(data_.Gems);
    tasks_.UpdateGetCrystalTaskProgression(amount);
}

// The two checks keep the subtraction from overflowing or going below zero. An amount of 0 passes
// them, so it saves and raises both events.
bool PlayerProgressService::DeductGems(int amount) {
    if (amount < 0 || data_.Gems < amount) {
        return false;
    }
    data_.Gems -= amount;
    Save();
    onDeductGems_.Invoke(amount);
    onChangeGems_.Invoke(data_.Gems);
    return true;
}

void PlayerProgressService::AddGemsVisually(int amount) {
    if (amount <= 0) {
        return;
    }
    Save();
    onAddGems_.Invoke(amount);
    onChangeGems_.Invoke(data_.Gems);
    tasks_.UpdateGetCrystalTaskProgression(amount);
}

// The look-up adds a zero entry for an absent world, so this method cannot be const.
int PlayerProgressService::GetWorldProgress(WorldType world) {
    return data_.CurrentProgress[world];
}

}  // namespace bh
