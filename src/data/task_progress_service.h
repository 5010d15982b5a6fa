// The daily and weekly task counters of the save record, the offered sets, claims, chests, the
// reset moments and the task analytics events.
//
// Rules: every report is counted whether or not a task of that kind is on offer. The weekly
// counter of a kind is kept under kind + "Weekly", except the gems counter "getCrystals"; the
// keys "changeSkinWeekly", "startInsideWeekly" and "startOutsideWeekly" count at most once per
// local day (their gate date moves to the next local midnight when a report passes). Start
// events, claims, cheat counters and the two resets do not save.
#pragma once

#include <string>

#include "data/facet.h"

namespace bh {

class IClock;
class IDataAnalytics;

class ITaskProgressService {
  public:
    virtual ~ITaskProgressService() = default;

    virtual bool SecondDailyTasks() const = 0;
    virtual void SetSecondDailyTasks(bool value) = 0;
    virtual DateTime TargetDailyTime() const = 0;
    virtual void SetTargetDailyTime(DateTime value) = 0;
    virtual DateTime TargetWeeklyTime() const = 0;
    virtual void SetTargetWeeklyTime(DateTime value) = 0;
    virtual bool FirstWeeklyTasks() const = 0;
    virtual void SetFirstWeeklyTasks(bool value) = 0;
    virtual bool FirstTasksPopUpShow() const = 0;
    virtual void SetFirstTasksPopUpShow(bool value) = 0;
    virtual void AddNewDailyTask(const std::string& kind) = 0;
    virtual std::vector<OptionalText>& GetSavedDailyTasks() = 0;
    virtual void ClearSavedDailyTasks() = 0;
    virtual void UpdateDailyTaskProgression(const std::string& kind) = 0;
    virtual void ResetDailyTaskCompletion(const std::string& kind) = 0;
    virtual void SaveProgress() = 0;
    virtual void SendTaskStartEvent(const std::string& kind, bool isDaily) = 0;
    virtual void AddNewWeeklyTask(const std::string& key) = 0;
    virtual std::vector<OptionalText>& GetSavedWeeklyTasks() = 0;
    virtual void UpdateTaskProgressionCheats(const std::string& kind, int count) = 0;
    virtual void CompleteAllTasks(const std::string& key, int count) = 0;
    virtual void DailyChestClaimed(int chestId) = 0;
    virtual void WeeklyChestClaimed(int chestId) = 0;
    virtual bool IsDailyChestClaimed(int chestId) const = 0;
    virtual bool IsWeeklyChestClaimed(int chestId) const = 0;
    virtual void DailyTaskRewarded(const std::string& kind) = 0;
    virtual void WeeklyTaskRewarded(const std::string& key) = 0;
    virtual float GetRewardedDailyTasksCount() const = 0;
    virtual float GetRewardedWeeklyTasksCount() const = 0;
    virtual bool IsDailyTaskRewarded(const std::string& kind) const = 0;
    virtual bool IsWeeklyTaskRewarded(const std::string& key) const = 0;
    virtual int GetDailyTaskCompletion(const std::string& kind) const = 0;
    virtual int GetWeeklyTaskCompletion(const std::string& key) const = 0;
    virtual void ResetDailiesData(bool getNewTasks) = 0;
    virtual void ResetWeekliesData() = 0;
    virtual void UpdateGetCrystalTaskProgression(int amount) = 0;
};

class TaskProgressService final : public ITaskProgressService, FacetBase {
  public:
    TaskProgressService(GameDataDto& data, SaveAllCallback saveAll, const IClock& clock,
                        IDataAnalytics& analytics);

    bool SecondDailyTasks() const override { return data_.SecondDailyTasks; }
    void SetSecondDailyTasks(bool value) override;
    DateTime TargetDailyTime() const override { return data_.TargetDailyTime; }
    void SetTargetDailyTime(DateTime value) override;
    DateTime TargetWeeklyTime() const override { return data_.TargetWeeklyTime; }
    void SetTargetWeeklyTime(DateTime value) override;
    bool FirstWeeklyTasks() const override { return data_.FirstWeeklyTasks; }
    void SetFirstWeeklyTasks(bool value) override;
    bool FirstTasksPopUpShow() const override { return data_.FirstTasksPopUpShow; }
    void SetFirstTasksPopUpShow(bool value) override;
    void AddNewDailyTask(const std::string& kind) override;
    std::vector<OptionalText>& GetSavedDailyTasks() override { return data_.SavedDailyTasks; }
    void ClearSavedDailyTasks() override;
    void UpdateDailyTaskProgression(const std::string& kind) override;
    void ResetDailyTaskCompletion(const std::string& kind) override;
    void SaveProgress() override { Save(); }
    void SendTaskStartEvent(const std::string& kind, bool isDaily) override;
    void AddNewWeeklyTask(const std::string& key) override;
    std::vector<OptionalText>& GetSavedWeeklyTasks() override { return data_.SavedWeeklyTasks; }
    void UpdateTaskProgressionCheats(const std::string& kind, int count) override;
    void CompleteAllTasks(const std::string& key, int count) override;
    void DailyChestClaimed(int chestId) override;
    void WeeklyChestClaimed(int chestId) override;
    bool IsDailyChestClaimed(int chestId) const override;
    bool IsWeeklyChestClaimed(int chestId) const override;
    void DailyTaskRewarded(const std::string& kind) override;
    void WeeklyTaskRewarded(const std::string& key) override;
    float GetRewardedDailyTasksCount() const override;
    float GetRewardedWeeklyTasksCount() const override;
    bool IsDailyTaskRewarded(const std::string& kind) const override;
    bool IsWeeklyTaskRewarded(const std::string& key) const override;
    int GetDailyTaskCompletion(const std::string& kind) const override;
    int GetWeeklyTaskCompletion(const std::string& key) const override;
    void ResetDailiesData(bool getNewTasks) override;
    void ResetWeekliesData() override;
    void UpdateGetCrystalTaskProgression(int amount) override;

    // Outside the interface; the game does not use it.
    OrderedMap<std::string, int32_t>& WeeklyTaskProgression() {
        return data_.WeeklyTaskProgression;
    }
    void SetWeeklyTaskProgression(OrderedMap<std::string, int32_t> value);

  private:
    // The once-a-day gate of three weekly keys; every other key passes.
    bool CheckIsNextDayCame(const std::string& key);

    const IClock& clock_;
    IDataAnalytics& analytics_;
};

}  // namespace bh
