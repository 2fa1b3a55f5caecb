/*
 * Runs a private dbus-daemon and answers desktop notification calls on it from a second thread.
 * The constructor starts the daemon, points DBUS_SESSION_BUS_ADDRESS at it and starts a thread in
 * Serve, which asks for the service name and then turns a GLib main loop. Calls from clients
 * arrive in State::Call on that thread. The flags are atomic and the list of notifications sits
 * behind a mutex, because the test thread and the server thread both touch them. The destructor
 * ends the loop first, then the daemon, and puts the environment back last.
 */
#include "support/SessionBusNotifications.h"

#include <gio/gio.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

// The argument types here must agree with the GVariant formats used in Call: Notify takes
// susssasa{sv}i and returns u, so its handler unpacks eight values and replies with "(u)".
constexpr const char* INTERFACE_XML = R"(<node>
  <interface name='org.freedesktop.Notifications'>
    <method name='GetCapabilities'><arg type='as' direction='out'/></method>
    <method name='Notify'>
      <arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
      <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>
    </method>
    <method name='CloseNotification'><arg type='u' direction='in'/></method>
    <method name='GetServerInformation'>
      <arg type='s' direction='out'/><arg type='s' direction='out'/><arg type='s' direction='out'/>
      <arg type='s' direction='out'/>
    </method>
    <signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>
    <signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>
  </interface>
</node>)";

} // namespace

struct SessionBusNotifications::State {
    // Stays -1 until a spawn succeeds, which is how the destructor knows whether there is a child
    // to stop.
    pid_t daemon = -1;
    std::string address;
    std::string problem;
    std::string savedAddress;
    bool hadAddress = false;
    std::atomic<bool> ready{false};
    std::atomic<bool> refuse{false};
    std::atomic<int> refused{0};
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<Shown> shown;
    // Touched only by Call, on the server thread, so it needs neither the lock nor an atomic.
    guint serial = 0;
    GMainContext* context = nullptr;
    GDBusConnection* defaultBus = nullptr;
    std::thread server;

    // Runs on the server thread, from the loop in Serve. Each branch completes the invocation
    // exactly once, since the caller waits for a reply.
    static void Call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<State*>(data);
        if (std::strcmp(method, "GetServerInformation") == 0) {
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(ssss)", "krevolt-test", "krevolt", "1", "1.2"));
        } else if (std::strcmp(method, "GetCapabilities") == 0) {
            // The "^as" format reads a C array of strings up to its null end, so the last element
            // has to stay nullptr.
            const gchar* caps[] = {"body", "body-markup", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else if (std::strcmp(method, "Notify") == 0) {
            // A refused call is counted and answered with an error, and returns before anything is
            // added to the list.
            if (self->refuse) {
                ++self->refused;
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                                           "refused by the test");
                return;
            }
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            // "&s" lends pointers into the parameters instead of copying. The strings are copied
            // when the entry is added to the list below, while the parameters are still alive.
            g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                          nullptr, nullptr, nullptr);
            {
                std::lock_guard lock(self->mutex);
                self->shown.push_back({app, summary, body});
            }
            // Incremented before use, so the first notification gets id 1 and the second 2; 0 is
            // not a valid id in the notification protocol.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++self->serial));
        } else {
            // CloseNotification ends here, with an empty reply as it declares no results.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    // Starts the daemon with its standard output on a pipe and reads the address it prints there.
    // Blocks until a whole line or the end of the output arrives.
    bool StartDaemon() {
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                        const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"), nullptr};
        // posix_spawnp returns the error number itself and does not report through errno, hence
        // the strerror on the result.
        const int error = posix_spawnp(&daemon, "dbus-daemon", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its write end: with it open, the read below would never see the end
        // of the output if the daemon quit without printing a line.
        close(out[1]);
        if (error != 0) {
            close(out[0]);
            daemon = -1;
            problem = std::string("dbus-daemon cannot be started: ") + std::strerror(error);
            return false;
        }
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            address += c;
        close(out[0]);
        if (address.empty()) problem = "dbus-daemon printed no address";
        return !address.empty();
    }

    void Serve() {
        // Objects registered from here on have their calls dispatched in the thread-default
        // context, which is the one this thread iterates. Without the push they would go to the
        // global context, which this code does not run.
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (connection != nullptr) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(INTERFACE_XML, nullptr);
            const GDBusInterfaceVTable vtable{&State::Call, nullptr, nullptr, {}};
            g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                              node->interfaces[0], &vtable, this, nullptr, nullptr);
            GVariant* owned = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 0u),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
            if (owned) {
                g_variant_unref(owned);
                // Set after the object is registered and the bus has answered the name request, so
                // a client that waits for it finds the object in place.
                ready = true;
            }
            g_dbus_node_info_unref(node);
        }
        if (error) {
            problem = error->message;
            g_error_free(error);
        }
        // Also runs when the connection failed, so the thread stays until the destructor asks it
        // to end. The iteration blocks, so changing the flag alone does not end it; the destructor
        // wakes the context too.
        while (!stopping)
            g_main_context_iteration(context, TRUE);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_main_context_pop_thread_default(context);
    }
};

SessionBusNotifications::SessionBusNotifications() : _state(std::make_unique<State>()) {
    State& s = *_state;
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        // Copied because the pointer from getenv may not survive the setenv below. The flag tells
        // an address that was set, even to an empty text, from none at all.
        s.hadAddress = true;
        s.savedAddress = old;
    }
    // On failure the context and the thread are never created, and the destructor checks for each
    // of them.
    if (!s.StartDaemon()) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", s.address.c_str(), 1);
    s.context = g_main_context_new();
    s.server = std::thread([&s] { s.Serve(); });
    // Waits at most 500 times 10 ms, about 5 seconds, and less once the service is ready or has
    // reported a problem.
    for (int i = 0; i < 500 && !s.ready && s.problem.empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The process's own session bus (libnotify's) must not end the test process when this bus goes.
    s.defaultBus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (s.defaultBus) g_dbus_connection_set_exit_on_close(s.defaultBus, FALSE);
}

SessionBusNotifications::~SessionBusNotifications() {
    State& s = *_state;
    if (s.server.joinable()) {
        // The flag goes up before the wakeup; the other way round the loop could wake, find it
        // still false and block again.
        s.stopping = true;
        g_main_context_wakeup(s.context);
        s.server.join();
    }
    if (s.context) g_main_context_unref(s.context);
    if (s.defaultBus) g_object_unref(s.defaultBus);
    if (s.daemon > 0) {
        kill(s.daemon, SIGTERM);
        int status = 0;
        // Collects the child so that it does not remain a zombie; a wait interrupted by a signal
        // is repeated.
        while (waitpid(s.daemon, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (s.hadAddress)
        setenv("DBUS_SESSION_BUS_ADDRESS", s.savedAddress.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool SessionBusNotifications::Ready() const {
    return _state->ready;
}

const std::string& SessionBusNotifications::Problem() const {
    return _state->problem;
}

void SessionBusNotifications::Refuse(bool refuse) {
    _state->refuse = refuse;
}

std::vector<SessionBusNotifications::Shown> SessionBusNotifications::Received() const {
    // Returns a copy made under the lock, as the server thread may add to the list at any moment.
    std::lock_guard lock(_state->mutex);
    return _state->shown;
}

} // namespace TestSupport

namespace TestSupport {
int SessionBusNotifications::Refused() const {
    return _state->refused;
}
} // namespace TestSupport
