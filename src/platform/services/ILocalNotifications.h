#pragma once

#include "platform/core/DateTime.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A channel notifications are posted on (the phone's settings list them by name).
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

// One local notification. The id names it among the pending ones: scheduling an id that is pending
// replaces that notification, so a set scheduled again stays one set.
struct LocalNotification {
    std::string id;
    std::string channel;
    std::string title;
    std::string body;
    DateTime deliveryTime; // local time
    std::string largeIcon;
    std::string smallIcon;

    bool operator==(const LocalNotification&) const = default;
};

// The device's local notifications: shown by the system at their time, also while the game is closed.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    // A notification on a channel not initialised is refused (false), as a phone refuses it.
    virtual bool Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(std::string_view id) = 0;
    // The pending notifications, earliest first.
    virtual std::vector<LocalNotification> Scheduled() const = 0;
};

} // namespace Platform
