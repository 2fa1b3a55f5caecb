/*
 * Prints the notification schedule stored in a data folder as plain text, one function choosing
 * the folder and the other reading and writing.
 */
#include "app/NotificationsReport.h"

#include "platform/services/desktop/DesktopNotifications.h"
#include "platform/store/KeyValueStore.h"

#include <filesystem>
#include <iostream>

namespace App {

void PrintNotifications(const std::filesystem::path& dataDir, std::ostream& out) {
    const Platform::NotificationSchedule schedule = Platform::DesktopNotifications::Read(dataDir);
    const auto file = dataDir / Platform::NotificationSchedule::FILE_NAME;
    // An empty schedule gets a line of its own, which still names the file that was looked for.
    if (schedule.Entries().empty()) {
        out << "notifications: none scheduled in " << file.string() << "\n";
        return;
    }
    out << "notifications: " << schedule.Entries().size() << " scheduled in " << file.string() << "\n";
    for (const Platform::LocalNotification& n : schedule.Entries())
        out << n.deliveryTime.ToString() << "  " << n.id << "  " << n.title << " | " << n.body << "\n";
}

// An empty data folder option falls back to the platform's default folder. Returns 0 for an empty
// schedule too.
int PrintNotifications(const Options& options) {
    PrintNotifications(options.dataDir.empty() ? Platform::DefaultDataDir()
                                               : std::filesystem::path(options.dataDir),
                       std::cout);
    return 0;
}

} // namespace App
