// The operating system's local notifications as the game reaches them: one channel to register,
// notifications scheduled at a local wall-clock time (the system returns an id), cancels by id,
// the notification that opened the application, the report of a notification that arrives while
// the application runs, and the runtime permission request.
//
// Rules: every call is made on the main thread. A cancel of an id that is no longer scheduled or
// shown does nothing. OnNotificationReceived is raised on the main thread, once per notification
// whose time comes while the game runs. The permission's answer arrives on the system's own
// thread; callers post it to the main thread before they touch game state.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/event.h"

namespace bh {

struct NotificationChannelDef {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the system's default importance
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    bool canBypassDnd = false;
    int lockScreenVisibility = 0;
};

struct LocalNotificationDef {
    std::string title;
    std::string text;
    std::string smallIcon;  // names of the application's icon resources
    std::string largeIcon;
    LocalTime fireTime{};  // device-local wall-clock time
    // The game's name for the notification ("health_restored"); the system keeps it with the
    // notification and reports it in its log, nothing more.
    std::string kind;
};

enum class NotificationPermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };

class ILocalNotifications {
  public:
    virtual ~ILocalNotifications() = default;
    virtual void RegisterChannel(const NotificationChannelDef& channel) = 0;
    // Returns the system's id of the new notification.
    virtual int Schedule(const LocalNotificationDef& notification,
                         const std::string& channelId) = 0;
    // Cancels a scheduled notification or removes a shown one.
    virtual void Cancel(int id) = 0;
    // Removes a shown notification from the notification shade.
    virtual void CancelDisplayed(int id) = 0;
    virtual void CancelAll() = 0;
    // The id of the notification the player tapped to open the application, if any.
    virtual std::optional<int> OpeningNotification() const = 0;
    virtual Event<int>& OnNotificationReceived() = 0;
    // Asks for the runtime permission; the answer carries the permission's name.
    virtual void RequestPermission(
        const std::string& permission,
        std::function<void(NotificationPermissionAnswer, const std::string& permission)>
            onAnswer) = 0;
};

inline const char* NotificationPermissionAnswerName(NotificationPermissionAnswer answer) {
    switch (answer) {
        case NotificationPermissionAnswer::Granted:
            return "granted";
        case NotificationPermissionAnswer::Denied:
            return "denied";
        case NotificationPermissionAnswer::DeniedAndDontAskAgain:
            return "denied-dont-ask-again";
    }
    return "denied";
}

}  // namespace bh
