#include "platform/services/libnotify/LibnotifyNotifier.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <libnotify/notify.h>
#include <utility>

namespace Platform {

LibnotifyNotifier::LibnotifyNotifier(std::string appName)
    : _appName(std::move(appName)), _worker([this] { Run(); }) {}

LibnotifyNotifier::~LibnotifyNotifier() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _worker.join();
}

void LibnotifyNotifier::Show(const std::string& id, const std::string& title, const std::string& body) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back({id, title, body});
    }
    _wake.notify_one();
}

std::vector<IDesktopNotifier::Outcome> LibnotifyNotifier::Finished() {
    std::lock_guard lock(_mutex);
    return std::exchange(_finished, {});
}

bool LibnotifyNotifier::Probe() {
    // GLib would try to start a bus of its own without one: a game has no business doing that.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0') {
        Log::Dev("notifications: no session bus, so no desktop notification service");
        return false;
    }
    if (!notify_init(_appName.c_str())) {
        Log::Warning("notifications: libnotify could not start; notifications wait for the next start");
        return false;
    }
    char* name = nullptr;
    if (!notify_get_server_info(&name, nullptr, nullptr, nullptr)) {
        Log::Dev("notifications: no desktop notification service on the session bus");
        return false;
    }
    Log::Dev(std::string("notifications: shown by ") + (name ? name : "the desktop"));
    g_free(name);
    return true;
}

bool LibnotifyNotifier::Post(const Job& job) {
    // The body is markup to most services: the texts come from outside, so they are shown as written.
    gchar* body = g_markup_escape_text(job.body.c_str(), -1);
    NotifyNotification* notification = notify_notification_new(job.title.c_str(), body, nullptr);
    g_free(body);
    GError* error = nullptr;
    const bool shown = notify_notification_show(notification, &error);
    if (!shown) {
        Log::Warning(std::string("notifications: the desktop did not take \"") + job.id +
                     "\": " + (error ? error->message : "no reason given"));
        if (error) g_error_free(error);
    }
    g_object_unref(notification);
    return shown;
}

void LibnotifyNotifier::Run() {
    const bool running = Probe();
    _state = running ? State::Running : State::Absent;
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping) break;
        const Job job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        const bool shown = _state == State::Running && Post(job);
        lock.lock();
        _finished.push_back({job.id, shown});
        // A service that refuses one is not asked again this run: the rest wait for the next start.
        if (!shown) _state = State::Absent;
    }
    _jobs.clear();
    lock.unlock();
    if (notify_is_initted()) notify_uninit();
}

} // namespace Platform
