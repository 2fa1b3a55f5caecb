/*
 * Keeps the notification schedule in memory and on disk, and passes what falls due to the
 * desktop's notifier. The constructor reads the file, Initialize takes out what came due earlier
 * and registers the channels, and Schedule accepts only notifications on those channels. Tick runs
 * Deliver about once a second, which first settles the notifier's answers and then hands over what
 * is due. A change to the schedule is followed by Save.
 */
#include "platform/services/desktop/DesktopNotifications.h"

#include "platform/assets/RegularFile.h"
#include "platform/assets/ReplacedFile.h"
#include "platform/core/Log.h"
#include "platform/services/IWallClock.h"

#include <algorithm>

namespace Platform {

namespace {
constexpr float CHECK_SECONDS = 1.0f;
}

NotificationSchedule DesktopNotifications::Read(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / NotificationSchedule::FILE_NAME;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return {};
    const RegularFile::Result read = RegularFile::Read(file, NotificationSchedule::MAX_FILE_BYTES);
    if (!read.text) {
        Log::Warning(file.string() + ": " + read.problem + "; no notification is pending");
        return {};
    }
    return NotificationSchedule::Parse(*read.text, file.string());
}

// dataDir is copied into _file rather than moved, since Read still needs it for _schedule.
DesktopNotifications::DesktopNotifications(std::filesystem::path dataDir, const IWallClock& clock,
                                           std::unique_ptr<IDesktopNotifier> notifier)
    : _file(dataDir / NotificationSchedule::FILE_NAME), _clock(clock), _notifier(std::move(notifier)),
      _schedule(Read(dataDir)) {}

void DesktopNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
    // Only the first call collects missed notifications; later calls just add channels. Saving at
    // once keeps the next start from finding the same ones again.
    if (!_initialized) {
        _initialized = true;
        _missed = _schedule.TakeDue(_clock.NowLocal());
        if (!_missed.empty()) Save();
    }
    for (const NotificationChannel& channel : channels)
        if (std::find(_channels.begin(), _channels.end(), channel.id) == _channels.end())
            _channels.push_back(channel.id);
}

bool DesktopNotifications::Schedule(const LocalNotification& notification) {
    if (std::find(_channels.begin(), _channels.end(), notification.channel) == _channels.end()) {
        Log::Warning("notifications: \"" + notification.id + "\" is on the channel \"" +
                     notification.channel + "\", which was never set up; not scheduled");
        return false;
    }
    if (const std::string problem = NotificationSchedule::Problem(notification); !problem.empty()) {
        Log::Warning("notifications: \"" + notification.id + "\" not scheduled: " + problem);
        return false;
    }
    if (!_schedule.Put(notification)) {
        Log::Warning("notifications: the schedule is full; \"" + notification.id + "\" not scheduled");
        return false;
    }
    Save();
    return true;
}

void DesktopNotifications::Cancel(std::string_view id) {
    if (_schedule.Remove(id)) Save();
}

void DesktopNotifications::Save() {
    const std::error_code error = WriteReplacing(_file, _schedule.ToJson()).error;
    // Logged once per run of failures: the flag is cleared by the next write that works. Each Save
    // writes the whole schedule, so that write also carries the changes that failed before.
    if (error && !_saveFailing)
        Log::Error(_file.string() + ": cannot write the notifications: " + error.message());
    _saveFailing = static_cast<bool>(error);
}

void DesktopNotifications::Tick(float deltaSeconds) {
    _sinceCheck += deltaSeconds;
    if (_sinceCheck < CHECK_SECONDS) return;
    // Set to zero, not reduced by a second: a frame of 3.5 seconds leads to one check, not three.
    _sinceCheck = 0.0f;
    Deliver();
}

void DesktopNotifications::Deliver() {
    bool changed = false;
    for (const IDesktopNotifier::Outcome& outcome : _notifier->Finished()) {
        const auto sent = _inFlight.find(outcome.id);
        if (sent == _inFlight.end()) continue;
        // Shown: it leaves the schedule, unless it was scheduled again meanwhile. Refused: it stays,
        // and the next start shows it in the game.
        if (outcome.shown) {
            // If a 9:00 notification is moved to 18:00 under the same id while the notifier has
            // it, the entry no longer equals the copy handed over and stays for 18:00.
            const auto& entries = _schedule.Entries();
            const auto current = std::find_if(entries.begin(), entries.end(),
                                              [&](const LocalNotification& n) { return n.id == outcome.id; });
            if (current != entries.end() && *current == sent->second) changed |= _schedule.Remove(outcome.id);
        }
        _inFlight.erase(sent);
    }
    if (changed) Save();
    if (_notifier->Service() != IDesktopNotifier::State::Running) return;
    const DateTime now = _clock.NowLocal();
    for (const LocalNotification& n : _schedule.Entries()) {
        // Stopping here relies on the entries being in order of delivery time.
        if (n.deliveryTime > now) break;
        if (_inFlight.contains(n.id)) continue;
        // While this copy is kept, later checks do not hand the same id over again.
        _inFlight.emplace(n.id, n);
        _notifier->Show(n.id, n.title, n.body);
    }
}

} // namespace Platform
