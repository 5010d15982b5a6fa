/*
 * Shows one task as a row and handles the player's swap and claim taps on it. SetTaskDetails puts
 * a task on the row, and UpdateTaskCompletion then reads its counter and claimed state from the
 * task progress service and works out the label, the fill and both buttons. The two tap handlers
 * change the service first and then call back into the tasks screen, which owns the ads, the
 * completion bars and the row order. IsCompleted and Rewarded link these steps: the screen reads
 * them to sort its rows and to tell when a set is finished.
 */
#include "meta/DailyTask.h"

#include "data/game_data_service.h"
#include "gameplay/gameplay_ads.h"
#include "meta/DailyTasksUI.h"
#include "meta/meta_events.h"
#include "platform/container.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

void ShowButton(Button* b, bool on) {
    uikit::SetActive(b ? &b->gameObject() : nullptr, on);
}

void SetText(Text* t, const std::string& text) {
    if (t && t->GetText() != text) {
        t->SetText(text);
    }
}

}  // namespace

// Only the first "{0}" is replaced: "Win {0} games" with 5 gives "Win 5 games". A description
// without the mark comes back unchanged.
std::string DailyTask::DescriptionText(const std::string& description, int count) {
    std::string out = description;
    const auto at = out.find("{0}");
    if (at != std::string::npos) {
        out.replace(at, 3, std::to_string(count));
    }
    return out;
}

void DailyTask::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
}

void DailyTask::Awake() {
    // The listeners are added for good and hold a handle instead of this, so a click that arrives
    // after the row is gone does nothing.
    Handle<DailyTask> self(this);
    if (changeTaskBtn) {
        changeTaskBtn->onClick.AddForever([self] {
            if (DailyTask* t = self.Get()) {
                t->OnChangeTaskBtnClicked();
            }
        });
    }
    if (completeTaskBtn) {
        completeTaskBtn->onClick.AddForever([self] {
            if (DailyTask* t = self.Get()) {
                t->OnCompleteTaskBtnClicked();
            }
        });
    }
}

ITaskProgressService* DailyTask::Tasks() const {
    return gameDataService_ ? &gameDataService_->TaskProgressService() : nullptr;
}

// Copies the task and clears the two state flags, but reads no progress. The counter label, fill
// and buttons still show the previous task until UpdateTaskCompletion runs, so callers follow up
// with it.
void DailyTask::SetTaskDetails(const TaskDetails& details, bool isDaily) {
    taskDetails = details;
    taskName = taskDescription = details.taskDescription.value_or("");
    taskType = taskTypeStr = details.taskType.value_or("");
    taskCounter = details.count;
    taskValue = details.value;
    isDailyTask = isDaily;
    // A new task on the row (a swap) starts open.
    IsCompleted = false;
    Rewarded = false;
    SetText(taskDescriptionText, DescriptionText(taskDescription, taskCounter));
    SetText(taskValueText, std::to_string(taskValue));
}

// Sets IsCompleted and Rewarded but never clears them, so a counter that drops later does not
// reopen the row. An unfinished weekly row shows its claim button greyed out, where an unfinished
// daily row shows the swap button.
void DailyTask::UpdateTaskCompletion() {
    ITaskProgressService* tasks = Tasks();
    if (!tasks) {
        return;
    }
    // The buttons' final states are worked out first and set once, so a refresh that changes
    // nothing changes nothing in the scene.
    bool swap = false;
    bool claim = false;
    taskCompletion = isDailyTask ? tasks->GetDailyTaskCompletion(taskType)
                                 : tasks->GetWeeklyTaskCompletion(taskType);
    float fill = 1;
    if (taskCompletion < taskCounter) {
        SetText(taskCounterText,
                std::to_string(taskCompletion) + " / " + std::to_string(taskCounter));
        swap = isDailyTask;
        claim = !isDailyTask;
        // A positive count below the target means the target is above zero, so the division is
        // sound: 4 of 10 fills 0.4. A target of 0 takes the other branch and counts as done.
        fill = taskCompletion <= 0 ? 0.0f : float(taskCompletion) / float(taskCounter);
    } else {
        SetText(taskCounterText,
                std::to_string(taskCounter) + " / " + std::to_string(taskCounter) + " Completed");
        IsCompleted = true;
        claim = true;
    }
    if (taskCompletionFillImage) {
        taskCompletionFillImage->SetFillAmount(fill);
    }
    const bool claimed =
        isDailyTask ? tasks->IsDailyTaskRewarded(taskType) : tasks->IsWeeklyTaskRewarded(taskType);
    if (claimed) {
        Rewarded = true;
        swap = false;
        claim = true;
    }
    ShowButton(changeTaskBtn, swap);
    ShowButton(completeTaskBtn, claim);
    uikit::SetActive(rewardedImage ? &rewardedImage->gameObject() : nullptr, Rewarded);
    if (completeTaskBtn) {
        completeTaskBtn->SetInteractable(IsCompleted && !Rewarded);
    }
}

