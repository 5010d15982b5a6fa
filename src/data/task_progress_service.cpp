/*
 * Keeps daily and weekly task state in the save record: progress counters, saved and rewarded
 * tasks, claimed chests and the start events already sent. Progress arrives as a daily kind, and
 * adding "Weekly" to it gives the key of the weekly counter, so one call can move both unless a
 * day gate holds the weekly one back. The text lists act as sets through a shared helper whose
 * result can decide whether to save or log. Reward marks, start events, resets and the cheat
 * method only change the record and leave the writing to a later save.
 */
#include "data/task_progress_service.h"

#include "data/data_seams.h"
#include "platform/clock.h"

namespace bh {

namespace {
// Entries may be empty optionals; these are skipped before the comparison and match no value.
bool HoldsText(const std::vector<OptionalText>& list, const std::string& value) {
    for (const auto& t : list) {
        if (t && *t == value) {
            return true;
        }
    }
    return false;
}

// Returns true only when the value was new, which callers use to log an event or save just once.
bool AddUniqueText(std::vector<OptionalText>& list, const std::string& value) {
    if (HoldsText(list, value)) {
        return false;
    }
    list.emplace_back(value);
    return true;
}

// Removes each "Weekly" found from left to right, so "changeSkinWeekly" becomes "changeSkin". The
// search resumes at the cut, which is where the following text now starts.
std::string WithoutWeekly(std::string key) {
    static const std::string weekly = "Weekly";
    for (size_t pos = key.find(weekly); pos != std::string::npos; pos = key.find(weekly, pos)) {
        key.erase(pos, weekly.size());
    }
    return key;
}
}  // namespace

TaskProgressService::TaskProgressService(GameDataDto& data, SaveAllCallback saveAll,
                                         const IClock& clock, IDataAnalytics& analytics)
    : FacetBase(data, std::move(saveAll)), clock_(clock), analytics_(analytics) {}

void TaskProgressService::SetSecondDailyTasks(bool value) {
    data_.SecondDailyTasks = value;
    Save();
}
void TaskProgressService::SetTargetDailyTime(DateTime value) {
    data_.TargetDailyTime = value;
    Save();
}
void TaskProgressService::SetTargetWeeklyTime(DateTime value) {
    data_.TargetWeeklyTime = value;
    Save();
}
void TaskProgressService::SetFirstWeeklyTasks(bool value) {
    data_.FirstWeeklyTasks = value;
    Save();
}
void TaskProgressService::SetFirstTasksPopUpShow(bool value) {
    data_.FirstTasksPopUpShow = value;
    Save();
}
void TaskProgressService::SetWeeklyTaskProgression(OrderedMap<std::string, int32_t> value) {
    data_.WeeklyTaskProgression = std::move(value);
    Save();
}

// Saves even when the kind was already listed, unlike AddNewWeeklyTask.
void TaskProgressService::AddNewDailyTask(const std::string& kind) {
    AddUniqueText(data_.SavedDailyTasks, kind);
    Save();
}

void TaskProgressService::ClearSavedDailyTasks() {
    data_.SavedDailyTasks.clear();
    Save();
}

// For a gated kind such as "changeSkin", three calls on one day add 3 to the daily counter but at
// most 1 to the weekly one. Other kinds add to both each time.
void TaskProgressService::UpdateDailyTaskProgression(const std::string& kind) {
    auto& daily = data_.DailyTaskProgression[kind];
    daily = AddSaturated(daily, 1);
    std::string weeklyKey = kind + "Weekly";
    if (CheckIsNextDayCame(weeklyKey)) {
        // Fetched only after the gate opens, so a blocked call does not create a zero entry in the
        // weekly map.
        auto& weekly = data_.WeeklyTaskProgression[weeklyKey];
        weekly = AddSaturated(weekly, 1);
        Save();
    }
    Save();
}

// Not a plain query: for the three gated keys a true answer also closes the gate until the next
// local midnight, so asking twice in a row uses up the day's weekly step.
bool TaskProgressService::CheckIsNextDayCame(const std::string& key) {
    DateTime* gate = nullptr;
    if (key == "changeSkinWeekly") {
        gate = &data_.LastChangeSkinWeeklyRewardTime;
    } else if (key == "startInsideWeekly") {
        gate = &data_.LastStartInsideWeeklyRewardTime;
    } else if (key == "startOutsideWeekly") {
        gate = &data_.LastStartOutsideWeeklyRewardTime;
    } else {
        // Keys without a gate may count at any time, and nothing is stored for them.
        return true;
    }
    // The gate holds the earliest local time at which the next step counts, not the time of the
    // last one. A time equal to the gate passes.
    if (DateTime::LocalNow(clock_) < *gate) {
        return false;
    }
    *gate = DateTime::NextLocalMidnight(clock_);
    Save();
    return true;
}

void TaskProgressService::ResetDailyTaskCompletion(const std::string& kind) {
    // Uses find so that resetting an unknown kind does not add an entry for it.
    auto it = data_.DailyTaskProgression.find(kind);
    if (it != data_.DailyTaskProgression.end()) {
        it->second = 0;
    }
    Save();
}

// The name is recorded in the save record before the event is logged, so repeated calls log once
// per list. The daily and weekly lists are separate, so one kind can log a start in each.
void TaskProgressService::SendTaskStartEvent(const std::string& kind, bool isDaily) {
    if (isDaily) {
        if (AddUniqueText(data_.SendedDailyEvents, kind)) {
            analytics_.LogEvent("daily_t_" + kind + "_start", {});
        }
    } else if (AddUniqueText(data_.SendedWeeklyEvents, kind)) {
        analytics_.LogEvent("week_t_" + kind + "_start", {});
    }
}

void TaskProgressService::AddNewWeeklyTask(const std::string& key) {
    if (AddUniqueText(data_.SavedWeeklyTasks, key)) {
        Save();
    }
}

// Overwrites both counters without consulting the day gate.
void TaskProgressService::UpdateTaskProgressionCheats(const std::string& kind, int count) {
    data_.DailyTaskProgression[kind] = count;
    data_.WeeklyTaskProgression[kind + "Weekly"] = count;
}

void TaskProgressService::CompleteAllTasks(const std::string& key, int count) {
    data_.DailyTaskProgression[key] = count;
    data_.WeeklyTaskProgression[key] = count;
    Save();
}

// Insert refuses an id already present, so a repeated claim neither changes the record nor saves.
void TaskProgressService::DailyChestClaimed(int chestId) {
    if (data_.ClaimedDailyChests.insert(chestId, true)) {
        Save();
    }
}

void TaskProgressService::WeeklyChestClaimed(int chestId) {
    if (data_.ClaimedWeeklyChests.insert(chestId, true)) {
        Save();
    }
}

bool TaskProgressService::IsDailyChestClaimed(int chestId) const {
    return data_.ClaimedDailyChests.Get(chestId, false);
}

bool TaskProgressService::IsWeeklyChestClaimed(int chestId) const {
    return data_.ClaimedWeeklyChests.Get(chestId, false);
}

// A task already marked as rewarded logs nothing, so its done event goes out once until
// ResetDailiesData clears the list.
void TaskProgressService::DailyTaskRewarded(const std::string& kind) {
    if (AddUniqueText(data_.RewardedDailyTasks, kind)) {
        analytics_.LogEvent("daily_t_" + kind + "_done", {});
    }
}

void TaskProgressService::WeeklyTaskRewarded(const std::string& key) {
    if (AddUniqueText(data_.RewardedWeeklyTasks, key)) {
        analytics_.LogEvent("weekl_t" + WithoutWeekly(key) + "_done", {});
    }
}

float TaskProgressService::GetRewardedDailyTasksCount() const {
    return static_cast<float>(data_.RewardedDailyTasks.size());
}

float TaskProgressService::GetRewardedWeeklyTasksCount() const {
    return static_cast<float>(data_.RewardedWeeklyTasks.size());
}

bool TaskProgressService::IsDailyTaskRewarded(const std::string& kind) const {
    return HoldsText(data_.RewardedDailyTasks, kind);
}

bool TaskProgressService::IsWeeklyTaskRewarded(const std::string& key) const {
    return HoldsText(data_.RewardedWeeklyTasks, key);
}

// Get returns 0 for an absent kind without adding it, so reading progress leaves the saved map as
// it was.
int TaskProgressService::GetDailyTaskCompletion(const std::string& kind) const {
    return data_.DailyTaskProgression.Get(kind, 0);
}

int TaskProgressService::GetWeeklyTaskCompletion(const std::string& key) const {
    return data_.WeeklyTaskProgression.Get(key, 0);
}

// With getNewTasks true, the chest claims survive and IsDailyChestClaimed still answers true for
// them. With false, they are cleared and the reroll flag is set.
void TaskProgressService::ResetDailiesData(bool getNewTasks) {
    data_.SavedDailyTasks.clear();
    data_.DailyTaskProgression.clear();
    data_.RewardedDailyTasks.clear();
    if (!getNewTasks) {
        data_.ClaimedDailyChests.clear();
        data_.DailyTasksRerolled = true;
    }
}

// Leaves the day gates alone, so a gated kind that has counted today waits for midnight even after
// the weekly counters are cleared.
void TaskProgressService::ResetWeekliesData() {
    data_.SavedWeeklyTasks.clear();
    data_.WeeklyTaskProgression.clear();
    data_.RewardedWeeklyTasks.clear();
    data_.ClaimedWeeklyChests.clear();
}

// PlayerProgressService reports gems here. The key has no "Weekly" ending and skips the day gate,
// so each report adds its full amount and no daily counter moves.
void TaskProgressService::UpdateGetCrystalTaskProgression(int amount) {
    auto& crystals = data_.WeeklyTaskProgression["getCrystals"];
    crystals = AddSaturated(crystals, amount);
    Save();
}

}  // namespace bh
