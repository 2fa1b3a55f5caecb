#pragma once

#include "platform/services/ILocalNotifications.h"
#include "platform/services/desktop/IDesktopNotifier.h"
#include "platform/services/desktop/NotificationSchedule.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class IWallClock;

// Local notifications on the desktop. The schedule lives in the data folder (NotificationSchedule), so
// it outlasts the game. A notification whose moment comes while the game runs goes to the desktop's
// notification service when one runs; one whose moment passed while the game was closed, or that no
// service took, is found at the next start and handed to the game to show (Missed).
class DesktopNotifications final : public ILocalNotifications {
public:
    DesktopNotifications(std::filesystem::path dataDir, const IWallClock& clock,
                         std::unique_ptr<IDesktopNotifier> notifier);

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    bool Schedule(const LocalNotification& notification) override;
    void Cancel(std::string_view id) override;
    std::vector<LocalNotification> Scheduled() const override { return _schedule.Entries(); }

    // The notifications due when the game first initialised this, earliest first; taken out of the
    // schedule then (a run that never initialises it leaves them for one that does).
    const std::vector<LocalNotification>& Missed() const { return _missed; }
    // Every frame: once a second, what is due goes to the desktop's service.
    void Tick(float deltaSeconds);

    // A data folder's schedule as it stands (an absent or unreadable file reads as empty).
    static NotificationSchedule Read(const std::filesystem::path& dataDir);

private:
    void Save();
    void Deliver();

    std::filesystem::path _file;
    const IWallClock& _clock;
    std::unique_ptr<IDesktopNotifier> _notifier;
    NotificationSchedule _schedule;
    std::vector<LocalNotification> _missed;
    std::vector<std::string> _channels;
    // Handed to the service and not answered yet, as they were handed over.
    std::unordered_map<std::string, LocalNotification> _inFlight;
    float _sinceCheck = 0.0f;
    bool _saveFailing = false;
    bool _initialized = false;
};

} // namespace Platform