void DailyTask::ToggleTaskValue(bool on) {
    uikit::SetActive(taskValueRoot   ? taskValueRoot
                     : taskValueText ? &taskValueText->gameObject()
                                     : nullptr,
                     on);
}

void DailyTask::SendEvent() {
    if (ITaskProgressService* tasks = Tasks()) {
        if (isDailyTask) {
            tasks->SendTaskStartEvent(taskType, true);
        } else {
            // Weekly kinds are reported without their first "Weekly", so a kind spelled
            // "playWeekly" would be sent as "play"; the false flag tells the two sorts apart.
            std::string kind = taskType;
            const auto at = kind.find("Weekly");
            if (at != std::string::npos) {
                kind.erase(at, 6);
            }
            tasks->SendTaskStartEvent(kind, false);
        }
    }
}

void DailyTask::CompleteTask() {
    if (ITaskProgressService* tasks = Tasks()) {
        tasks->CompleteAllTasks(taskType, 1000);
    }
    UpdateTaskCompletion();
}

void DailyTask::OnChangeTaskBtnClicked() {
    if (!isDailyTask || IsCompleted || !dailyTasksUI) {
        return;
    }
    DailyTasksUI* screen = dailyTasksUI;
    // Blocks a second ad request while this one runs. Nothing here turns the buttons back on; the
    // screen's periodic refresh does, once a rewarded ad is loaded.
    screen->ToggleRewardButtons(false);
    Handle<DailyTask> self(this);
    Handle<DailyTasksUI> screenHandle(screen);
    const std::string oldKind = taskType;
    screen->Ads().ShowRewarded(
        [self, screenHandle, oldKind] {
            DailyTask* row = self.Get();
            DailyTasksUI* s = screenHandle.Get();
            // A new set may have replaced the row (or its task) while the ad played.
            if (!row || !s || row->taskType != oldKind || row->IsCompleted) {
                Log::Warning("tasks: the swapped task '{}' is no longer on offer", oldKind);
                return;
            }
            if (ITaskProgressService* tasks = row->Tasks()) {
                tasks->ResetDailyTaskCompletion(oldKind);
            }
            MetaEvents::LogAnalytics(*s, "daily_t_" + oldKind + "_swap", {});
            // May leave the old task on the row when the pool has no other; the refresh below then
            // shows that task with its counter reset.
            s->GetNewDailyTask(oldKind, *row);
            row->UpdateTaskCompletion();
        },
        "change_task", "daily_questswap");
}

void DailyTask::OnCompleteTaskBtnClicked() {
    ITaskProgressService* tasks = Tasks();
    if (!tasks || !IsCompleted || Rewarded) {
        return;
    }
    if (isDailyTask) {
        tasks->DailyTaskRewarded(taskType);
        // Set before the screen is called, because TaskCompleted looks at this flag on each row to
        // decide whether the whole set is claimed.
        Rewarded = true;
        const bool second = tasks->SecondDailyTasks();
        if (dailyTasksUI && !second) {
            dailyTasksUI->UpdateDailyTasksCompletionBar(false);
        }
        if (dailyTasksUI) {
            dailyTasksUI->TaskCompleted(rewardBtnRect, second);
        }
        ShowButton(completeTaskBtn, false);
        UpdateTaskCompletion();
        if (dailyTasksUI) {
            dailyTasksUI->SortTasks();
        }
        // Counting the claim also saves it.
        tasks->UpdateDailyTaskProgression("completeDailyTasks");
    } else {
        tasks->WeeklyTaskRewarded(taskType);
        Rewarded = true;
        if (dailyTasksUI) {
            dailyTasksUI->UpdateWeeklyTasksCompletionBar(false);
        }
        ShowButton(completeTaskBtn, false);
        UpdateTaskCompletion();
    }
}

}  // namespace bh
