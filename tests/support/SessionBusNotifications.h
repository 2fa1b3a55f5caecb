#pragma once

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// A session bus of the test's own (a dbus-daemon child) with a desktop notification service on it,
// so the game's real libnotify client has a service to talk to where the machine runs none. It answers
// as a freedesktop notification server does and keeps what it was shown. While it lives,
// DBUS_SESSION_BUS_ADDRESS names its bus.
class SessionBusNotifications {
public:
    struct Shown {
        std::string app, summary, body;
    };

    SessionBusNotifications();
    ~SessionBusNotifications();
    SessionBusNotifications(const SessionBusNotifications&) = delete;
    SessionBusNotifications& operator=(const SessionBusNotifications&) = delete;

    // False (with Problem()) where no dbus-daemon can be started.
    bool Ready() const;
    const std::string& Problem() const;
    // Notify is answered with an error from now on (a service that refuses).
    void Refuse(bool refuse);
    std::vector<Shown> Received() const;
    // Notify calls answered with an error.
    int Refused() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace TestSupport
