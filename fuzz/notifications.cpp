// The desktop's notification schedule in the data folder: whatever the file holds, what is read keeps
// the schedule's own rules and reads back the same once written, and a start splits it into the
// notifications missed while the game was closed and those still to come, losing none.
#include "FuzzSupport.h"

#include "platform/services/ManualWallClock.h"
#include "platform/services/desktop/DesktopNotifications.h"
#include "platform/services/desktop/NotificationSchedule.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Platform::NotificationSchedule;
    const std::string_view text = Fuzz::Text(data, size);
    const NotificationSchedule read = NotificationSchedule::Parse(text, "fuzz");
    const auto& entries = read.Entries();
    if (entries.size() > NotificationSchedule::MAX_ENTRIES) Fuzz::Broken("more entries than the limit");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!NotificationSchedule::Problem(entries[i]).empty()) Fuzz::Broken("an entry the rules refuse");
        if (i > 0 && entries[i].deliveryTime < entries[i - 1].deliveryTime) Fuzz::Broken("out of time order");
        for (std::size_t j = 0; j < i; ++j)
            if (entries[j].id == entries[i].id) Fuzz::Broken("two entries of one id");
    }
    if (NotificationSchedule::Parse(read.ToJson(), "fuzz again").Entries() != entries)
        Fuzz::Broken("written and read again, the schedule differs");

    // A start at 2024-06-01 12:00 local.
    const std::filesystem::path& folder = Fuzz::FreshScratch();
    Fuzz::WriteFile(folder / NotificationSchedule::FILE_NAME, text);
    const Platform::ManualWallClock clock(
        *Platform::DateTime::FromCalendar(2024, 6, 1, 12, 0, 0, Platform::DateTimeKind::Local));
    Platform::DesktopNotifications notifications(folder, clock,
                                                 std::make_unique<Platform::NoDesktopNotifier>());
    notifications.Initialize({{"news", "Game news channel", "News and gifts notifications"}});
    const auto& missed = notifications.Missed();
    const auto pending = notifications.Scheduled();
    if (missed.size() + pending.size() != entries.size()) Fuzz::Broken("a start lost or made notifications");
    const auto now = clock.NowLocal();
    if (std::any_of(missed.begin(), missed.end(), [&](const auto& n) { return n.deliveryTime > now; }) ||
        std::any_of(pending.begin(), pending.end(), [&](const auto& n) { return n.deliveryTime <= now; }))
        Fuzz::Broken("missed and pending are not split at the start's moment");
    if (!missed.empty() && Platform::DesktopNotifications::Read(folder).Entries() != pending)
        Fuzz::Broken("the file kept after the start is not what is pending");
    return 0;
}
