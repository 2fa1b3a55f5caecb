#include "app/StopSignal.h"

#include <atomic>
#include <csignal>

namespace App {

namespace {
// Lock-free, so the handler may set it whichever thread the signal lands on.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);
bool g_installed = false;

extern "C" void OnStopSignal(int number) {
    if (g_signal.load() != 0) {
        // Asked twice: the orderly stop is taking too long for whoever is asking.
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    g_signal.store(number);
}
} // namespace

void StopSignal::Install() {
    if (g_installed) return;
    g_installed = true;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Writes and syncs of the store carry on rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignal::Requested() {
    return g_signal.load() != 0;
}

int StopSignal::Number() {
    return g_signal.load();
}

const char* StopSignal::Name() {
    switch (g_signal.load()) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "a signal";
    }
}

} // namespace App
