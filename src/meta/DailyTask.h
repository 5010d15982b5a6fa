// DailyTask: one row of the tasks screen: the description, the counter against the target, the
// progress fill, the points (first daily set and weekly rows), the swap button (daily rows that
// are not done) and the claim button with its claimed mark.
//
// Owns: its copy of the task's details, the row's widgets.
// Rules:
//  - A row compares a counter of the task progress service with its target; once completed or
//    claimed it stays so for the row's life (a new set builds new rows).
//  - Claiming is refused unless the task is completed and not yet claimed.
//  - A swap is paid with a rewarded ad; the row may be gone (a new day) when the reward comes,
//    and then nothing changes.
//  - Main thread only.
#pragma once

#include <string>

#include "data/game_data_dto.h"
#include "platform/scene.h"

namespace bh {

class Button;
class DailyTasksUI;
class IGameDataService;
class ITaskProgressService;
class Image;
class RectTransform;
class Text;

class DailyTask : public Component {
  public:
    bool isDailyTask = true;
    std::string taskType;
    std::string taskTypeStr;
    std::string taskName;
    std::string taskDescription;
    int taskCounter = 0;
    int taskValue = 0;
    int taskCompletion = 0;
    bool IsCompleted = false;
    bool Rewarded = false;
    TaskDetails taskDetails;

    // Widgets, set by the row template.
    Text* taskDescriptionText = nullptr;
    Text* taskCounterText = nullptr;
    Image* taskCompletionFillImage = nullptr;
    Text* taskValueText = nullptr;
    GameObject* taskValueRoot = nullptr;  // what hides with the points (their label by default)
    Image* rewardedImage = nullptr;
    Button* changeTaskBtn = nullptr;
    Button* completeTaskBtn = nullptr;
    RectTransform* rewardBtnRect = nullptr;
    DailyTasksUI* dailyTasksUI = nullptr;

    void Construct(Container& container) override;
    void Awake() override;

    void SetTaskDetails(const TaskDetails& details, bool isDaily);
    void UpdateTaskCompletion();
    void ToggleTaskValue(bool on);
    void SendEvent();
    // Debug: sets the row's own counter far past any target.
    void CompleteTask();
    void OnChangeTaskBtnClicked();
    void OnCompleteTaskBtnClicked();

    // The description with the target in place of "{0}".
    static std::string DescriptionText(const std::string& description, int count);

  private:
    ITaskProgressService* Tasks() const;

    IGameDataService* gameDataService_ = nullptr;
};

}  // namespace bh
