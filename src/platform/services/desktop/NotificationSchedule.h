#pragma once

#include "platform/services/ILocalNotifications.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The desktop's pending notifications as kept in the data folder: one entry per id, earliest first.
// The file is JSON, {"notifications": [{"id", "channel", "title", "body", "deliveryTime", "largeIcon",
// "smallIcon"}]}, the delivery time as the decimal text of the date-time's stored 64-bit form.
class NotificationSchedule {
public:
    static constexpr const char* FILE_NAME = "notifications.json";
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;
    // Far more than the game schedules (ten comeback notifications and one present).
    static constexpr std::size_t MAX_ENTRIES = 64;
    static constexpr std::size_t MAX_ID_BYTES = 64;
    static constexpr std::size_t MAX_TEXT_BYTES = 1024;

    // An entry that does not read (a missing or bad id, a text too long, a time that is not a local
    // date-time) is left out with one warning naming `source` and the entry; a document that does not
    // read leaves the schedule empty, with one warning.
    static NotificationSchedule Parse(std::string_view text, const std::string& source);
    std::string ToJson() const;

    // An id of letters, digits, '_', '-' and '.', at most MAX_ID_BYTES.
    static bool IsValidId(std::string_view id);
    // Empty when the notification can be kept, else what is wrong with it.
    static std::string Problem(const LocalNotification& notification);

    // Replaces the entry of the same id, or adds one; false (nothing changed) when the notification
    // cannot be kept or the schedule is full.
    bool Put(const LocalNotification& notification);
    bool Remove(std::string_view id);
    // Takes out the entries whose time is `nowLocal` or earlier, earliest first.
    std::vector<LocalNotification> TakeDue(DateTime nowLocal);

    const std::vector<LocalNotification>& Entries() const { return _entries; }

private:
    std::vector<LocalNotification> _entries; // by delivery time, then id
};

} // namespace Platform
